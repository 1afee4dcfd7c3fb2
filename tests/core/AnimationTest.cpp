// The animation of play cut into pictures: every step of the play is in one
// picture, a picture lasts until what it shows changes, and the choices are
// read and refused as every face reads them.
#include "tactics/Animation.h"
#include "tactics/GameStates.h"
#include "tactics/Templates.h"
#include "tactics/ZoneGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>

namespace {

TAnimationChoices Choices(int State, std::vector<int> Path, int Fps, double Speed, double Hold, bool Ball = true)
{
    TAnimationChoices C = DefaultAnimationChoices(State);
    C.Path = std::move(Path);
    C.Fps = Fps;
    C.Speed = Speed;
    C.Hold = Hold;
    C.Ball = Ball;
    return C;
}

// The play's steps, counted as the clock runs them.
size_t Steps(const tTactics& T, const TAnimationChoices& C)
{
    TBallPlay Play(T, C.State, C.Path, C.Speed, C.Hold);
    size_t N = 0;
    do {
        ++N;
        Play.Advance(1.0 / C.Fps);
    } while (!Play.Finished());
    return N;
}

} // namespace

TEST(Animation, PicturesHoldEveryStepAndChangeWithWhatTheyShow)
{
    const tTactics T = MakeTemplate(0);
    const TAnimationChoices Cases[] = {
        DefaultAnimationChoices(0),
        Choices(0, {1, 5, 9, 12}, 10, 800, 0.3),
        Choices(3, {2, 11, 2}, 50, 150, 0, false),
        Choices(12, {1, 2}, 20, 37, 1.25),
        Choices(0, {3, 3, 3}, 10, 400, 0.5),
    };
    for (const TAnimationChoices& C : Cases) {
        SCOPED_TRACE(AnimationPathText(C.Path));
        const std::vector<TAnimationPicture> P = AnimationPictures(T, C);
        ASSERT_FALSE(P.empty());
        const int StepCs = 100 / C.Fps;
        const int Total = std::accumulate(P.begin(), P.end(), 0, [](int S, const TAnimationPicture& X) { return S + X.DelayCs; });
        EXPECT_EQ(Total, static_cast<int>(Steps(T, C)) * StepCs);
        for (size_t I = 0; I < P.size(); ++I) {
            EXPECT_EQ(P[I].DelayCs % StepCs, 0);
            // Neighbours differ in what they show.
            if (I > 0 && P[I].Zone == P[I - 1].Zone && (!C.Ball || (P[I].Ball.X == P[I - 1].Ball.X && P[I].Ball.Y == P[I - 1].Ball.Y))) {
                bool Moved = false;
                for (int J = 0; J < PlayerCount; ++J)
                    Moved = Moved || std::lround(P[I].Players.At[J].X) != std::lround(P[I - 1].Players.At[J].X) ||
                            std::lround(P[I].Players.At[J].Y) != std::lround(P[I - 1].Players.At[J].Y);
                EXPECT_TRUE(Moved) << "picture " << I;
            }
        }
        // It starts held on the first zone's centre and ends on the last's
        // frame, each held at least the hold.
        EXPECT_EQ(P.front().Zone, C.Path.front());
        EXPECT_GE(P.front().DelayCs, static_cast<int>(C.Hold * 100));
        EXPECT_EQ(P.back().Zone, C.Path.back());
        // With the ball shown, the last picture has it at rest on the last
        // zone's centre (without it, a ball still rolling changes nothing).
        const TPointF End = ZoneCentreInPitch(GameStates[C.State].Layout, C.Path.back());
        if (C.Ball) {
            EXPECT_EQ(P.back().Ball.X, End.X);
            EXPECT_EQ(P.back().Ball.Y, End.Y);
        }
    }
    // A ball that never leaves its zone is one picture for the whole play.
    const std::vector<TAnimationPicture> Held = AnimationPictures(T, Choices(0, {3, 3, 3}, 10, 400, 0.5));
    ASSERT_EQ(Held.size(), 1u);
    EXPECT_EQ(Held[0].DelayCs, 150);
}

TEST(Animation, ChoicesAreReadAndRefusedInOneWay)
{
    EXPECT_EQ(ParseAnimationPath("1,5,12", 0, "Path"), (std::vector<int>{1, 5, 12}));
    EXPECT_EQ(AnimationPathText(DefaultAnimationChoices(12).Path), "1,2");
    const struct {
        const char* Text;
        int State;
        const char* Says;
    } Paths[] = {
        {"1,13", 0, "Path: '13' is not a zone of \"No Possession\" (1 to 12)"},
        {"3", 12, "Path: '3' is not a zone of \"Defending Corners\" (1 to 2)"},
        {"1,,2", 0, "Path: '' is not a zone of \"No Possession\" (1 to 12)"},
        {"0x1", 0, "Path: '0x1' is not a zone of \"No Possession\" (1 to 12)"},
    };
    for (const auto& P : Paths) {
        try {
            ParseAnimationPath(P.Text, P.State, "Path");
            ADD_FAILURE() << P.Text;
        } catch (const ERangeError& E) {
            EXPECT_STREQ(E.what(), P.Says);
        }
    }
    std::string Long = "1";
    for (int I = 0; I < 100; ++I)
        Long += ",2";
    EXPECT_THROW(ParseAnimationPath(Long, 0, "Path"), ERangeError);

    EXPECT_EQ(ParseAnimationSeconds("0.5", "Hold"), 0.5);
    EXPECT_EQ(ParseAnimationSeconds("60", "Hold"), 60);
    for (const char* Bad : {"-1", "1,5", "60.01", "", ".", "1e2", "0.5.1"})
        EXPECT_THROW(ParseAnimationSeconds(Bad, "Hold"), ERangeError) << Bad;

    const tTactics T = MakeTemplate(0);
    TAnimationChoices C = DefaultAnimationChoices(0);
    for (auto Break : std::vector<std::function<void(TAnimationChoices&)>>{
             [](TAnimationChoices& X) { X.Fps = 30; }, [](TAnimationChoices& X) { X.Speed = 9; },
             [](TAnimationChoices& X) { X.Hold = -0.1; }, [](TAnimationChoices& X) { X.Scale = 17; },
             [](TAnimationChoices& X) { X.Path = {13}; }, [](TAnimationChoices& X) { X.Path.clear(); }}) {
        TAnimationChoices Bad = C;
        Break(Bad);
        EXPECT_THROW(AnimationPictures(T, Bad), ERangeError);
    }
    // Over ten minutes is refused, with the faces' advice.
    EXPECT_THROW(AnimationPictures(T, Choices(0, {1, 12, 1, 12, 1, 12, 1, 12, 1, 12, 1}, 25, 10, 60)),
                 EAnimationTooLong);
    EXPECT_EQ(AnimationTooLongMessage(),
              "The animation would last over 600 seconds; give a higher speed, a shorter hold or fewer zones.");
}
