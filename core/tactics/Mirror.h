// Mirror images of tactics, left to right, and the copy of one frame over a
// whole state. Pure functions of a tactics set: the editor, the command-line
// tool and the tests call the same code.
//
// Mirroring turns X into PitchBounds.Left + PitchBounds.Right - X, that is
// 912 - X, and keeps Y. On the pitch (X 0..912) that always fits. A position
// far off the pitch may not: X from -32768 to -31856 would become 32913 to
// 33680, beyond a 16-bit word. Such a position is refused, not saturated:
// the call raises ERangeError naming the frame, the shirt number and the X,
// and changes nothing. Saturating would store a position that mirroring back
// does not return, so a mirror done twice would silently move a player;
// refusing keeps every mirror that succeeds exact and its own inverse, and a
// file holding such a position (which no drag can make) is left as it was.
#pragma once

#include "tactics/Common.h"
#include "tactics/GameStates.h"
#include "tactics/Pairs.h"

// 912: the X that mirrors onto 0.
constexpr int32_t MirrorAxisSum = PitchBounds.Left + PitchBounds.Right;

// Whether X has a mirror image within a 16-bit word.
bool CanMirrorX(int32_t X);

// The mirror image of one position; ERangeError when its X has none.
tPitchPoint MirrorPoint(tPitchPoint P);

// The zone of a layout that lies in the mirrored column and the same row of
// the zone grid (GameStates.h):
// twelve zones swap their left and right columns (1 <-> 9, 4 <-> 12, the
// middle column stays), halves swap (1 <-> 2), one zone stays. Zones outside
// 1..the layout's count raise ERangeError.
int MirrorZone(tZoneLayout Layout, int Zone);

// The mirror that knows the players' roles. Seen from the other touchline a
// left back is where the right back was: each shirt takes the mirror image of
// his partner's position, and "Player N has Possession" shows what "Player
// M has Possession" showed for N's partner M. With everyone his own partner
// (TPairs()) these are the plain mirrors below, exactly. Each is its own
// inverse, and a refusal (a position without a mirror image, in the frames
// the mirror reads) changes nothing.

// The frame (1..152) in place: shirt P gets the mirror image of his partner.
void MirrorFrame(tTactics& Tactics, int Frame, const TPairs& Pairs);
void MirrorFrame(tTactics& Tactics, int StateIndex, int Zone, const TPairs& Pairs);

// The state whose frames show the mirror image of a state's situation: for
// "Player N has Possession" that of N's partner, for every other state the
// state itself.
int MirroredState(int StateIndex, const TPairs& Pairs);

// Writes the mirror image of a state into MirroredState(StateIndex): each
// zone's frame gets the mirror image, partners exchanged, of the frame of
// MirrorZone(zone) as it was before. Returns the state written; the state
// read keeps its frames when that is another one.
int MirrorState(tTactics& Tactics, int StateIndex, const TPairs& Pairs);

// Mirrors every state so, exchanging the possession states of partners.
void MirrorTactics(tTactics& Tactics, const TPairs& Pairs);

// Where the mirror image of one position goes: the frame of the mirrored
// zone in the mirrored state, and the partner. Symmetric editing writes
// there; a place that is its own image (a self-paired shirt in a frame that
// mirrors onto itself) gets no second write.
struct TFramePlayer {
    int Frame;
    int Player;
};
inline bool operator==(TFramePlayer A, TFramePlayer B) { return A.Frame == B.Frame && A.Player == B.Player; }
TFramePlayer MirrorPlace(int Frame, int Player, const TPairs& Pairs);

// The mirrors that know no roles: every shirt keeps his own mirror image.

// Mirrors the ten positions of one frame (1..152) in place.
void MirrorFrame(tTactics& Tactics, int Frame);

// Mirrors a whole game state (0..17) in place: the frame of each zone becomes
// the mirror image of the frame of MirrorZone(zone), as it was before.
void MirrorState(tTactics& Tactics, int StateIndex);

// Mirrors every state: the whole set, as seen from the other touchline.
void MirrorTactics(tTactics& Tactics);

// Copies frame FrameOf(StateIndex, Zone) over every other frame of the state.
void CopyFrameToState(tTactics& Tactics, int StateIndex, int Zone);
