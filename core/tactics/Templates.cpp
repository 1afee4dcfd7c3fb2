#include "Templates.h"

#include "platform/Errors.h"
#include "tactics/Fill.h"
#include "tactics/GameStates.h"
#include "tactics/Mirror.h"
#include "tactics/ZoneGeometry.h"

#include <algorithm>
#include <cmath>

const TTemplateInfo Templates[TemplateCount] = {
    {"4-4-2", "four defenders, four midfielders in a line, two forwards", "2:3 4:5 6:7 8:9 10:11"},
    {"4-3-3", "four defenders, a holding and two central midfielders, a centre forward and two wingers",
     "2:3 4:5 6:6 7:8 9:9 10:11"},
    {"3-5-2", "three centre backs, two wing backs and three central midfielders, two forwards",
     "2:3 4:5 6:6 7:8 9:9 10:11"},
    {"5-3-2", "three centre backs and two wing backs, three central midfielders, two forwards",
     "2:3 4:5 6:6 7:8 9:9 10:11"},
    {"4-2-3-1", "four defenders, two holding midfielders, two wide and one central attacker, a lone forward",
     "2:3 4:5 6:7 8:9 10:10 11:11"},
};

namespace {

enum TRole { FullBack, WingBack, CentreBack, Holding, Central, Wide, Attacking, Winger, Forward, RoleCount };

// Where a shirt stands in "No Possession" with the ball on the centre spot.
struct TSpot {
    TRole Role;
    int X;
    int Y;
};

// Shirts 2 to 11, left flank at small X; partners mirror each other and a
// self-paired shirt stands on the middle line, so the pairs infer as meant.
const TSpot Spots[TemplateCount][PlayerCount] = {
    // 4-4-2
    {{FullBack, 140, 1060}, {FullBack, 772, 1060}, {CentreBack, 350, 1090}, {CentreBack, 562, 1090},
     {Wide, 150, 830}, {Wide, 762, 830}, {Central, 370, 850}, {Central, 542, 850},
     {Forward, 380, 600}, {Forward, 532, 600}},
    // 4-3-3
    {{FullBack, 140, 1060}, {FullBack, 772, 1060}, {CentreBack, 350, 1090}, {CentreBack, 562, 1090},
     {Holding, 456, 930}, {Central, 320, 820}, {Central, 592, 820},
     {Forward, 456, 560}, {Winger, 160, 620}, {Winger, 752, 620}},
    // 3-5-2
    {{WingBack, 110, 880}, {WingBack, 802, 880}, {CentreBack, 290, 1080}, {CentreBack, 622, 1080},
     {CentreBack, 456, 1110}, {Central, 330, 820}, {Central, 582, 820}, {Holding, 456, 930},
     {Forward, 390, 600}, {Forward, 522, 600}},
    // 5-3-2
    {{WingBack, 110, 1000}, {WingBack, 802, 1000}, {CentreBack, 300, 1090}, {CentreBack, 612, 1090},
     {CentreBack, 456, 1110}, {Central, 300, 850}, {Central, 612, 850}, {Holding, 456, 900},
     {Forward, 390, 600}, {Forward, 522, 600}},
    // 4-2-3-1
    {{FullBack, 140, 1060}, {FullBack, 772, 1060}, {CentreBack, 350, 1090}, {CentreBack, 562, 1090},
     {Holding, 370, 920}, {Holding, 542, 920}, {Wide, 160, 700}, {Wide, 752, 700},
     {Attacking, 456, 740}, {Forward, 456, 520}},
};

// How far a line follows the ball up and down the pitch, per unit of the
// ball's movement; across, the whole team shifts by the same share.
double FollowY(TRole Role)
{
    switch (Role) {
    case FullBack: case WingBack: case CentreBack: return 0.40;
    case Holding: case Central: case Wide: case Attacking: return 0.50;
    case Winger: case Forward: return 0.55;
    case RoleCount: break;
    }
    return 0.5;
}
constexpr double FollowX = 0.30;

// The team's shape in a twelve-zone state: out of possession, defending, or
// attacking (higher and wider).
struct TShape {
    double Depth; // added to Y: positive is deeper, towards the own goal
    double Width; // spread around the middle line
};
constexpr TShape NoPossessionShape{0, 1.0};
constexpr TShape DefendingShape{40, 0.85};
constexpr TShape AttackingShape{-110, 1.15};
constexpr double ToBall = 0.25;

// The set pieces, one zone each (corners: the left one; the right one is its
// mirror image): where each role stands, Y and the spread of its X.
enum TPiece { DefendingCorner, TakingCorner, DefendingGoalKick, TakingGoalKick, DefendingKickOff, TakingKickOff,
              PieceCount };
struct TPlace {
    int Y;
    double Spread;
};
const TPlace Places[RoleCount][PieceCount] = {
    // corners (defending, taking), goal kicks, kick-offs
    /* FullBack   */ {{1350, 0.35}, {640, 0.95}, {860, 0.95}, {1020, 1.15}, {1040, 1.00}, {980, 1.05}},
    /* WingBack   */ {{1250, 0.75}, {560, 1.00}, {780, 1.00}, {900, 1.15}, {980, 1.00}, {900, 1.05}},
    /* CentreBack */ {{1260, 0.90}, {210, 0.80}, {880, 0.85}, {1190, 1.45}, {1080, 1.00}, {1050, 1.00}},
    /* Holding    */ {{1170, 0.60}, {480, 0.60}, {720, 0.90}, {960, 1.00}, {960, 1.00}, {900, 1.00}},
    /* Central    */ {{1150, 0.95}, {320, 0.85}, {620, 0.95}, {780, 1.05}, {900, 1.00}, {820, 1.00}},
    /* Wide       */ {{1120, 0.90}, {330, 1.00}, {600, 1.00}, {760, 1.10}, {890, 1.00}, {800, 1.05}},
    /* Attacking  */ {{1060, 0.40}, {300, 0.80}, {520, 0.90}, {660, 1.00}, {900, 1.00}, {790, 1.00}},
    /* Winger     */ {{950, 0.90}, {200, 0.95}, {430, 1.00}, {540, 1.05}, {830, 1.00}, {716, 1.00}},
    /* Forward    */ {{850, 0.60}, {100, 0.45}, {380, 0.70}, {480, 0.80}, {830, 0.90}, {700, 0.50}},
};
// At a corner from the left everyone leans towards it.
constexpr int CornerLean = -40;

// Room kept between a player and the lines.
constexpr int Edge = 24;
constexpr int Middle = (PitchBounds.Left + PitchBounds.Right) / 2;

tPitchPoint Placed(double X, double Y)
{
    return {static_cast<int16_t>(std::lround(std::clamp<double>(X, PitchBounds.Left + Edge, PitchBounds.Right - Edge))),
            static_cast<int16_t>(std::lround(std::clamp<double>(Y, PitchBounds.Top + Edge, PitchBounds.Bottom - Edge)))};
}

tPitchPoint InShape(const TSpot& S, TShape Shape, TPointF Ball)
{
    return Placed(Middle + (S.X - Middle) * Shape.Width + FollowX * (Ball.X - Middle),
                  S.Y + Shape.Depth + FollowY(S.Role) * (Ball.Y - HalfwayLineY));
}

// A twelve-zone state from its four corner zones through Fill. In "Player N
// has Possession" shirt N leaves his place a quarter of the way towards the
// ball: the game brings the ball to him, and further he would run into
// team-mates whose places lie on his way.
void BuildZoneState(tTactics& T, const TSpot (&Team)[PlayerCount], int State)
{
    const TShape Shape = State == 0 ? NoPossessionShape : State == 1 ? DefendingShape : AttackingShape;
    const int Owner = State >= 2 ? State - 1 : 0;
    const std::vector<int> Anchors{1, 4, 9, 12};
    for (int Z : Anchors) {
        const TPointF Ball = ZoneCentreInPitch(zlTwelve, Z);
        for (int P = 1; P <= PlayerCount; ++P)
        {
            const tPitchPoint Own = InShape(Team[P - 1], Shape, Ball);
            T.At(P, FrameOf(State, Z)) =
                P == Owner ? Placed(Own.X + ToBall * (Ball.X - Own.X), Own.Y + ToBall * (Ball.Y - Own.Y)) : Own;
        }
    }
    FillState(T, State, Anchors);
}

void BuildSetPiece(tTactics& T, const TSpot (&Team)[PlayerCount], int State, TPiece Piece)
{
    const int Lean = Piece == DefendingCorner || Piece == TakingCorner ? CornerLean : 0;
    for (int P = 1; P <= PlayerCount; ++P) {
        const TSpot& S = Team[P - 1];
        const TPlace& At = Places[S.Role][Piece];
        T.At(P, FrameOf(State, 1)) = Placed(Middle + (S.X - Middle) * At.Spread + Lean, At.Y);
    }
}

// Makes the set exactly its own mirror image for the pairs: of each position
// and the place its mirror image goes to, the one met first is kept and the
// other becomes its mirror image; a place that is its own image (a
// self-paired shirt in a frame that mirrors onto itself) goes onto the
// middle line.
void MakeSymmetric(tTactics& T, const TPairs& Pairs)
{
    auto Key = [](TFramePlayer At) { return (At.Frame - 1) * PlayerCount + (At.Player - 1); };
    for (int F = 1; F <= FrameCount; ++F)
        for (int P = 1; P <= PlayerCount; ++P) {
            const TFramePlayer Image = MirrorPlace(F, P, Pairs);
            if (Key(Image) < Key({F, P}))
                T.At(P, F) = MirrorPoint(T.At(Image.Player, Image.Frame));
            else if (Key(Image) == Key({F, P}))
                T.At(P, F).X = static_cast<int16_t>(Middle);
        }
}

} // namespace

