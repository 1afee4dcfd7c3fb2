/*
 * Turns a TPitchFrame into two drawing-free descriptions: the field (view size, zone highlight,
 * the scale from pitch units to the pitch rectangle, zone borders) and the players (mapped
 * centres, rim style, ghost centres, marked player, disc sizes). MakePitchFrame builds a frame
 * from a state and a zone, and both Describe functions re-check any frame they are given with
 * CheckPitchFrame before reading it. Disc sizes scale from the editor's DiscRadius through
 * DiscRadiusFor and DiscSizesFor, which the tooltip readout also uses for its hit test. The
 * markings are built once, on first call.
 */
#include "PitchScene.h"

#include "platform/Errors.h"
#include "tactics/Editing.h"

#include <algorithm>
#include <cmath>

namespace {

// The markings, in pitch units (the penalty areas' are the core's).
constexpr int SixYardBoxLeft = 335;
constexpr int SixYardBoxRight = 576;
constexpr int SixYardBoxDepth = 76;
constexpr int CentreCircleRadius = 108;

} // namespace

int DiscRadiusFor(const TRect& PitchRect)
{
    constexpr int EditorPitchHeight = PitchViewHeight - 2 * PitchMargin;
    // The pitch rectangle's height against the editor's pitch height, rounded and never below
    // DiscRadius: a pitch twice as tall gives 20, one half as tall still gives 10.
    const long Grown = std::lround(double(DiscRadius) * (PitchRect.Bottom - PitchRect.Top) / EditorPitchHeight);
    return static_cast<int>(std::max<long>(DiscRadius, Grown));
}

TDiscSizes DiscSizesFor(int Radius)
{
    TDiscSizes S;
    // A radius below 1 is treated as 1.
    Radius = std::max(1, Radius);
    // Rounded to whole pixels; at DiscRadius each size is its own.
    const auto Grown = [Radius](int Pixels) { return std::max(1, (Pixels * Radius + DiscRadius / 2) / DiscRadius); };
    S.Radius = Radius;
    S.LabelPixels = Grown(S.LabelPixels);
    S.MarkGap = Grown(S.MarkGap);
    S.MarkWidth = Grown(S.MarkWidth);
    S.SelectionGap = Grown(S.SelectionGap);
    S.SelectionWidth = Grown(S.SelectionWidth);
    S.CompareWidth = Grown(S.CompareWidth);
    S.PinRadius = Grown(S.PinRadius);
    S.PinStem = Grown(S.PinStem);
    S.PinInset = Grown(S.PinInset);
    S.BallRadius = Grown(S.BallRadius);
    S.TrailWidth = Grown(S.TrailWidth);
    // The selection ring and its pen are the widest mark round a disc.
    S.Reach = Radius + S.SelectionGap + S.SelectionWidth;
    // The editor's reach (a little over the disc's radius), grown with it.
    S.GrabReachSquared = Radius == DiscRadius
                             ? GrabReachSquared
                             : std::llround(double(GrabReachSquared) * Radius * Radius / (DiscRadius * DiscRadius));
    return S;
}

TRect PitchRectOf(int W, int H)
{
    // Nothing checks W and H; a view narrower or shorter than twice the margin yields an inverted
    // rectangle.
    return {PitchMargin, PitchMargin, W - PitchMargin, H - PitchMargin};
}

TPitchFrame MakePitchFrame(const tTactics& Tactics, int StateIndex, int Zone, int W, int H)
{
    // The state is checked before GameStates is indexed; the zone can be checked only after
    // BuildZoneRects, since the zone count depends on the state's layout.
    if (StateIndex < 0 || StateIndex >= GameStateCount)
        throw ERangeError("Range check error");
    TPitchFrame Frame;
    Frame.Tactics = &Tactics;
    Frame.ZoneCount = BuildZoneRects(GameStates[StateIndex].Layout, W, H, Frame.Zones);
    if (Zone < 1 || Zone > Frame.ZoneCount)
        throw ERangeError("Range check error");
    Frame.Zone = Zone;
    Frame.Frame = FrameOf(StateIndex, Zone);
    Frame.PitchRect = PitchRectOf(W, H);
    Frame.Width = W;
    Frame.Height = H;
    return Frame;
}

void CheckPitchFrame(const TPitchFrame& F)
{
    // The ghost frame is checked only when a ghost set is given, and a radius below 1 is rejected
    // as well.
    if (!F.Tactics || F.Frame < 1 || F.Frame > FrameCount || F.ZoneCount < 1 || F.ZoneCount > MaxZones || F.Zone < 1
        || F.Zone > F.ZoneCount || (F.Ghost && (F.GhostFrame < 1 || F.GhostFrame > FrameCount)) || F.MarkedPlayer < 0
        || F.MarkedPlayer > PlayerCount || F.Radius < 1)
        throw ERangeError("Range check error");
}

