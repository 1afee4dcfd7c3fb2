// The workbench's parts on their own: the geometry of the large view, the
// pitch canvas driven by real pointer events, the zone overview and the
// settings file.
#define QTEST_QPA_MOUSE_HANDLING

#include "support/TestSupport.h"
#include "workbench/PitchCanvas.h"
#include "workbench/PitchTools.h"
#include "session/EditSession.h"
#include "support/MemoryStore.h"
#include "scene/WorkbenchGeometry.h"
#include "workbench/WorkbenchSettings.h"
#include "workbench/ZoneOverview.h"
#include "tactics/Editing.h"
#include "tactics/TacticsDiff.h"
#include "tactics/ZoneGeometry.h"

#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// Builds a pitch point by narrowing each coordinate to int16_t; the extreme points used below,
// -32768 and 32767, are the two ends of that range.
tPitchPoint Pt(int X, int Y)
{
    return {static_cast<int16_t>(X), static_cast<int16_t>(Y)};
}

// A fresh set filled by FillDefaultTactics, the base each test then changes.
tTactics DefaultSet()
{
    tTactics T;
    FillDefaultTactics(T);
    return T;
}

// ---------------------------------------------------------------------------
// Geometry

TEST(WorkbenchGeometry, FittedViewKeepsThePitchsProportionsAndFits)
{
    // A narrow portrait area, a landscape one, a portrait one and a very wide one; each must take
    // the fitted layout within a pixel of rounding on both sides, and keep the pitch at 912:1392,
    // about 0.655, within 0.01.
    for (QSize Area : {QSize(254, 366), QSize(1400, 1000), QSize(1000, 1400), QSize(3000, 600)}) {
        const TWorkbenchLayout L = LayoutAt(FitScale(Area.width(), Area.height()), zlTwelve);
        SCOPED_TRACE(Area.width());
        EXPECT_LE(L.Width, Area.width() + 1);
        EXPECT_LE(L.Height, Area.height() + 1);
        // If neither side filled, the fitted scale would leave slack on both axes and could have
        // been larger.
        EXPECT_TRUE(L.Width >= Area.width() - 1 || L.Height >= Area.height() - 1); // one side fills
        const double Ratio = double(L.PitchRect.Right - L.PitchRect.Left) / (L.PitchRect.Bottom - L.PitchRect.Top);
        EXPECT_NEAR(Ratio, 912.0 / 1392.0, 0.01);
    }
    // Even when asked for scale 1000, the layout's scale is expected to be capped at MaxScale.
    EXPECT_LE(LayoutAt(1000, zlTwelve).Scale, MaxScale);
}

TEST(WorkbenchGeometry, ZonesTileTheViewAndAgreeWithTheZonesOnThePitch)
{
    for (tZoneLayout Layout : {zlTwelve, zlHalves, zlWhole})
        for (double Scale : {0.3, 0.77, 1.0, 2.5, MaxScale}) {
            const TWorkbenchLayout L = LayoutAt(Scale, Layout);
            SCOPED_TRACE(testing::Message() << int(Layout) << " at " << Scale);
            // An assert rather than an expect, so the loop below never reads Zones past the count
            // the layout reports.
            ASSERT_EQ(L.ZoneCount, ZoneCountOf(Layout));
            long Area = 0;
            // Zones are numbered from 1, so index 0 is never summed; the areas are added in long.
            for (int Z = 1; Z <= L.ZoneCount; ++Z)
                Area += long(L.Zones[Z].Right - L.Zones[Z].Left) * (L.Zones[Z].Bottom - L.Zones[Z].Top);
            EXPECT_EQ(Area, long(L.Width) * L.Height); // with the check below: a tiling
            // Sample points: every view pixel belongs to one zone, which is
            // the zone its pitch point lies in (away from the edges, where a
            // pixel's rounding decides).
            for (int Y = 0; Y < L.Height; Y += 7)
                for (int X = 0; X < L.Width; X += 5) {
                    const int Z = ZoneAt(L.Zones, L.ZoneCount, X, Y);
                    ASSERT_GE(Z, 1);
                    double PX = 0, PY = 0;
                    // Adding 0.5 samples each pixel at its centre, not its corner.
                    ViewToPitch(L.PitchRect, X + 0.5, Y + 0.5, PX, PY);
                    const TRectF R = ZoneRectInPitch(Layout, Z);
                    // One view pixel in pitch units: at scale 2.5 it is 0.4, so a sample within
                    // 0.4 units of a zone border is skipped.
                    const double Slack = 1.0 / L.Scale;
                    const bool NearEdge = std::abs(PX - R.Left) < Slack || std::abs(PX - R.Right) < Slack
                                       || std::abs(PY - R.Top) < Slack || std::abs(PY - R.Bottom) < Slack;
                    if (!NearEdge) {
                        ASSERT_EQ(ZoneAtPitch(Layout, PX, PY), Z) << X << "," << Y;
                    }
                }
        }
}