int FindTemplate(const std::string& Name)
{
    for (int I = 0; I < TemplateCount; ++I)
        if (Name == Templates[I].Name)
            return I;
    return -1;
}

TPairs TemplatePairs(int Index)
{
    if (Index < 0 || Index >= TemplateCount)
        throw ERangeError("Range check error");
    return ParsePairs(Templates[Index].Pairs);
}

tTactics MakeTemplate(int Index)
{
    const TPairs Pairs = TemplatePairs(Index);
    const TSpot(&Team)[PlayerCount] = Spots[Index];
    tTactics T;
    FillDefaultTactics(T);
    for (int S = 0; S < GameStateCount; ++S)
        if (GameStates[S].Layout == zlTwelve)
            BuildZoneState(T, Team, S);
    BuildSetPiece(T, Team, FindGameState("Defending Corners"), DefendingCorner);
    BuildSetPiece(T, Team, FindGameState("Taking Corners"), TakingCorner);
    BuildSetPiece(T, Team, FindGameState("Defending Goal Kick"), DefendingGoalKick);
    BuildSetPiece(T, Team, FindGameState("Taking Goal Kick"), TakingGoalKick);
    BuildSetPiece(T, Team, FindGameState("Defending Kick-off"), DefendingKickOff);
    BuildSetPiece(T, Team, FindGameState("Taking Kick-off"), TakingKickOff);
    MakeSymmetric(T, Pairs);
    return T;
}
