// The keys of the pitch, once for every face: a shirt's digit chooses the
// player, Space and Shift+Space the next and the previous one, the arrows
// move by one pitch unit, Shift+arrows by CoarseStep, Ctrl+arrows choose the
// neighbouring zone, Esc lets go. Key codes and modifiers are the core's own;
// each face translates its toolkit's keys into them and runs what a row says
// on the tool that is active.
#pragma once

#include <vector>

class TEditSession;

// One step of Shift+arrows, in pitch units.
constexpr int CoarseStep = 16;

// Key codes: the digits and Space as their characters, the others here.
enum : int {
    pkSpace = ' ',
    pkEscape = 0x1B,
    pkLeft = 0x100,
    pkRight,
    pkUp,
    pkDown,
};
// Modifiers, as bits (the browser's order: Shift 1, Ctrl 2, Alt 4, Meta 8).
enum : unsigned { pmShift = 1u, pmCtrl = 2u, pmAlt = 4u, pmMeta = 8u };

enum class TPitchCommand {
    ChoosePlayer,   // Player
    NextPlayer,     // Space
    PreviousPlayer, // Shift+Space
    LetGo,          // Esc: what the active tool holds is let go
    Move,           // DX, DY pitch units: the chosen player, or the selection
    NeighbourZone,  // DX columns, DY rows
};

struct TPitchKey {
    int Key;
    unsigned Mods;
    TPitchCommand Command;
    int Player; // ChoosePlayer: 1..10
    int DX;     // Move: pitch units; NeighbourZone: -1, 0 or 1
    int DY;
    const char* Name; // what the key does, as a face lists it one by one
    const char* Row;  // the row of the key list it shares with its kind
};

// Every key of the pitch, in the order a list shows them.
const std::vector<TPitchKey>& PitchKeys();
// The row for a key and its modifiers; null when the pitch has no such key.
const TPitchKey* FindPitchKey(int Key, unsigned Mods);

// The player a shirt's digit chooses: 2..9 by their digit, 10 by 0, 11 by 1.
int PlayerOfDigit(int Digit);
// The player after (or before) Chosen, round the team; from none, the first
// (or the last).
int NextPlayer(int Chosen, bool Back);

// What the keys act on.
enum class TKeyTarget {
    ChosenPlayer, // the editing tool: the player chosen from the keyboard
    Selection,    // the selecting tool: the selected players together
};

// Runs a key of the pitch on the session; false when the key is not one of
// the pitch's or has nothing to act on (no player chosen, nothing selected),
// so that the face may pass it on.
bool RunPitchKey(TEditSession& Session, TKeyTarget Target, int Key, unsigned Mods);