TEST(WorkbenchGeometry, DragBackToThePressPointGivesTheStartExactly)
{
    // With no pointer travel the dragged point must equal the clamped start, at every scale and
    // frame, corners (0,0) and (912,1392) included.
    for (double Scale : {0.26, 0.77, 1.3, 4.0}) {
        const TRect R = LayoutAt(Scale, zlTwelve).PitchRect;
        for (tPitchPoint Start : {Pt(350, 950), Pt(101, 1376), Pt(0, 0), Pt(912, 1392), Pt(455, 697)})
            for (int Frame : {1, 77, 151})
                EXPECT_EQ(DraggedPoint(Start, 0, 0, R, Frame), ClampToPitch(Start, Frame));
    }
    // Off the pitch, as a file may hold: the drag's clamp puts it on the edge.
    const TRect R = LayoutAt(1, zlTwelve).PitchRect;
    // In frame 1, X -6000 clamps to 0 and Y 30000 clamps to 1392.
    EXPECT_EQ(DraggedPoint(Pt(-6000, 30000), 0, 0, R, 1), Pt(0, 1392));
    // The clamp depends on the frame: in frame 152, Y 100 is raised to 696, half of 1392, while X
    // 300 stays.
    EXPECT_EQ(DraggedPoint(Pt(300, 100), 0, 0, R, 152), Pt(300, 696));
    // Far beyond the view, the edge.
    EXPECT_EQ(DraggedPoint(Pt(300, 100), -1e9, 1e9, R, 1), Pt(0, 1392));
}

TEST(WorkbenchGeometry, AtThreeTimesTheEditorsSizeADragLandsWithinAUnitOfItsAim)
{
    // 714 pixels over 912 units, about 0.783 pixels per pitch unit.
    const double Scale = 3 * 238.0 / 912; // the editor's pitch is 238 pixels wide
    const TRect R = LayoutAt(Scale, zlTwelve).PitchRect;
    // Pixels per pitch unit taken from the rounded pitch rectangle, so they can differ slightly
    // from Scale and from each other.
    const double SX = double(R.Right - R.Left) / 912;
    const double SY = double(R.Bottom - R.Top) / 1392;
    const tPitchPoint Start = Pt(350, 950);
    int Worst = 0;
    // Targets step by 37 and 41 units from 0; for TX 0 the travel is round(-350 * SX), about -274
    // pixels.
    for (int TX = 0; TX <= 912; TX += 37)
        for (int TY = 0; TY <= 1392; TY += 41) {
            // The pointer lands on the whole pixel nearest the aim.
            const double DX = std::round((TX - Start.X) * SX);
            const double DY = std::round((TY - Start.Y) * SY);
            const tPitchPoint P = DraggedPoint(Start, DX, DY, R, 1);
            // Worst keeps the largest error on either axis over all targets.
            Worst = std::max({Worst, std::abs(P.X - TX), std::abs(P.Y - TY)});
        }
    EXPECT_LE(Worst, 1);
}