const std::vector<TMarking>& PitchMarkings()
{
    // A function-local static, so the list is built on the first call only; C++ runs that
    // initialisation once even if callers race.
    static const std::vector<TMarking> Markings = [] {
        const TPoint Size = GetPitchSize();
        const double W = Size.X;
        const double H = Size.Y;
        // Integer halves, as the pitch's own coordinates are.
        const double HalfW = Size.X / 2;
        const double HalfH = Size.Y / 2;
        const double PenaltyWidth = PenaltyAreaRight - PenaltyAreaLeft;
        const double BoxWidth = SixYardBoxRight - SixYardBoxLeft;
        // Rectangles and the centre circle's box are left, top, width, height; the far-end boxes
        // start their depth above H, and the circle's box is 216 units square about the centre.
        return std::vector<TMarking>{
            {TMarking::mkRect, 0, 0, W, H},
            {TMarking::mkRect, PenaltyAreaLeft, 0, PenaltyWidth, PenaltyAreaDepth},
            {TMarking::mkRect, PenaltyAreaLeft, H - PenaltyAreaDepth, PenaltyWidth, PenaltyAreaDepth},
            {TMarking::mkRect, SixYardBoxLeft, 0, BoxWidth, SixYardBoxDepth},
            {TMarking::mkRect, SixYardBoxLeft, H - SixYardBoxDepth, BoxWidth, SixYardBoxDepth},
            {TMarking::mkLine, 0, HalfH, W, HalfH},
            {TMarking::mkEllipse, HalfW - CentreCircleRadius, HalfH - CentreCircleRadius, 2 * CentreCircleRadius,
             2 * CentreCircleRadius},
        };
    }();
    return Markings;
}

TPitchFieldScene DescribePitchField(const TPitchFrame& F)
{
    CheckPitchFrame(F);
    TPitchFieldScene S;
    S.Width = F.Width;
    S.Height = F.Height;
    // A single zone gets neither highlight nor borders.
    if (F.ZoneCount >= 2) {
        S.Highlight = true;
        S.HighlightRect = F.Zones[F.Zone];
    }
    const TPoint Size = GetPitchSize();
    const TRect& R = F.PitchRect;
    S.OffsetX = R.Left;
    S.OffsetY = R.Top;
    // Separate scales let the markings follow a pitch rectangle stretched unevenly.
    S.ScaleX = double(R.Right - R.Left) / Size.X;
    S.ScaleY = double(R.Bottom - R.Top) / Size.Y;
    // Each inner boundary is drawn once, along the top or left edge of the
    // zone below or to the right of it. Lines run through pixel centres so
    // that they cover whole pixels at any scale.
    if (F.ZoneCount >= 2) {
        for (int I = 1; I <= F.ZoneCount; ++I) {
            const TRect& Z = F.Zones[I];
            // A top or left edge of 0 lies on the view's outer edge and gets no border; any other
            // edge is drawn through its first pixel row or column, the one inside this zone.
            if (Z.Top != 0)
                S.Borders.push_back({double(Z.Left), Z.Top + 0.5, double(Z.Right), Z.Top + 0.5});
            if (Z.Left != 0)
                S.Borders.push_back({Z.Left + 0.5, double(Z.Top), Z.Left + 0.5, double(Z.Bottom)});
        }
    }
    return S;
}

TPitchPlayersScene DescribePitchPlayers(const TPitchFrame& F)
{
    CheckPitchFrame(F);
    TPitchPlayersScene S;
    for (int P = 1; P <= PlayerCount; ++P) {
        S.Centres[P - 1] = MapPoint(F.Tactics->At(P, F.Frame), PitchBounds, F.PitchRect);
        if (F.Ghost)
            S.GhostCentres[P - 1] = MapPoint(F.Ghost->At(P, F.GhostFrame), PitchBounds, F.PitchRect);
    }
    // Dotted rims only where zone borders are drawn as well.
    S.Rim = F.ZoneCount >= 2 ? TDiscRim::Dotted : TDiscRim::Plain;
    S.Ghosts = F.Ghost != nullptr;
    S.MarkedPlayer = F.MarkedPlayer;
    S.Sizes = DiscSizesFor(F.Radius);
    return S;
}

const char* ShirtNumberText(int Player)
{
    // Player P wears P + 1; any index outside 1..PlayerCount raises before the table is read.
    static const char* const Numbers[PlayerCount] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "11"};
    if (Player < 1 || Player > PlayerCount)
        throw ERangeError("Range check error");
    return Numbers[Player - 1];
}

std::string PitchReadoutText(const tTactics& Shown, const tTactics& Stored, int StateIndex, int Frame,
                             const TRect& PitchRect, const TRect (&Zones)[MaxZones + 1], int ZoneCount, int X, int Y)
{
    // The hit test uses the grab reach of discs sized for this pitch rectangle, so it matches the
    // discs as drawn; player 1 stored at (456, 700) reads "Shirt 2 at X 456, Y 700".
    const THit Hit = PlayerAt(Shown, Frame, PitchRect, X, Y, DiscSizesFor(DiscRadiusFor(PitchRect)).GrabReachSquared);
    if (Hit.Player > 0) {
        const tPitchPoint P = Stored.At(Hit.Player, Frame);
        return "Shirt " + std::to_string(Hit.Player + 1) + " at X " + std::to_string(P.X) + ", Y " +
               std::to_string(P.Y);
    }
    const int Zone = ZoneAt(Zones, ZoneCount, X, Y);
    // A point outside every zone gives an empty string, so the tooltip has nothing to show.
    if (Zone < 1)
        return std::string();
    return std::string(GameStates[StateIndex].Name) + ", zone " + std::to_string(Zone) + ", frame " +
           std::to_string(FrameOf(StateIndex, Zone));
}
