/*
 * Builds the pitch's key table once and runs keys on a session, so every face offers the same keys
 * with the same names. FindPitchKey looks for an exact match on a key code and its modifiers.
 * RunPitchKey turns a matching row into a single session call, acting on the chosen player or on
 * the selection according to the target.
 */
#include "PitchKeys.h"

#include "session/EditSession.h"

namespace {

// Rows come out in list order: ten digits, Space, Shift+Space, then four plain arrows, four
// Shift+arrows and four Ctrl+arrows, and Esc last, 25 in all. No key and modifiers pair appears
// twice.
std::vector<TPitchKey> MakeKeys()
{
    std::vector<TPitchKey> Keys;
    static const char* const Shirts[] = {"Choose shirt 2", "Choose shirt 3", "Choose shirt 4", "Choose shirt 5",
                                         "Choose shirt 6", "Choose shirt 7", "Choose shirt 8", "Choose shirt 9",
                                         "Choose shirt 10", "Choose shirt 11"};
    // Player P gets the last digit of shirt P+1: player 1 gets '2', player 9 gets '0' and player
    // 10 gets '1', which PlayerOfDigit reverses.
    for (int Player = 1; Player <= PlayerCount; ++Player)
        Keys.push_back({'0' + (Player + 1) % 10, 0, TPitchCommand::ChoosePlayer, Player, 0, 0, Shirts[Player - 1],
                        "Choose the player by shirt number (0 for 10, 1 for 11)"});
    Keys.push_back({pkSpace, 0, TPitchCommand::NextPlayer, 0, 0, 0, "Choose the next player",
                    "Choose the next or the previous player"});
    Keys.push_back({pkSpace, pmShift, TPitchCommand::PreviousPlayer, 0, 0, 0, "Choose the previous player",
                    "Choose the next or the previous player"});
    struct TWay {
        int Key;
        int DX, DY;
        const char* Move;
        const char* Further;
        const char* Zone;
    };
    static const TWay Ways[] = {
        {pkLeft, -1, 0, "Move the chosen player left", "Move the chosen player left further", "Choose the zone left"},
        {pkRight, 1, 0, "Move the chosen player right", "Move the chosen player right further", "Choose the zone right"},
        {pkUp, 0, -1, "Move the chosen player up", "Move the chosen player up further", "Choose the zone up"},
        {pkDown, 0, 1, "Move the chosen player down", "Move the chosen player down further", "Choose the zone down"}};
    for (const TWay& W : Ways)
        Keys.push_back({W.Key, 0, TPitchCommand::Move, 0, W.DX, W.DY, W.Move, "Move the chosen player by one pitch unit"});
    // Shift scales the unit step, so Shift+Left moves by (-16, 0).
    for (const TWay& W : Ways)
        Keys.push_back({W.Key, pmShift, TPitchCommand::Move, 0, W.DX * CoarseStep, W.DY * CoarseStep, W.Further,
                        "Move the chosen player by 16 pitch units"});
    // Ctrl passes the bare -1, 0 or 1 on as a column and row offset.
    for (const TWay& W : Ways)
        Keys.push_back({W.Key, pmCtrl, TPitchCommand::NeighbourZone, 0, W.DX, W.DY, W.Zone,
                        "Choose the neighbouring zone"});
    Keys.push_back({pkEscape, 0, TPitchCommand::LetGo, 0, 0, 0, "Let go", "Let go of what the tool holds"});
    return Keys;
}

} // namespace

const std::vector<TPitchKey>& PitchKeys()
{
    // Built on the first call and kept from then on, so the pointers FindPitchKey returns stay
    // valid.
    static const std::vector<TPitchKey> Keys = MakeKeys();
    return Keys;
}

// The modifiers are compared whole, so Alt+Left or Shift+1 finds no row.
const TPitchKey* FindPitchKey(int Key, unsigned Mods)
{
    for (const TPitchKey& K : PitchKeys())
        if (K.Key == Key && K.Mods == Mods)
            return &K;
    return nullptr;
}

int PlayerOfDigit(int Digit)
{
    // Digit 2 gives 1 and 9 gives 8; 0 gives 9 and 1 gives 10.
    return Digit >= 2 ? Digit - 1 : Digit == 0 ? 9 : 10;
}

int NextPlayer(int Chosen, bool Back)
{
    if (Chosen < 1 || Chosen > PlayerCount)
        return Back ? PlayerCount : 1;
    // Forwards, 10 % 10 + 1 wraps to 1; backwards, 1 wraps to 10.
    return Back ? (Chosen <= 1 ? PlayerCount : Chosen - 1) : Chosen % PlayerCount + 1;
}

bool RunPitchKey(TEditSession& S, TKeyTarget Target, int Key, unsigned Mods)
{
    const TPitchKey* K = FindPitchKey(Key, Mods);
    if (!K)
        return false;
    // Only Esc and the moves depend on the target; choosing a player or a zone acts the same under
    // either tool.
    const bool Selecting = Target == TKeyTarget::Selection;
    switch (K->Command) {
    case TPitchCommand::ChoosePlayer: S.ChoosePlayer(K->Player); return true;
    case TPitchCommand::NextPlayer: S.ChoosePlayer(NextPlayer(S.ChosenPlayer(), false)); return true;
    case TPitchCommand::PreviousPlayer: S.ChoosePlayer(NextPlayer(S.ChosenPlayer(), true)); return true;
    case TPitchCommand::NeighbourZone: S.ChooseNeighbourZone(K->DX, K->DY); return true;
    case TPitchCommand::LetGo:
        if (Selecting) {
            if (S.Selection().empty())
                return false;
            S.SetSelection({});
            return true;
        }
        if (S.ChosenPlayer() == 0)
            return false;
        S.ChoosePlayer(0);
        return true;
    case TPitchCommand::Move:
        if (Selecting) {
            if (S.Selection().empty())
                return false;
            S.MoveSelection(K->DX, K->DY);
            return true;
        }
        if (S.ChosenPlayer() == 0)
            return false;
        S.Nudge(S.ChosenPlayer(), K->DX, K->DY);
        return true;
    }
    return false;
}