TEST(WorkbenchGeometry, DrawablePointsStayOutOfSightAndMapAtEveryScale)
{
    // The two int16 corners, a point far left of the pitch and the centre spot, which is on the
    // pitch.
    for (tPitchPoint P : {Pt(-32768, -32768), Pt(32767, 32767), Pt(-6000, 700), Pt(456, 696)}) {
        const tPitchPoint D = DrawablePoint(P);
        const TRect R = LayoutAt(MaxScale, zlTwelve).PitchRect;
        // Mapping a drawable point must not throw even at the largest scale.
        EXPECT_NO_THROW(MapPoint(D, PitchBounds, R));
        // Points already on the pitch come back unchanged.
        if (P.X >= 0 && P.X <= 912 && P.Y >= 0 && P.Y <= 1392)
            EXPECT_EQ(D, P);
        else
            for (double Scale : {MinScale, 1.0, MaxScale}) {
                const TWorkbenchLayout L = LayoutAt(Scale, zlTwelve);
                const tPitchPoint V = MapPoint(D, PitchBounds, L.PitchRect);
                // An off-pitch point must land so that its whole disc of DiscRadius lies beyond
                // one edge of the view, at the smallest, unit and largest scales.
                EXPECT_TRUE(V.X + DiscRadius < 0 || V.Y + DiscRadius < 0 || V.X - DiscRadius > L.Width
                            || V.Y - DiscRadius > L.Height);
            }
    }
}

// ---------------------------------------------------------------------------
// The canvas

// The pitch with its tools on a session of a set in memory: what the pointer
// does is read back from the session.
class CanvasTest : public ::testing::Test {
protected:
    // Open runs before the observer is added, so the first opening's notices never reach Zones;
    // later calls to Open run with it attached and clear Zones themselves.
    void SetUp() override
    {
        T = DefaultSet();
        // Player 1 of every frame on the centre spot.
        for (int F = 1; F <= FrameCount; ++F)
            T.At(1, F) = Pt(456, 696);
        Open();
        Canvas.resize(700, 900);
        // The canvas reaches the tools only through this lambda.
        Canvas.ActiveTool = [this] { return &Tools.Active(); };
        // Events arrive as bit flags; a grab records the number of the player being dragged, and
        // each release is counted.
        Tools.OnEvents = [this](TPointerEvents E) {
            if (E & peGrabbed)
                Grabbed.push_back(Tools.Dragging());
            if (E & peReleased)
                ++Releases;
        };
        // Mirrors the workbench's wiring: a frame change records the zone and reshows the frame,
        // while a change of positions alone only goes to PlayersChanged.
        Session.AddObserver([this](TSessionChanges C) {
            // Opening tells of a new set before any state is chosen.
            if (Session.StateIndex() < 0)
                return;
            if (C & scFrame) {
                Zones.push_back(Session.Zone());
                Canvas.ShowFrame(Session.Working(), Session.StateIndex(), Session.Zone());
            } else if (C & scPositions) {
                Canvas.PlayersChanged();
            }
        });
        Canvas.show();
        // Pointer events need an exposed window; the assert stops the test before any event is
        // sent otherwise.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Canvas));
    }
    // Opens the session on T as it is now.
    void Open()
    {
        // Tests that change T call Open again to put the change into the session.
        Session.Open(std::make_shared<TMemoryStore>(T));
        Session.ChooseState(0);
        // Shows state 0, frame 1, zone 1 directly; the first Open runs before the observer exists
        // to do it.
        Canvas.ShowFrame(Session.Working(), 0, 1);
        // Cleared so only the zones a test's pointer chooses are recorded.
        Zones.clear();
    }
    void TearDown() override
    {
        // A test that fails mid-drag leaves the left button down in Qt's state; releasing it keeps
        // the next test from starting with a held button.
        if (QGuiApplication::mouseButtons() & Qt::LeftButton)
            QTest::mouseRelease(Canvas.viewport(), Qt::LeftButton, {}, QPoint(1, 1));
    }
    // toPoint rounds the viewport position to whole pixels.
    QPoint At(tPitchPoint P) const { return Canvas.ViewportPointOf(P).toPoint(); }
    const tTactics& W() const { return Session.Working(); }

    tTactics T;
    TEditSession Session;
    // Members are built in declaration order: Session and Canvas must exist before Tools, whose
    // constructor takes both.
    TPitchCanvas Canvas{nullptr};
    TPitchTools Tools{Session, Canvas, nullptr};
    std::vector<int> Grabbed;
    std::vector<int> Zones;
    int Releases = 0;
};

