#include "Editor.h"

#include "workbench/Workbench.h"

#include "platform/Errors.h"
#include "widgets/CommandUi.h"
#include "widgets/KeepWork.h"
#include "widgets/ListBox.h"
#include "widgets/PitchInput.h"
#include "platform/Paths.h"
#include "widgets/Ui.h"
#include "widgets/Widgets.h"
#include "tactics/Editing.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QAction>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>
#include <cstring>

namespace {

const char* const EditorCaption = "VORN! Tactics Editor";

// The designed sizes, in pixels.
constexpr int ClientWidth = 473;
constexpr int ClientHeight = 415;
constexpr int StateRowHeight = 13;

// A nudge with Shift moves this many pitch units (about four view pixels).

// A dotted frame drawn round the view, outside its pixels, while the view has
// the keyboard focus. It lies under the view's panel, which covers all but
// its edge.
class TFocusMark : public QWidget {
public:
    explicit TFocusMark(QWidget* Parent) : QWidget(Parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter Painter(this);
        Painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        Painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

} // namespace

// ---------------------------------------------------------------------------
// Construction

tfrmEditor::tfrmEditor(QWidget* AOwner, const std::string& FileName)
    : QDialog(AOwner), FSession(std::make_shared<TEditSession>()),
      FStore(std::make_shared<TTacticsFileStore>(FileName))
{
    CreateControls();
    Open(/*Load=*/true);
    FKeepWork = std::make_unique<TKeepWork>(FSession);
}

tfrmEditor::tfrmEditor(QWidget* AOwner, std::unique_ptr<TTacticsStore> Store)
    : QDialog(AOwner), FSession(std::make_shared<TEditSession>()), FStore(std::move(Store))
{
    CreateControls();
    Open(/*Load=*/true);
    FKeepWork = std::make_unique<TKeepWork>(FSession);
}

tfrmEditor::tfrmEditor(QWidget* AOwner, std::shared_ptr<TEditSession> Session)
    : QDialog(AOwner), FSession(std::move(Session)), FStore(FSession->Store())
{
    CreateControls();
    Open(/*Load=*/false);
}

const std::string& tfrmEditor::FileNameOf(const TTacticsStore* Store, const std::string& None)
{
    if (auto* File = dynamic_cast<const TTacticsFileStore*>(Store))
        return File->FileName();
    return None;
}

tfrmEditor::~tfrmEditor()
{
    // A session shared with other views outlives this one.
    if (FObserver)
        FSession->RemoveObserver(FObserver);
}

void tfrmEditor::Open(bool Load)
{
    // The drawing objects come before the file: the view is made whatever
    // the file holds.
    FBuffer = QImage(pbxRender->width() + 1, pbxRender->height() + 1, QImage::Format_RGB32);
    FBuffer.fill(QColor::fromRgb(PitchBackgroundRgb));
    FPitchPicture = QPicture();
    DrawPitchPicture();
    FLabelFont = PitchLabelFont(font());
    // The pointer reads the view as it is drawn now: the pitch rectangle
    // and the zones of the state on show.
    FPointer.SetMapping([this] {
        TViewMapping M;
        M.PitchRect = FPitchRect;
        M.Width = pbxRender->width();
        M.Height = pbxRender->height();
        M.ZoneCount = FZoneCount;
        std::copy(std::begin(FZones), std::end(FZones), std::begin(M.Zones));
        return M;
    });

    if (Load)
        FSession->Open(FStore);
    // Another program's save over the file is never overwritten unasked.
    FSession->SetReplaceQuestion(AskReplaceChangedFile);
    FObserver = FSession->AddObserver([this](TSessionChanges Changes) { SessionChanged(Changes); });

    setWindowTitle(ToQ(std::string(EditorCaption) + " - [" + FSession->DisplayName() + "]"));
    FPitchRect = PitchRectOf(pbxRender->width(), pbxRender->height());
    for (const tGameStateData& State : GameStates) {
        auto* Item = new QListWidgetItem(QString::fromLatin1(State.Name), lstState);
        Item->setSizeHint(QSize(lstState->width() - 2 * lstState->frameWidth(), StateRowHeight));
    }
    if (FStateIndex >= 0) {
        // A session shown elsewhere already: this view follows it.
        SessionChanged(scFrame | scFlags);
        return;
    }
    {
        const QSignalBlocker Quiet(lstState);
        lstState->setCurrentRow(0);
    }
    lstStateClick();
}

void tfrmEditor::CreateControls()
{
    setWindowTitle(QString::fromLatin1(EditorCaption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(ProgramFont());
    // Qt caps the sizes it works out itself; this one is designed.
    setFixedSize(ClientWidth, ClientHeight);

    pnlControlBar = MakePanel(this, QRect(0, 0, 185, ClientHeight), QFrame::Raised);
    lblState = MakeLabel(pnlControlBar, "&Game States:", QRect(16, 16, 152, 13));
    // Its own buddy: the accelerator shows underlined, as designed, and moves
    // the focus nowhere.
    lblState->setBuddy(lblState);
    lstState = new TSingleListBox(pnlControlBar);
    lstState->setGeometry(16, 32, 152, 238);
    lstState->setSelectionMode(QAbstractItemView::SingleSelection);
    lstState->setUniformItemSizes(true);
    lstState->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The user's changes of the row only: setting it from code is silenced.
    connect(lstState, &QListWidget::currentRowChanged, this, [this](int) { Guarded([this] { lstStateClick(); }); });
    // The row on show stays selected (Ctrl+click would clear it).
    connect(lstState, &QListWidget::itemSelectionChanged, this, [this] {
        Guarded([this] {
            if (QListWidgetItem* Current = lstState->currentItem(); Current && !Current->isSelected())
                Current->setSelected(true);
        });
    });

    using I = TCommandId;
    const auto Text = [](I Id) { return Command(Id).EditorButton; };
    btnCopy = MakeButton(pnlControlBar, Text(I::CopyFrame), QRect(24, 280, 68, 25), this, &tfrmEditor::btnCopyClick);
    btnPaste = MakeButton(pnlControlBar, Text(I::PasteFrame), QRect(92, 280, 68, 25), this, &tfrmEditor::btnPasteClick);
    btnSave = MakeButton(pnlControlBar, Text(I::Save), QRect(24, 312, 137, 25), this, &tfrmEditor::btnSaveClick);
    btnRestore =
        MakeButton(pnlControlBar, Text(I::RestoreFrame), QRect(24, 344, 137, 25), this, &tfrmEditor::btnRestoreClick);
    btnExit = MakeButton(pnlControlBar, Text(I::Close), QRect(24, 376, 137, 25), this, &tfrmEditor::btnExitClick);
    // Enter presses Save Changes unless another button has the focus, which
    // then takes Enter itself; Esc reaches reject().
    btnSave->setDefault(true);

    pnlDrawArea = MakePanel(this, QRect(185, 0, ClientWidth - 185, ClientHeight), QFrame::Raised);
    lblRender = MakeLabel(pnlDrawArea, "&Tactics Layout:", QRect(16, 16, 256, 13));
    lblRender->setBuddy(lblRender);
    // Two pixels round the view's panel, in the draw area's own margin.
    FFocusMark = new TFocusMark(pnlDrawArea);
    FFocusMark->setGeometry(14, 30, 260, 372);
    pnlRender = MakePanel(pnlDrawArea, QRect(16, 32, 256, 368), QFrame::Sunken);
    pnlRender->setAutoFillBackground(true);
    QPalette Green = pnlRender->palette();
    Green.setColor(QPalette::Window, QColor::fromRgb(PitchBackgroundRgb));
    pnlRender->setPalette(Green);
    pbxRender = new TPaintBox(pnlRender);
    pbxRender->setGeometry(1, 1, PitchViewWidth, PitchViewHeight);
    pbxRender->OnPaint = [this](QPainter& Canvas) { pbxRenderPaint(Canvas); };
    pbxRender->OnMouseDown = [this](Qt::MouseButton B, TShiftState S, int X, int Y) { pbxRenderMouseDown(B, S, X, Y); };
    pbxRender->OnMouseMove = [this](TShiftState S, int X, int Y) { pbxRenderMouseMove(S, X, Y); };
    pbxRender->OnMouseUp = [this](Qt::MouseButton B, TShiftState S, int X, int Y) { pbxRenderMouseUp(B, S, X, Y); };
    // The view takes the focus by Tab only, last in the order: a click on it
    // leaves the focus where it was, so Enter keeps its button.
    pbxRender->setFocusPolicy(Qt::TabFocus);
    pbxRender->OnFocusChange = [this](bool Focused) {
        FFocusMark->setVisible(Focused);
        if (!Focused && FKeyPlayer)
            FSession->ChoosePlayer(0);
    };
    pbxRender->OnHint = [this](int X, int Y) { return ReadoutAt(X, Y); };

    setTabOrder(lstState, btnSave);
    setTabOrder(btnSave, btnRestore);
    setTabOrder(btnRestore, btnExit);
    setTabOrder(btnExit, btnCopy);
    setTabOrder(btnCopy, btnPaste);
    setTabOrder(btnPaste, pbxRender);
    lstState->setFocus();
    CreateActions();

    CentreOnScreen(*this);
}

// ---------------------------------------------------------------------------
// Frames and buttons

void tfrmEditor::lstStateClick()
{
    const int Index = lstState->currentRow();
    if (Index < 0 || Index == FStateIndex)
        return;
    FSession->ChooseState(Index);
    UpdateButtons();
}

void tfrmEditor::LoadFrame()
{
    FSession->LoadFrame();
}

void tfrmEditor::CommitFrame()
{
    FSession->CommitFrame();
}

void tfrmEditor::SessionChanged(TSessionChanges Changes)
{
    if (FStateIndex < 0)
        return;
    if (Changes & scFrame) {
        BuildZones();
        if (lstState->currentRow() != FStateIndex) {
            const QSignalBlocker Quiet(lstState);
            lstState->setCurrentRow(FStateIndex);
        }
    }
    if (Changes & (scFrame | scPositions | scSelection | scAnchors | scModes))
        RenderView();
    if ((Changes & scFlags) && !FSaving)
        UpdateButtons();
    // Saved under another name from the workbench: the title names it.
    if (Changes & scStore)
        setWindowTitle(ToQ(std::string(EditorCaption) + " - [" + FSession->DisplayName() + "]"));
}

void tfrmEditor::UpdateButtons()
{
    // A clicked button keeps the focus; disabled, Qt would hand it on to the
    // next button (up to Exit), which would then take Enter. The list takes
    // it instead, so Enter stays with the default button, Save Changes.
    const auto Enable = [this](QPushButton* Button, bool Enabled) {
        if (!Enabled && Button->hasFocus())
            lstState->setFocus();
        Button->setEnabled(Enabled);
    };
    Enable(btnPaste, FHasCopy);
    Enable(btnSave, FModified);
    Enable(btnRestore, FFrameModified);
}

void tfrmEditor::btnCopyClick()
{
    RunCommand(TCommandId::CopyFrame);
}

void tfrmEditor::btnPasteClick()
{
    RunCommand(TCommandId::PasteFrame);
}

void tfrmEditor::btnRestoreClick()
{
    // Asked whenever the button is pressed: it is enabled or not as the
    // last UpdateButtons left it.
    const TCommand& Restore = Command(TCommandId::RestoreFrame);
    if (Restore.EndsPointer(cfEditor))
        EndPointer();
    if (Ask(*Restore.Question) == mrYes) {
        Restore.Run(*FSession);
        UpdateButtons();
    }
}

void tfrmEditor::btnSaveClick()
{
    // Save commits the frame before it writes; a write that fails leaves the
    // buttons as they were shown until their next update.
    {
        const QScopedValueRollback<bool> Hold(FSaving, true);
        RunCommand(TCommandId::Save);
    }
    UpdateButtons();
}

void tfrmEditor::btnExitClick()
{
    close();
}

void tfrmEditor::FormCloseQuery(bool& CanClose)
{
    EndPointer();
    if (FModified) {
        switch (Ask(SaveBeforeClosingQuestion())) {
        case mrYes: btnSaveClick(); break;
        case mrNo: FSession->DiscardChanges(); break;
        default: break;
        }
    }
    CanClose = !FModified;
}

void tfrmEditor::reject()
{
    Guarded([this] { btnExitClick(); });
}

void tfrmEditor::closeEvent(QCloseEvent* Event)
{
    // A failed save keeps the window open, like Cancel.
    bool CanClose = false;
    Guarded([&] {
        bool May = true;
        FormCloseQuery(May);
        CanClose = May;
    });
    if (CanClose)
        Event->accept();
    else
        Event->ignore();
}

// ---------------------------------------------------------------------------
// Geometry

void tfrmEditor::BuildZones()
{
    BuildZoneRects(FSession->Layout(), pbxRender->width(), pbxRender->height(), FZones);
}

tPitchPoint tfrmEditor::ScreenToPitch(tPitchPoint ViewPoint) const
{
    return MapPoint(ViewPoint, FPitchRect, PitchBounds);
}

tPitchPoint tfrmEditor::PitchToScreen(tPitchPoint PitchPoint) const
{
    return MapPoint(PitchPoint, PitchBounds, FPitchRect);
}

// ---------------------------------------------------------------------------
// The view

void tfrmEditor::DrawPitchPicture()
{
    RecordPitchMarkings(FPitchPicture);
}

TPitchView tfrmEditor::CurrentView() const
{
    TPitchView View;
    View.Tactics = &FWorking;
    View.Frame = FFrame;
    View.ZoneCount = FZoneCount;
    View.Zone = FZone;
    for (int I = 1; I <= FZoneCount; ++I)
        View.Zones[I] = FZones[I];
    View.PitchRect = FPitchRect;
    View.Width = pbxRender->width();
    View.Height = pbxRender->height();
    View.Markings = &FPitchPicture;
    View.LabelFont = FLabelFont;
    return View;
}

TPitchView tfrmEditor::ViewWithAids() const
{
    TPitchView View = CurrentView();
    if (FGhost && FGhostFrame > 0) {
        View.Ghost = &FWorking;
        View.GhostFrame = FGhostFrame;
    }
    View.MarkedPlayer = FKeyPlayer;
    return View;
}

QImage tfrmEditor::ComposeAt(qreal Ratio) const
{
    const TPitchView View = ViewWithAids();
    const QSize Size(static_cast<int>(std::ceil(View.Width * Ratio)), static_cast<int>(std::ceil(View.Height * Ratio)));
    QImage Image(Size, QImage::Format_RGB32);
    Image.fill(QColor::fromRgb(PitchBackgroundRgb));
    Image.setDevicePixelRatio(Ratio);
    QPainter Canvas(&Image);
    PaintPitchField(Canvas, View);
    PaintDesignMarks(Canvas, View, DesignMarks());
    PaintPitchPlayers(Canvas, View);
    return Image;
}

void tfrmEditor::ComposeView()
{
    const TPitchView View = ViewWithAids();
    // A drag repaints on every move; only the players change then.
    if (FField.size() != FBuffer.size() || FFieldZoneCount != FZoneCount || FFieldZone != FZone) {
        FField = QImage(FBuffer.size(), FBuffer.format());
        FField.fill(QColor::fromRgb(PitchBackgroundRgb));
        QPainter Field(&FField);
        PaintPitchField(Field, View);
        FFieldZoneCount = FZoneCount;
        FFieldZone = FZone;
    }
    std::memcpy(FBuffer.bits(), FField.constBits(), static_cast<size_t>(FField.sizeInBytes()));
    QPainter Canvas(&FBuffer);
    PaintDesignMarks(Canvas, View, DesignMarks());
    PaintPitchPlayers(Canvas, View);
}

// The buffer is composed here, so it always holds the frame on show; the
// paint event only copies it, also when the window is uncovered.
void tfrmEditor::RenderView()
{
    ComposeView();
    // On a dense screen the view is drawn at the screen's own pixels, as a
    // picture exported at that scale; FBuffer stays the view at 1x.
    const qreal Ratio = pbxRender->devicePixelRatioF();
    if (Ratio != 1.0)
        FDenseBuffer = ComposeAt(Ratio);
    else
        FDenseBuffer = QImage();
    pbxRender->repaint();
}

void tfrmEditor::pbxRenderPaint(QPainter& Canvas)
{
    const qreal Ratio = pbxRender->devicePixelRatioF();
    if (Ratio != 1.0) {
        if (FDenseBuffer.isNull() || FDenseBuffer.devicePixelRatio() != Ratio)
            FDenseBuffer = ComposeAt(Ratio);
        Canvas.drawImage(QPointF(0, 0), FDenseBuffer);
        return;
    }
    Canvas.drawImage(0, 0, FBuffer);
}

// ---------------------------------------------------------------------------
// The pointer

void tfrmEditor::pbxRenderMouseDown(Qt::MouseButton, TShiftState Shift, int X, int Y)
{
    // Only the left button alone grabs; the lowest number wins where discs
    // overlap; any other press chooses the zone under it.
    if (FPointer.Press(PointerPressOf(Shift), X, Y) & peZone)
        UpdateButtons();
}

void tfrmEditor::pbxRenderMouseMove(TShiftState, int X, int Y)
{
    // A point that cannot be mapped ends the drag and raises; the player
    // stays where the last good move put it.
    if (FPointer.Move(X, Y) & peZone)
        UpdateButtons();
}

void tfrmEditor::pbxRenderMouseUp(Qt::MouseButton, TShiftState, int, int)
{
    EndPointer();
}

void tfrmEditor::SelectZoneAt(int X, int Y)
{
    if (FPointer.ChooseZoneAt(X, Y))
        UpdateButtons();
}

// ---------------------------------------------------------------------------
// Beyond the designed window: undo, keys, mirror, aids

namespace {

// The property of an action that names the row of the key list it shares
// with others (the four arrows, the ten digits); without it the action's
// text is its row.
const char* const KeysRowProperty = "keysRow";


QString KeyText(const QKeySequence& Keys)
{
    return Keys.toString(QKeySequence::NativeText);
}

// The keys of one row: the four arrows with the same modifiers are
// "Arrows" (with them, as "Shift+Arrows"), anything else as Qt names it.
QString RowKeys(const QList<QKeySequence>& Sequences)
{
    QStringList Names;
    QList<QKeySequence> Rest = Sequences;
    for (Qt::KeyboardModifiers Mods : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier),
                                       Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        QList<QKeySequence> Arrows;
        for (Qt::Key K : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down})
            Arrows.append(QKeySequence(QKeyCombination(Mods, K)));
        if (std::all_of(Arrows.begin(), Arrows.end(), [&](const QKeySequence& A) { return Rest.contains(A); })) {
            for (const QKeySequence& A : Arrows)
                Rest.removeAll(A);
            Names.append(KeyText(QKeySequence(QKeyCombination(Mods, Qt::Key_Left))).replace("Left", "Arrows"));
        }
    }
    for (const QKeySequence& K : Rest)
        Names.append(KeyText(K));
    return Names.join(QStringLiteral(", "));
}

struct TKeysRow {
    QString What;
    QList<QKeySequence> Keys;
};

// The actions' rows, in the order the actions were made.
std::vector<TKeysRow> ActionRows(const QList<QAction*>& Actions)
{
    std::vector<TKeysRow> Rows;
    for (const QAction* Action : Actions) {
        const QVariant Row = Action->property(KeysRowProperty);
        const QString What = Row.isValid() ? Row.toString() : Action->text();
        auto Found = std::find_if(Rows.begin(), Rows.end(), [&](const TKeysRow& R) { return R.What == What; });
        if (Found == Rows.end())
            Found = Rows.insert(Rows.end(), TKeysRow{What, {}});
        Found->Keys.append(Action->shortcuts());
    }
    return Rows;
}

QString TableRow(const QString& Keys, const QString& What)
{
    return QStringLiteral("<tr><td style=\"padding-right: 16px\">%1</td><td>%2</td></tr>")
        .arg(Keys.toHtmlEscaped(), What.toHtmlEscaped());
}

QString HeadingRow(const QString& Heading)
{
    return QStringLiteral("<tr><td colspan=\"2\" style=\"padding-top: 8px\"><b>%1</b></td></tr>")
        .arg(Heading.toHtmlEscaped());
}

} // namespace

void tfrmEditor::CreateActions()
{
    // Only keys that no control uses act from anywhere in the window; the
    // view's keys act only while it has the focus, so the arrows stay the
    // state list's there.
    const auto Add = [](QWidget* On, const QString& Text, const QList<QKeySequence>& Keys,
                        std::function<void()> Run, const char* Row = nullptr) {
        auto* Action = new QAction(Text, On);
        Action->setShortcuts(Keys);
        Action->setShortcutContext(qobject_cast<QDialog*>(On) ? Qt::WindowShortcut : Qt::WidgetShortcut);
        if (Row)
            Action->setProperty(KeysRowProperty, QString::fromLatin1(Row));
        QObject::connect(Action, &QAction::triggered, On, [Run = std::move(Run)] { Guarded(Run); });
        On->addAction(Action);
    };
    // The commands of the table that are no button here: keys of the window.
    for (const TCommand& C : Commands())
        if (C.IsIn(cfEditor) && !C.EditorButton) {
            const TCommandId Id = C.Id;
            Add(this, ToQ(C.What()), KeySequences(C.KeysIn(cfEditor)), [this, Id] { RunCommand(Id); });
        }

    // The pitch's keys: the view's own (Esc stays the dialog's).
    for (const TPitchKey& K : PitchKeys()) {
        std::function<void()> Run;
        switch (K.Command) {
        case TPitchCommand::ChoosePlayer: Run = [this, P = K.Player] { ChoosePlayer(P); }; break;
        case TPitchCommand::NextPlayer: Run = [this] { ChoosePlayer(NextPlayer(FKeyPlayer, false)); }; break;
        case TPitchCommand::PreviousPlayer: Run = [this] { ChoosePlayer(NextPlayer(FKeyPlayer, true)); }; break;
        case TPitchCommand::Move: Run = [this, DX = K.DX, DY = K.DY] { NudgePlayer(DX, DY); }; break;
        case TPitchCommand::NeighbourZone: Run = [this, DX = K.DX, DY = K.DY] { ChooseNeighbourZone(DX, DY); }; break;
        case TPitchCommand::LetGo: continue;
        }
        Add(pbxRender, QString::fromLatin1(K.Name), {KeySequenceOf(K)}, std::move(Run), K.Row);
    }
}

QString tfrmEditor::KeysText() const
{
    QString Table = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
    Table += HeadingRow(QStringLiteral("Anywhere in the window"));
    for (const TKeysRow& Row : ActionRows(actions()))
        Table += TableRow(RowKeys(Row.Keys), Row.What);
    Table += HeadingRow(QStringLiteral("In the pitch view (Tab to it, after Paste Frame)"));
    for (const TKeysRow& Row : ActionRows(pbxRender->actions()))
        Table += TableRow(RowKeys(Row.Keys), Row.What);
    Table += HeadingRow(QStringLiteral("The list and the buttons"));
    Table += TableRow(QStringLiteral("Up, Down"), QStringLiteral("choose the game state (in the list)"));
    for (const TCommand& C : Commands())
        if (C.IsIn(cfEditor) && C.EditorButton) {
            const QString Button = QString::fromLatin1(C.EditorButton);
            Table += TableRow(KeyText(QKeySequence::mnemonic(Button)), QString(Button).remove(QLatin1Char('&')));
        }
    const QString Save = QString::fromLatin1(Command(TCommandId::Save).EditorButton).remove(QLatin1Char('&'));
    const QString Exit = QString::fromLatin1(Command(TCommandId::Close).EditorButton).remove(QLatin1Char('&'));
    Table += TableRow(QStringLiteral("Enter"), Save + QStringLiteral(", unless another button has the focus"));
    Table += TableRow(QStringLiteral("Esc"), Exit);
    Table += QStringLiteral("</table>");
    return Table + QStringLiteral("<p>Rest the pointer on the view to read the player, or the state, zone and "
                                  "frame, under it.</p>");
}

bool tfrmEditor::event(QEvent* Event)
{
    // A modal window over the editor, or the editor losing the active
    // window, takes the pointer: the drag or sweep ends as a release would.
    if (Event->type() == QEvent::WindowBlocked || Event->type() == QEvent::WindowDeactivate)
        Guarded([this] { EndPointer(); });
    return QDialog::event(Event);
}

void tfrmEditor::EndPointer()
{
    FPointer.Cancel();
}

void tfrmEditor::Undo()
{
    RunCommand(TCommandId::Undo);
}

void tfrmEditor::Redo()
{
    RunCommand(TCommandId::Redo);
}

void tfrmEditor::MirrorFrameClick()
{
    RunCommand(TCommandId::MirrorFrame);
}

void tfrmEditor::MirrorStateClick()
{
    RunCommand(TCommandId::MirrorState);
}

void tfrmEditor::CopyToStateClick()
{
    RunCommand(TCommandId::CopyToAllZones);
}

void tfrmEditor::OpenWorkbench()
{
    if (!FWorkbench) {
        FWorkbench = new TWorkbench(this, FSession);
        FWorkbench->show();
    }
    FWorkbench->raise();
    FWorkbench->activateWindow();
}

void tfrmEditor::RunCommand(TCommandId Id)
{
    const TCommand& C = Command(Id);
    if (C.EndsPointer(cfEditor))
        EndPointer();
    switch (Id) {
    // The window's own commands.
    case TCommandId::Keys: ShowKeys(); break;
    case TCommandId::Ghost: ToggleGhost(); break;
    case TCommandId::Workbench: OpenWorkbench(); break;
    default:
        if (C.Run)
            C.Run(*FSession);
        break;
    }
}

void tfrmEditor::ToggleGhost()
{
    FGhost = !FGhost;
    RenderView();
}

void tfrmEditor::ToggleSymmetric()
{
    RunCommand(TCommandId::Symmetric);
}

void tfrmEditor::ToggleAnchor()
{
    RunCommand(TCommandId::ToggleAnchor);
}

void tfrmEditor::FillStateClick()
{
    RunCommand(TCommandId::FillState);
}

TDesignMarks tfrmEditor::DesignMarks() const
{
    TDesignMarks Marks;
    if (FStateIndex >= 0)
        Marks.AnchorZones = AnchorBits(FSession->Anchors(FStateIndex));
    Marks.MirrorAxis = FSession->Symmetric();
    return Marks;
}

void tfrmEditor::ShowKeys()
{
    MessageDlg(QStringLiteral("Keys"), KeysText(), mtInformation, mbOK);
}

bool tfrmEditor::pbxRenderKeyDown(int Key, Qt::KeyboardModifiers Modifiers)
{
    const Qt::KeyboardModifiers Mods = Modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const QKeySequence Pressed(QKeyCombination(Mods, static_cast<Qt::Key>(Key)));
    for (QAction* Action : pbxRender->actions())
        if (Action->shortcuts().contains(Pressed)) {
            Action->trigger();
            return true;
        }
    return false;
}

void tfrmEditor::ChooseNeighbourZone(int DColumn, int DRow)
{
    FSession->ChooseNeighbourZone(DColumn, DRow);
    UpdateButtons();
}

void tfrmEditor::ChoosePlayer(int Player)
{
    if (Player < 1 || Player > PlayerCount)
        throw ERangeError("Range check error");
    FSession->ChoosePlayer(Player);
}

void tfrmEditor::NudgePlayer(int DX, int DY)
{
    if (FKeyPlayer == 0)
        return;
    EndPointer();
    FSession->Nudge(FKeyPlayer, DX, DY);
}

QString tfrmEditor::ReadoutAt(int X, int Y) const
{
    if (FDragPlayer != 0 || FStateIndex < 0)
        return QString();
    return PitchReadout(FWorking, FWorking, FStateIndex, FFrame, FPitchRect, FZones, FZoneCount, X, Y);
}
