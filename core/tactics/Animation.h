// An animation of play: the ball played along zones of one state and the
// team following it (TBallPlay), stepped at a number of pictures a second and
// cut into the pictures a GIF holds, each with its delay in hundredths of a
// second. The tool's `animate`, the workbench's and the page's Animated GIF
// take their pictures and delays from here, so they show the same play.
//
// A picture the same as the one before only lengthens that one's delay. Two
// moments are the same picture when they show the same zone, the players'
// discs on the same pixels of the designed view (positions rounded to whole
// pitch units, as a frame holds them, then mapped onto the view) and the ball
// (when shown) at the same place.
#pragma once

#include "platform/Errors.h"
#include "tactics/Common.h"
#include "tactics/Glide.h"

#include <string>
#include <vector>

// The limits of the choices.
constexpr int AnimationMaxScale = 16;
constexpr int AnimationMinSpeed = 10;
constexpr int AnimationMaxSpeed = 10000;
constexpr size_t AnimationMaxPathZones = 100;
constexpr double AnimationMaxHoldSeconds = 60;
// Longer animations are refused before anything is drawn.
constexpr double AnimationMaxSeconds = 600;
// Pictures a second: a GIF's delays are hundredths of a second, so rates that
// divide 100.
constexpr int AnimationRates[] = {10, 20, 25, 50};

struct TAnimationChoices {
    int State = 0;
    // Zones of the state, 1 to AnimationMaxPathZones of them.
    std::vector<int> Path;
    int Fps = 25;
    double Speed = DefaultGlideSpeed; // pitch units a second
    double Hold = 0.5;                // seconds on each zone of the path
    int Scale = 1;                    // the picture is the designed view times this
    bool Ball = true;                 // the ball is drawn
};

// The choices with every zone of the state in order as the path, the rest as
// defaults.
TAnimationChoices DefaultAnimationChoices(int State);

// Whether Fps is one of AnimationRates.
bool IsAnimationRate(long long Fps);

// A path written as zones separated by commas ("1,5,9") for State. Subject
// names the choice in the message of ERangeError: "--path: '13' is not a zone
// of "No Possession" (1 to 12)", "--path may name at most 100 zones".
std::vector<int> ParseAnimationPath(const std::string& Text, int State, const std::string& Subject);

// Seconds written as a plain decimal number ("0.5", "2") from 0 to
// AnimationMaxHoldSeconds; otherwise ERangeError "<Subject> must be a number
// of seconds from 0 to 60".
double ParseAnimationSeconds(const std::string& Text, const std::string& Subject);

// The path written back as ParseAnimationPath reads it.
std::string AnimationPathText(const std::vector<int>& Path);

// ERangeError "Range check error" unless every choice is within its limits.
void CheckAnimationChoices(const TAnimationChoices& Choices);

// The animation would last over AnimationMaxSeconds: what() says so
// ("the animation would last over 600 seconds"); each face adds its advice.
class EAnimationTooLong : public ERangeError {
public:
    EAnimationTooLong();
};

// What the windows and the page say then: "The animation would last over
// 600 seconds; give a higher speed, a shorter hold or fewer zones."
std::string AnimationTooLongMessage();

// One picture: the zone under the ball (its frame's zone highlighted), where
// the players stand (before rounding), the ball, and how long it is shown.
struct TAnimationPicture {
    int Zone = 1;
    TTeamPositions Players{};
    TPointF Ball{};
    int DelayCs = 0;
};

// The pictures of the play in order; their delays add up to the play's length
// in steps of 100 / Fps hundredths. Checks the choices first.
std::vector<TAnimationPicture> AnimationPictures(const tTactics& Tactics, const TAnimationChoices& Choices);