TEST_F(CanvasTest, ADragAwayAndBackLeavesThePlayerExactlyWhereHeWas)
{
    // The grab must keep this offset, so returning the pointer to Press has to restore the exact
    // start.
    const QPoint Press = At(Pt(456, 696)) + QPoint(3, -2); // inside the disc, off its centre
    QTest::mousePress(Canvas.viewport(), Qt::LeftButton, {}, Press);
    // Exactly one grab, of player 1.
    ASSERT_EQ(Grabbed, std::vector<int>{1});
    QTest::mouseMove(Canvas.viewport(), Press + QPoint(150, 90));
    // The working set changes while the drag goes on, not only on release.
    EXPECT_NE(W().At(1, 1), Pt(456, 696));
    QTest::mouseMove(Canvas.viewport(), Press);
    QTest::mouseRelease(Canvas.viewport(), Qt::LeftButton, {}, Press);
    EXPECT_EQ(W().At(1, 1), Pt(456, 696));
    EXPECT_EQ(Releases, 1);
}

TEST_F(CanvasTest, ShiftCtrlAndDoubleClicksAreLeftAlone)
{
    const QPoint OnPlayer = At(Pt(456, 696));
    const QPoint Empty = At(Pt(100, 100)); // zone 12 of No Possession
    // Shift and Ctrl presses, on the player and on empty ground and with a move between, must
    // neither grab nor choose a zone.
    for (Qt::KeyboardModifiers M : {Qt::ShiftModifier, Qt::ControlModifier}) {
        QTest::mousePress(Canvas.viewport(), Qt::LeftButton, M, OnPlayer);
        QTest::mouseMove(Canvas.viewport(), OnPlayer + QPoint(40, 40));
        QTest::mouseRelease(Canvas.viewport(), Qt::LeftButton, M, OnPlayer + QPoint(40, 40));
        QTest::mousePress(Canvas.viewport(), Qt::LeftButton, M, Empty);
        QTest::mouseRelease(Canvas.viewport(), Qt::LeftButton, M, Empty);
    }
    EXPECT_TRUE(Grabbed.empty());
    EXPECT_TRUE(Zones.empty());
    // A double click's second press neither grabs nor chooses.
    Canvas.PointerDown(Qt::LeftButton, Qt::LeftButton, {}, true, Empty);
    Canvas.PointerMove(Empty + QPoint(5, 5));
    EXPECT_TRUE(Zones.empty());
    EXPECT_EQ(W().At(1, 1), Pt(456, 696));
}

TEST_F(CanvasTest, APlainPressOffThePlayersChoosesTheZoneAndSweeps)
{
    // A press on empty ground chooses zone 12 at once; while the button is held, each zone swept
    // into is chosen, and the move after the release chooses nothing.
    QTest::mousePress(Canvas.viewport(), Qt::LeftButton, {}, At(Pt(100, 100)));
    ASSERT_EQ(Zones, std::vector<int>{12});
    QTest::mouseMove(Canvas.viewport(), At(Pt(450, 100))); // zone 8
    QTest::mouseMove(Canvas.viewport(), At(Pt(800, 1300))); // zone 1
    QTest::mouseRelease(Canvas.viewport(), Qt::LeftButton, {}, At(Pt(800, 1300)));
    QTest::mouseMove(Canvas.viewport(), At(Pt(100, 100)));
    EXPECT_EQ(Zones, (std::vector<int>{12, 8, 1}));
    EXPECT_TRUE(Grabbed.empty());
}

TEST_F(CanvasTest, ZoomKeepsThePointUnderThePointerAndScrolls)
{
    const QPointF Anchor(200, 300);
    double PX = 0, PY = 0;
    // View coordinates are viewport coordinates less the canvas Origin; PX, PY is the pitch point
    // under the anchor before any zoom.
    QPointF View = Anchor - QPointF(Canvas.Origin());
    ViewToPitch(Canvas.Layout().PitchRect, View.x(), View.y(), PX, PY);
    // Zooming in and then back down to 1.6 must keep that pitch point under the anchor within 1.5
    // view pixels, given in pitch units.
    for (double Zoom : {2.0, 3.5, 8.0, 1.6}) {
        Canvas.SetZoom(Zoom, Anchor);
        double QX = 0, QY = 0;
        View = Anchor - QPointF(Canvas.Origin());
        ViewToPitch(Canvas.Layout().PitchRect, View.x(), View.y(), QX, QY);
        EXPECT_NEAR(QX, PX, 1.5 / Canvas.Layout().Scale);
        EXPECT_NEAR(QY, PY, 1.5 / Canvas.Layout().Scale);
    }
    // At zoom 1.6 the layout is wider than the viewport, so scrolling is needed.
    EXPECT_GT(Canvas.Layout().Width, Canvas.viewport()->width());
    Canvas.Fit();
    EXPECT_EQ(Canvas.Zoom(), 1.0);
    EXPECT_LE(Canvas.Layout().Height, Canvas.viewport()->height() + 1);
}

