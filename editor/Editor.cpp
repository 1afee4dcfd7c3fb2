#include "Editor.h"

#include "platform/Errors.h"
#include "platform/ListBox.h"
#include "platform/Paths.h"
#include "platform/Ui.h"
#include "platform/Widgets.h"
#include "tactics/Editing.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

#include <cstring>

namespace {

const char* const EditorCaption = "VORN! Tactics Editor";

// The designed sizes, in pixels.
constexpr int ClientWidth = 473;
constexpr int ClientHeight = 415;
constexpr int StateRowHeight = 13;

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

    setTabOrder(lstState, btnSave);
    setTabOrder(btnSave, btnRestore);
    setTabOrder(btnRestore, btnExit);
    setTabOrder(btnExit, btnCopy);
    setTabOrder(btnCopy, btnPaste);
    lstState->setFocus();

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
    FFrame = FrameOf(FStateIndex, FZone);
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
    for (int P = 1; P <= PlayerCount; ++P)
        FWorking.At(P, FFrame) = FCopy[P];
    FFrameModified = true;
    FModified = true;
    RenderView();
    UpdateButtons();
}

void tfrmEditor::btnRestoreClick()
{
    if (MessageDlg(std::string("Do you really want to restore this Frame?"), mtConfirmation, mbYesNo) == mrYes) {
        LoadFrame();
        UpdateButtons();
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

void tfrmEditor::ComposeView()
{
    const TPitchView View = CurrentView();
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
    pbxRender->repaint();
}

void tfrmEditor::pbxRenderPaint(QPainter& Canvas)
{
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
            FDragPlayer = 0;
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
    FDragPlayer = 0;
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
