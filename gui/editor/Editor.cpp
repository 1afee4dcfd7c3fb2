#include "Editor.h"

#include "platform/Errors.h"
#include "widgets/ListBox.h"
#include "platform/Paths.h"
#include "widgets/Ui.h"
#include "widgets/Widgets.h"
#include "tactics/Editing.h"
#include "tactics/Mirror.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>

#include <cmath>
#include <cstring>

namespace {

const char* const EditorCaption = "VORN! Tactics Editor";

// The designed sizes, in pixels.
constexpr int ClientWidth = 473;
constexpr int ClientHeight = 415;
constexpr int StateRowHeight = 13;

// A nudge with Shift moves this many pitch units (about four view pixels).
constexpr int CoarseStep = 16;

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

// A view point as the mapping takes it: both coordinates signed 16-bit.
tPitchPoint ViewPoint(int X, int Y)
{
    if (X < INT16_MIN || X > INT16_MAX || Y < INT16_MIN || Y > INT16_MAX)
        throw ERangeError("Range check error");
    return {static_cast<int16_t>(X), static_cast<int16_t>(Y)};
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

tfrmEditor::tfrmEditor(QWidget* AOwner, const std::string& FileName) : QDialog(AOwner)
{
    CreateControls();
    FFileName = FileName;
    Open(AnsiLowerCase(ExtractFileName(FFileName)));
}

tfrmEditor::tfrmEditor(QWidget* AOwner, std::unique_ptr<TTacticsStore> Store) : QDialog(AOwner)
{
    CreateControls();
    FStore = std::move(Store);
    Open(FStore->DisplayName());
}

void tfrmEditor::Open(const std::string& TitleName)
{
    FStateIndex = -1;
    FHasCopy = false;

    // The drawing objects come before the file: the view is made whatever
    // the file holds.
    FBuffer = QImage(pbxRender->width() + 1, pbxRender->height() + 1, QImage::Format_RGB32);
    FBuffer.fill(QColor::fromRgb(PitchBackgroundRgb));
    FPitchPicture = QPicture();
    DrawPitchPicture();
    FLabelFont = PitchLabelFont(font());

    if (FStore)
        FStore->Load(FTactics);
    else
        LoadTactics(FFileName, FTactics, /*Swap=*/true);

    setWindowTitle(ToQ(std::string(EditorCaption) + " - [" + TitleName + "]"));
    FPitchRect = PitchRectOf(pbxRender->width(), pbxRender->height());
    for (const tGameStateData& State : GameStates) {
        auto* Item = new QListWidgetItem(QString::fromLatin1(State.Name), lstState);
        Item->setSizeHint(QSize(lstState->width() - 2 * lstState->frameWidth(), StateRowHeight));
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

    btnCopy = MakeButton(pnlControlBar, "&Copy Frame", QRect(24, 280, 68, 25), this, &tfrmEditor::btnCopyClick);
    btnPaste = MakeButton(pnlControlBar, "&Paste Frame", QRect(92, 280, 68, 25), this, &tfrmEditor::btnPasteClick);
    btnSave = MakeButton(pnlControlBar, "&Save Changes", QRect(24, 312, 137, 25), this, &tfrmEditor::btnSaveClick);
    btnRestore =
        MakeButton(pnlControlBar, "&Restore Frame", QRect(24, 344, 137, 25), this, &tfrmEditor::btnRestoreClick);
    btnExit = MakeButton(pnlControlBar, "E&xit", QRect(24, 376, 137, 25), this, &tfrmEditor::btnExitClick);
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
    pbxRender->OnKeyDown = [this](int Key, Qt::KeyboardModifiers M) { return pbxRenderKeyDown(Key, M); };
    pbxRender->OnFocusChange = [this](bool Focused) {
        FFocusMark->setVisible(Focused);
        if (!Focused && FKeyPlayer) {
            FKeyPlayer = 0;
            RenderView();
        }
    };
    pbxRender->OnHint = [this](int X, int Y) { return ReadoutAt(X, Y); };

    setTabOrder(lstState, btnSave);
    setTabOrder(btnSave, btnRestore);
    setTabOrder(btnRestore, btnExit);
    setTabOrder(btnExit, btnCopy);
    setTabOrder(btnCopy, btnPaste);
    setTabOrder(btnPaste, pbxRender);
    lstState->setFocus();
    CreateShortcuts();

    CentreOnScreen(*this);
}

// ---------------------------------------------------------------------------
// Frames and buttons

void tfrmEditor::lstStateClick()
{
    const int Index = lstState->currentRow();
    if (Index < 0 || Index == FStateIndex)
        return;
    if (FStateIndex >= 0)
        CommitFrame();
    FStateIndex = Index;
    BuildZones();
    LoadFrame();
    UpdateButtons();
}

void tfrmEditor::LoadFrame()
{
    const int Frame = FrameOf(FStateIndex, FZone);
    if (FFrame != 0 && Frame != FFrame)
        FGhostFrame = FFrame;
    FFrame = Frame;
    FWorking = FTactics;
    RenderView();
    FFrameModified = false;
}

void tfrmEditor::CommitFrame()
{
    FTactics = FWorking;
    FFrameModified = false;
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
    for (int P = 1; P <= PlayerCount; ++P)
        FCopy[P] = FWorking.At(P, FFrame);
    if (!FHasCopy) {
        FHasCopy = true;
        UpdateButtons();
    }
}

void tfrmEditor::btnPasteClick()
{
    if (!FHasCopy)
        return;
    FlushDrag();
    const tTactics Before = FWorking;
    for (int P = 1; P <= PlayerCount; ++P)
        FWorking.At(P, FFrame) = FCopy[P];
    FFrameModified = true;
    FModified = true;
    RenderView();
    UpdateButtons();
    FHistory.Push(DiffFrame(Before, FWorking, FFrame));
}

void tfrmEditor::btnRestoreClick()
{
    EndPointer();
    if (MessageDlg(std::string("Do you really want to restore this Frame?"), mtConfirmation, mbYesNo) == mrYes) {
        const tTactics Before = FWorking;
        LoadFrame();
        UpdateButtons();
        FHistory.Push(DiffFrame(Before, FWorking, FFrame));
    }
}

void tfrmEditor::btnSaveClick()
{
    CommitFrame();
    if (FStore)
        FStore->Save(FTactics);
    else
        SaveTactics(FFileName, FTactics);
    FFrameModified = false;
    FModified = false;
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
        switch (MessageDlg(std::string("Do you want to save changes before closing?"), mtConfirmation,
                           mbYesNoCancel)) {
        case mrYes: btnSaveClick(); break;
        case mrNo: FModified = false; break;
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
    FZoneCount = BuildZoneRects(GameStates[FStateIndex].Layout, pbxRender->width(), pbxRender->height(), FZones);
    if (FZone < 1 || FZone > FZoneCount)
        FZone = 1;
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
    PaintPitchView(Canvas, View);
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
    FDragPlayer = -1;
    // Only the left button alone grabs; the lowest number wins where discs
    // overlap.
    if (Shift == ssLeft) {
        const THit Hit = PlayerAt(FWorking, FFrame, FPitchRect, X, Y);
        if (Hit.Player > 0) {
            FDragPlayer = Hit.Player;
            FDragDX = Hit.DX;
            FDragDY = Hit.DY;
        }
    }
    if (FDragPlayer == -1)
        SelectZoneAt(X, Y);
}

void tfrmEditor::pbxRenderMouseMove(TShiftState, int X, int Y)
{
    if (FDragPlayer > 0) {
        try {
            DragTo(X, Y);
        } catch (...) {
            // A point that cannot be mapped ends the drag; the player stays
            // where the last good move put it.
            EndPointer();
            throw;
        }
    } else if (FDragPlayer == -1) {
        SelectZoneAt(X, Y);
    }
}

void tfrmEditor::DragTo(int X, int Y)
{
    // Kept on the pitch, and at the kick-offs below the halfway line.
    const tPitchPoint P = ClampToPitch(ScreenToPitch(ViewPoint(X + FDragDX, Y + FDragDY)), FFrame);
    // One undo step from the drag's first move to its release.
    if (FDragStepPlayer != FDragPlayer || FDragStepFrame != FFrame) {
        FlushDrag();
        FDragStepPlayer = FDragPlayer;
        FDragStepFrame = FFrame;
        FDragStepBefore = FWorking.At(FDragPlayer, FFrame);
    }
    FWorking.At(FDragPlayer, FFrame) = P;
    RenderView();
    if (!FFrameModified) {
        FFrameModified = true;
        FModified = true;
        UpdateButtons();
    }
}

void tfrmEditor::pbxRenderMouseUp(Qt::MouseButton, TShiftState, int, int)
{
    EndPointer();
}

void tfrmEditor::SelectZoneAt(int X, int Y)
{
    if (FZoneCount < 1)
        return;
    const int Zone = ZoneAt(FZones, FZoneCount, X, Y);
    if (Zone > 0 && Zone != FZone) {
        FZone = Zone;
        CommitFrame();
        LoadFrame();
        UpdateButtons();
    }
}

// ---------------------------------------------------------------------------
// Beyond the designed window: undo, keys, mirror, aids

void tfrmEditor::CreateShortcuts()
{
    // Only keys that no control uses act from anywhere in the window.
    const auto Bind = [this](const QKeySequence& Keys, void (tfrmEditor::*Action)()) {
        auto* Shortcut = new QShortcut(Keys, this);
        connect(Shortcut, &QShortcut::activated, this, [this, Action] { Guarded([&] { (this->*Action)(); }); });
    };
    Bind(QKeySequence(Qt::CTRL | Qt::Key_Z), &tfrmEditor::Undo);
    Bind(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &tfrmEditor::Redo);
    Bind(QKeySequence(Qt::CTRL | Qt::Key_Y), &tfrmEditor::Redo);
    Bind(QKeySequence(Qt::Key_F1), &tfrmEditor::ShowKeys);
    Bind(QKeySequence(Qt::Key_F2), &tfrmEditor::MirrorFrameClick);
    Bind(QKeySequence(Qt::Key_F3), &tfrmEditor::MirrorStateClick);
    Bind(QKeySequence(Qt::Key_F4), &tfrmEditor::CopyToStateClick);
    Bind(QKeySequence(Qt::Key_F5), &tfrmEditor::ToggleGhost);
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
    FDragPlayer = 0;
    FlushDrag();
}

void tfrmEditor::FlushDrag()
{
    if (FDragStepPlayer == 0)
        return;
    TEditStep Step;
    Step.Frame = FDragStepFrame;
    const tPitchPoint After = FWorking.At(FDragStepPlayer, FDragStepFrame);
    if (After != FDragStepBefore)
        Step.Changes.push_back({static_cast<uint8_t>(FDragStepPlayer), static_cast<uint8_t>(FDragStepFrame),
                                FDragStepBefore, After});
    FDragStepPlayer = 0;
    FHistory.Push(std::move(Step));
}

void tfrmEditor::ShowFrame(int Frame)
{
    if (Frame == FFrame)
        return;
    int State = 0;
    int Zone = 0;
    if (!StateAndZoneOfFrame(Frame, State, Zone))
        throw ERangeError("Range check error");
    CommitFrame();
    if (State != FStateIndex) {
        const QSignalBlocker Quiet(lstState);
        lstState->setCurrentRow(State);
        FStateIndex = State;
        BuildZones();
    }
    FZone = Zone;
    LoadFrame();
    UpdateButtons();
}

void tfrmEditor::ApplyHistoryStep(const TEditStep& Step, bool Forward)
{
    ShowFrame(Step.Frame);
    if (Step.SeveralFrames) {
        CommitFrame();
        ApplyStep(FTactics, Step, Forward);
        LoadFrame();
    } else {
        ApplyStep(FWorking, Step, Forward);
        FFrameModified = true;
        RenderView();
    }
    FModified = true;
    UpdateButtons();
}

void tfrmEditor::Undo()
{
    EndPointer();
    if (const TEditStep* Step = FHistory.Undo())
        ApplyHistoryStep(*Step, /*Forward=*/false);
}

void tfrmEditor::Redo()
{
    EndPointer();
    if (const TEditStep* Step = FHistory.Redo())
        ApplyHistoryStep(*Step, /*Forward=*/true);
}

void tfrmEditor::ChangedFrame(const tTactics& Before)
{
    TEditStep Step = DiffFrame(Before, FWorking, FFrame);
    if (Step.Empty())
        return;
    RenderView();
    if (!FFrameModified) {
        FFrameModified = true;
        FModified = true;
        UpdateButtons();
    }
    FHistory.Push(std::move(Step));
}

void tfrmEditor::ChangeSeveralFrames(const tTactics& After)
{
    // FWorking holds the committed set plus the frame on show's changes.
    TEditStep Step = DiffStep(FWorking, After, FFrame);
    if (Step.Empty())
        return;
    Step.SeveralFrames = true;
    CommitFrame();
    FTactics = After;
    LoadFrame();
    FModified = true;
    UpdateButtons();
    FHistory.Push(std::move(Step));
}

void tfrmEditor::MirrorFrameClick()
{
    EndPointer();
    const tTactics Before = FWorking;
    MirrorFrame(FWorking, FFrame);
    ChangedFrame(Before);
}

void tfrmEditor::MirrorStateClick()
{
    EndPointer();
    tTactics After = FWorking;
    MirrorState(After, FStateIndex);
    ChangeSeveralFrames(After);
}

void tfrmEditor::CopyToStateClick()
{
    EndPointer();
    tTactics After = FWorking;
    CopyFrameToState(After, FStateIndex, FZone);
    ChangeSeveralFrames(After);
}

void tfrmEditor::ToggleGhost()
{
    FGhost = !FGhost;
    RenderView();
}

const char* tfrmEditor::KeysText()
{
    return "Keys of the editor\n"
           "\n"
           "Anywhere in the window:\n"
           "Ctrl+Z\tundo the last change\n"
           "Ctrl+Shift+Z, Ctrl+Y\tredo\n"
           "F1\tthis list\n"
           "F2\tmirror the frame left to right\n"
           "F3\tmirror the game state: each zone takes the mirror image of the zone opposite\n"
           "F4\tcopy the frame to every zone of its game state\n"
           "F5\tghost on or off: the frame shown before faintly under this one\n"
           "Alt+G, Alt+C, Alt+P, Alt+S, Alt+R, Alt+X\tthe list and the buttons\n"
           "Enter\tSave Changes (unless a button has the focus)\n"
           "Esc\tExit\n"
           "\n"
           "In the pitch view (Tab to it, after Paste Frame):\n"
           "2 to 9, 0 (10), 1 (11)\tchoose the player by shirt number\n"
           "Space, Shift+Space\tchoose the next or previous player\n"
           "Arrows\tmove the chosen player by one pitch unit\n"
           "Shift+Arrows\tmove it by 16 pitch units\n"
           "Ctrl+Arrows\tchoose the neighbouring zone\n"
           "\n"
           "Rest the pointer on the view to read the player, or the state, zone and frame, under it.";
}

void tfrmEditor::ShowKeys()
{
    EndPointer();
    MessageDlg(QString::fromLatin1(KeysText()), mtInformation, mbOK);
}

bool tfrmEditor::pbxRenderKeyDown(int Key, Qt::KeyboardModifiers Modifiers)
{
    const Qt::KeyboardModifiers Mods = Modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (Mods == Qt::NoModifier && Key >= Qt::Key_0 && Key <= Qt::Key_9) {
        // Shirt numbers 2..9 by their digit, 10 by 0 and 11 by 1.
        const int Digit = Key - Qt::Key_0;
        ChoosePlayer(Digit >= 2 ? Digit - 1 : Digit == 0 ? 9 : 10);
        return true;
    }
    if (Key == Qt::Key_Space && (Mods == Qt::NoModifier || Mods == Qt::ShiftModifier)) {
        const int Step = Mods == Qt::ShiftModifier ? PlayerCount - 1 : 1;
        ChoosePlayer(FKeyPlayer == 0 ? (Step == 1 ? 1 : PlayerCount) : (FKeyPlayer - 1 + Step) % PlayerCount + 1);
        return true;
    }
    int DX = 0;
    int DY = 0;
    switch (Key) {
    case Qt::Key_Left: DX = -1; break;
    case Qt::Key_Right: DX = 1; break;
    case Qt::Key_Up: DY = -1; break;
    case Qt::Key_Down: DY = 1; break;
    default: return false;
    }
    if (Mods == Qt::ControlModifier)
        ChooseNeighbourZone(DX, DY);
    else if (Mods == Qt::NoModifier)
        NudgePlayer(DX, DY);
    else if (Mods == Qt::ShiftModifier)
        NudgePlayer(DX * CoarseStep, DY * CoarseStep);
    else
        return false;
    return true;
}

void tfrmEditor::ChooseNeighbourZone(int DColumn, int DRow)
{
    const int Zone = NeighbourZone(GameStates[FStateIndex].Layout, FZone, DColumn, DRow);
    if (Zone != FZone) {
        FZone = Zone;
        CommitFrame();
        LoadFrame();
        UpdateButtons();
    }
}

void tfrmEditor::ChoosePlayer(int Player)
{
    if (Player < 1 || Player > PlayerCount)
        throw ERangeError("Range check error");
    FKeyPlayer = Player;
    RenderView();
}

void tfrmEditor::NudgePlayer(int DX, int DY)
{
    if (FKeyPlayer == 0)
        return;
    EndPointer();
    const tTactics Before = FWorking;
    tPitchPoint& P = FWorking.At(FKeyPlayer, FFrame);
    P = NudgePoint(P, FFrame, DX, DY);
    ChangedFrame(Before);
}

QString tfrmEditor::ReadoutAt(int X, int Y) const
{
    if (FDragPlayer != 0 || FStateIndex < 0)
        return QString();
    const THit Hit = PlayerAt(FWorking, FFrame, FPitchRect, X, Y);
    if (Hit.Player > 0) {
        const tPitchPoint P = FWorking.At(Hit.Player, FFrame);
        return QStringLiteral("Shirt %1 at X %2, Y %3").arg(Hit.Player + 1).arg(P.X).arg(P.Y);
    }
    const int Zone = ZoneAt(FZones, FZoneCount, X, Y);
    if (Zone < 1)
        return QString();
    return QStringLiteral("%1, zone %2, frame %3")
        .arg(QString::fromLatin1(GameStates[FStateIndex].Name))
        .arg(Zone)
        .arg(FrameOf(FStateIndex, Zone));
}