TEST_F(CanvasTest, ADragAtHighZoomGrabsAndMovesByThePointersTravel)
{
    Canvas.SetZoom(4, QPointF(Canvas.viewport()->rect().center()));
    // Scroll the centre spot into sight.
    const QPointF C = Canvas.ViewportPointOf(Pt(456, 696));
    // Scrolls so the centre spot lands near (300, 400) in the viewport.
    Canvas.horizontalScrollBar()->setValue(Canvas.horizontalScrollBar()->value() + int(C.x()) - 300);
    Canvas.verticalScrollBar()->setValue(Canvas.verticalScrollBar()->value() + int(C.y()) - 400);
    const QPoint Press = At(Pt(456, 696));
    ASSERT_TRUE(Canvas.viewport()->rect().contains(Press));
    const double S = Canvas.Layout().Scale;
    QTest::mousePress(Canvas.viewport(), Qt::LeftButton, {}, Press);
    // A travel of 40 and -25 pitch units in pixels; the player should end at 456 + 40 = 496 and
    // 696 - 25 = 671, within one unit of rounding.
    const QPoint To = Press + QPoint(int(std::lround(40 * S)), int(std::lround(-25 * S)));
    QTest::mouseMove(Canvas.viewport(), To);
    QTest::mouseRelease(Canvas.viewport(), Qt::LeftButton, {}, To);
    EXPECT_NEAR(W().At(1, 1).X, 496, 1);
    EXPECT_NEAR(W().At(1, 1).Y, 671, 1);
}

