// What the session tells its observers: the kinds of change, and with moves
// the frames and players that moved, so that a view repaints only those.
#include "SessionFixture.h"
#include "session/EditSession.h"
#include "tactics/GameStates.h"
#include "tactics/TacticsStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Fixture: one session on an in-memory copy of Distinct(), with one observer recording full
// notices and another recording only the kinds of change.
class NoticesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both observers are added after the session is open and on state 0, so the notices from
        // opening are never recorded.
        Session.Open(MemoryStore(Distinct()));
        Session.ChooseState(0);
        Session.AddObserver([this](const TSessionNotice& N) { Heard.push_back(N); });
        // An observer that needs only the kinds still takes them.
        Session.AddObserver([this](TSessionChanges C) { Kinds.push_back(C); });
    }
    // Turns player numbers into a mask with bit P set for player P; for example, {2, 9} gives 4 |
    // 512 = 516.
    static unsigned Bits(std::initializer_list<int> Players)
    {
        unsigned B = 0;
        for (int P : Players)
            B |= 1u << P;
        return B;
    }
    // Only valid once something has been heard.
    const TSessionNotice& Last() const { return Heard.back(); }

    TEditSession Session;
    std::vector<TSessionNotice> Heard;
    std::vector<TSessionChanges> Kinds;
};

// The rows run in order on one session: the drag begun in one row ends in the next, and the undo
// undoes the copy to every zone.
TEST_F(NoticesTest, MovesNameTheirFramesAndPlayers)
{
    struct Row {
        const char* What;
        std::function<void(TEditSession&)> Do;
        std::vector<int> Frames;
        unsigned Players;
    };
    const int F1 = FrameOf(0, 1);
    // Zones 2 to 12 of state 0: the frames that copying zone 1 to its state writes.
    std::vector<int> OtherZones;
    for (int Z = 2; Z <= 12; ++Z)
        OtherZones.push_back(FrameOf(0, Z));
    const Row Rows[] = {
        {"a nudge", [](TEditSession& S) { S.Nudge(3, 4, 0); }, {F1}, Bits({3})},
        {"a drag's move", [](TEditSession& S) { S.BeginDrag(7); S.DragTo(Pt(300, 300)); }, {F1}, Bits({7})},
        {"the drag's end", [](TEditSession& S) { S.EndDrag(); }, {}, 0},
        {"a swap", [](TEditSession& S) { S.SwapPositions(2, 9); }, {F1}, Bits({2, 9})},
        {"copy to every zone", [](TEditSession& S) { S.CopyFrameToState(); }, OtherZones, 0},
        {"its undo", [](TEditSession& S) { S.Undo(); }, OtherZones, 0},
    };
    for (const Row& R : Rows) {
        Heard.clear();
        R.Do(Session);
        ASSERT_FALSE(Heard.empty()) << R.What;
        std::vector<int> Frames;
        unsigned Players = 0;
        // One operation may be told in several notices, so their frames are joined in order and
        // their players OR'd together.
        for (const TSessionNotice& N : Heard) {
            Frames.insert(Frames.end(), N.Frames.begin(), N.Frames.end());
            Players |= N.Players;
        }
        EXPECT_EQ(Frames, R.Frames) << R.What;
        EXPECT_EQ(Players, R.Players) << R.What;
        for (int F : R.Frames)
            EXPECT_TRUE(Heard.back().FrameChanged(F) || Heard.front().FrameChanged(F)) << R.What << " frame " << F;
    }
}

TEST_F(NoticesTest, KindsOfChange)
{
    Session.ChooseZone(5);
    EXPECT_TRUE(Last().Changes & scFrame);
    EXPECT_TRUE(Last().Frames.empty());
    // Choosing a selection moves no one, so the notice carries the selection kind without
    // positions.
    Session.SetSelection({2, 3});
    EXPECT_EQ(Last().Changes & (scSelection | scPositions), unsigned(scSelection));
    Session.Nudge(4, 0, 3);
    EXPECT_TRUE(Last().Changes & scPositions);
    EXPECT_TRUE(Last().PlayerMoved(4));
    EXPECT_FALSE(Last().PlayerMoved(5));
    EXPECT_EQ(Last().MovedCount(), 1);
    // The observer that takes only kinds gets the same bits as the full notice.
    EXPECT_EQ(Kinds.back(), Last().Changes);
    Session.SetSymmetric(true);
    EXPECT_TRUE(Last().Changes & scModes);
}

} // namespace