TEST_F(CanvasTest, PlayersFarOffThePitchNeverStopThePainting)
{
    // Odd P gets X -32768 and P not divisible by 3 gets Y 32767: P = 2 goes to (32767, 32767), P =
    // 3 to (-32768, -32768).
    for (int P = 2; P <= PlayerCount; ++P)
        T.At(P, 1) = Pt(P % 2 ? -32768 : 32767, P % 3 ? 32767 : -32768);
    Open();
    Canvas.SetZoom(Canvas.MaxZoom, QPointF(10, 10));
    // Made before the paint so any message box raised during it is recorded.
    MessageAnswers Answers;
    Canvas.PlayersChanged();
    Canvas.viewport()->repaint();
    // A press and release on the view's corner at the largest zoom, to go through the pointer path
    // with such players as well.
    QTest::mousePress(Canvas.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(Canvas.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    ProcessEvents();
    EXPECT_TRUE(Answers.Asked.empty()); // no error box
}

// The first paint draws the field straight onto the view; later paints copy
// it from the picture kept since. Both show the same pixels, the surround
// round a pitch narrower or shorter than the view included.
TEST(PitchCanvasPaint, TheFirstPaintShowsWhatEveryLaterPaintShows)
{
    TEditSession Session;
    Session.Open(std::make_shared<TMemoryStore>(DefaultSet()));
    // State 3, then frame 3 shown with zone 2, the same for both sizes.
    Session.ChooseState(3);
    // With the pitch at about 0.655 width to height, 900 x 500 leaves a surround left and right,
    // and 400 x 900 one above and below.
    for (const QSize Size : {QSize(900, 500), QSize(400, 900)}) {
        TPitchCanvas Canvas(nullptr);
        Canvas.resize(Size);
        Canvas.ShowFrame(Session.Working(), 3, 2);
        // Rendered before it has ever painted: the first paint.
        const QImage First = Canvas.grab().toImage();
        ProcessEvents(); // the field's picture is made
        const QImage Later = Canvas.grab().toImage();
        ASSERT_EQ(First.size(), Size);
        EXPECT_EQ(First, Later) << Size.width() << " x " << Size.height();
        // Both opposite corners must be the surround's colour, 0x404040.
        EXPECT_EQ(Later.pixel(0, 0), QColor(0x40, 0x40, 0x40).rgb()); // the surround
        EXPECT_EQ(Later.pixel(Size.width() - 1, Size.height() - 1), QColor(0x40, 0x40, 0x40).rgb());
    }
}

// ---------------------------------------------------------------------------
// The zone overview

TEST(ZoneOverview, MarksUntouchedZonesAndRedrawsOnlyTheChangedPicture)
{
    tTactics T = DefaultSet();
    // Frame 7 of state 0 changed, so only zone 7 differs from the defaults.
    T.At(4, FrameOf(0, 7)) = Pt(300, 300); // No Possession, zone 7
    TZoneOverview Overview(nullptr);
    Overview.resize(300, 500);
    Overview.ShowState(T, 0, 1);
    Overview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Overview));
    // The pictures are drawn right after the first paint, once each.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Overview.PicturesDrawn() >= 12; }));
    // Exactly 12: each picture is drawn once.
    EXPECT_EQ(Overview.PicturesDrawn(), 12);
    for (int Z = 1; Z <= 12; ++Z)
        EXPECT_EQ(Overview.Untouched(Z), Z != 7) << Z;

    const int Before = Overview.PicturesDrawn();
    // After a change to zone 3's frame, Refresh must redraw that one picture only.
    T.At(2, FrameOf(0, 3)) = Pt(500, 500);
    Overview.Refresh();
    EXPECT_EQ(Overview.PicturesDrawn(), Before + 1);
    EXPECT_FALSE(Overview.Untouched(3));
    // Choosing zone 5 moves the outline and redraws no picture.
    Overview.ShowState(T, 0, 5); // only the outline moves
    EXPECT_EQ(Overview.PicturesDrawn(), Before + 1);

    // Laid out as the zones lie: zone 1 bottom right, zone 12 top left.
    EXPECT_GT(Overview.ThumbRect(1).left(), Overview.ThumbRect(12).left());
    EXPECT_GT(Overview.ThumbRect(1).top(), Overview.ThumbRect(12).top());
    // Zone 4 shares the top row with zone 12.
    EXPECT_EQ(Overview.ThumbRect(4).top(), Overview.ThumbRect(12).top());

    std::vector<int> Chosen;
    Overview.OnZone = [&](int Z) { Chosen.push_back(Z); };
    // A click in the centre of thumbnail 9 reaches OnZone with 9.
    QTest::mouseClick(&Overview, Qt::LeftButton, {}, Overview.ThumbRect(9).center());
    EXPECT_EQ(Chosen, std::vector<int>{9});

    Overview.ShowState(T, 13, 1); // Taking Corners: two halves side by side
    EXPECT_EQ(Overview.ZoneCount(), 2);
    EXPECT_EQ(Overview.ThumbRect(1).top(), Overview.ThumbRect(2).top());
    EXPECT_LT(Overview.ThumbRect(1).left(), Overview.ThumbRect(2).left());
}

// ---------------------------------------------------------------------------
// Settings

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // HOME is pointed into the temporary folder and XDG_CONFIG_HOME unset, so the path comes
        // from HOME; TearDown puts both back as they were.
        Keep("XDG_CONFIG_HOME", SavedXdg, HadXdg);
        Keep("HOME", SavedHome, HadHome);
        setenv("HOME", (Dir / "home").c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override
    {
        Restore("XDG_CONFIG_HOME", SavedXdg, HadXdg);
        Restore("HOME", SavedHome, HadHome);
    }
    // Had tells an unset variable from an empty one, so Restore can unset rather than set it
    // empty.
    static void Keep(const char* Name, std::string& Value, bool& Had)
    {
        const char* V = std::getenv(Name);
        Had = V != nullptr;
        Value = V ? V : "";
    }
    static void Restore(const char* Name, const std::string& Value, bool Had)
    {
        if (Had)
            setenv(Name, Value.c_str(), 1);
        else
            unsetenv(Name);
    }
    TempDir Dir;
    std::string SavedXdg, SavedHome;
    bool HadXdg = false, HadHome = false;
};

TEST_F(SettingsTest, TheFileLivesInTheProgramsFolderUnderTheConfigHome)
{
    // An absolute XDG_CONFIG_HOME is used, a relative one is passed over for HOME/.config, and
    // with neither the path is empty: saving fails and loading gives the defaults.
    EXPECT_EQ(WorkbenchSettingsPath(), Dir / "home/.config/vorn-ed/workbench.conf");
    setenv("XDG_CONFIG_HOME", (Dir / "xdg").c_str(), 1);
    EXPECT_EQ(WorkbenchSettingsPath(), Dir / "xdg/vorn-ed/workbench.conf");
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    EXPECT_EQ(WorkbenchSettingsPath(), Dir / "home/.config/vorn-ed/workbench.conf");
    unsetenv("HOME");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(WorkbenchSettingsPath(), "");
    EXPECT_FALSE(SaveWorkbenchSettings({}));
    EXPECT_EQ(LoadWorkbenchSettings(), TWorkbenchSettings{});
}

TEST_F(SettingsTest, RoundTripWritesOnlyTheOneFile)
{
    TWorkbenchSettings S;
    // Bytes outside printable text, with the length given, so the round trip must return them
    // unchanged.
    S.Geometry = QByteArray("\x01\x02geometry\xff", 11);
    S.Layout = QByteArray("layout");
    // 625/256 is exact in binary, so exact equality of the loaded double can be demanded.
    S.Zoom = 2.44140625;
    S.Ghost = true;
    S.Overview = false;
    ASSERT_TRUE(SaveWorkbenchSettings(S));
    EXPECT_EQ(LoadWorkbenchSettings(), S);
    std::vector<std::string> Files;
    // Every file under the temporary folder is listed, to show the save made nothing else.
    for (const auto& E : std::filesystem::recursive_directory_iterator(Dir.Path()))
        if (!E.is_directory())
            Files.push_back(E.path().string());
    EXPECT_EQ(Files, std::vector<std::string>{Dir / "home/.config/vorn-ed/workbench.conf"});
    // The folder created for the file must be open to its owner only.
    EXPECT_EQ(std::filesystem::status(Dir / "home/.config/vorn-ed").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

TEST_F(SettingsTest, BadFilesGiveTheDefaultsOrWhatCanStillBeRead)
{
    struct Row {
        const char* Text;
        double Zoom;
        bool Ghost;
        bool Overview;
    };
    // The defaults are zoom 1, no ghost and overview on; nan, 1e308, 0.5, "2x" and a bare key
    // leave zoom at 1, while zoom 3 and ghost=true survive a bad geometry line.
    const Row Rows[] = {
        {"", 1, false, true},
        {"\x01\xff\xfe garbage\n", 1, false, true},
        {"zoom=nan\nghost=maybe\noverview=\n", 1, false, true},
        {"zoom=1e308\n", 1, false, true},
        {"zoom=0.5\n", 1, false, true},
        {"zoom=3\ngeometry=!!!notbase64\nghost=true\n", 3, true, true},
        {"overview=false\nzoom=2x\n", 1, false, false},
        {"=\n==\nzoom\n", 1, false, true},
    };
    for (const Row& R : Rows) {
        const TWorkbenchSettings S = ParseWorkbenchSettings(R.Text);
        EXPECT_EQ(S.Zoom, R.Zoom) << R.Text;
        EXPECT_EQ(S.Ghost, R.Ghost) << R.Text;
        EXPECT_EQ(S.Overview, R.Overview) << R.Text;
    }
    // A folder where the file should be, a file where its folder should be,
    // an unreadable file: defaults on reading, false on writing, no throw.
    std::filesystem::create_directories(Dir / "home/.config/vorn-ed/workbench.conf");
    EXPECT_EQ(LoadWorkbenchSettings(), TWorkbenchSettings{});
    EXPECT_FALSE(SaveWorkbenchSettings({}));
    // XDG_CONFIG_HOME names a regular file, so no folder can be made under it.
    setenv("XDG_CONFIG_HOME", (Dir / "afile").c_str(), 1);
    WriteBytes(Dir / "afile", Bytes{'x'});
    EXPECT_FALSE(SaveWorkbenchSettings({}));
    EXPECT_EQ(LoadWorkbenchSettings(), TWorkbenchSettings{});
}

} // namespace
