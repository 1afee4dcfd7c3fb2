/*
 * Makes, reads and checks the choices of an animation and steps a TBallPlay into GIF pictures.
 * AnimationPictures advances the play by one picture's time per step, keys each moment by zone,
 * rounded disc centres and the ball in fine grains, and merges a key equal to the last one into
 * that picture's delay. A play still running past AnimationMaxSeconds raises EAnimationTooLong.
 * The parsers raise ERangeError naming the subject; CheckAnimationChoices and unknown states raise
 * a bare range message.
 */
#include "Animation.h"

#include "tactics/GameStates.h"
#include "tactics/ZoneGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A whole number of digits alone, as a zone is written.
bool ParseZone(const std::string& Text, int Zones, int& Zone)
{
    // A leading sign is skipped for the digit check but left for strtoll: "-3" then fails the
    // range and "+5" gives 5. At most 18 digits keep strtoll from overflowing; an empty text or a
    // sign alone fails.
    size_t I = (!Text.empty() && (Text[0] == '-' || Text[0] == '+')) ? 1 : 0;
    if (I >= Text.size() || Text.size() - I > 18)
        return false;
    for (size_t J = I; J < Text.size(); ++J)
        if (Text[J] < '0' || Text[J] > '9')
            return false;
    const long long V = std::strtoll(Text.c_str(), nullptr, 10);
    // E.g. "0", or "13" with 12 zones, fails here.
    if (V < 1 || V > Zones)
        return false;
    Zone = static_cast<int>(V);
    return true;
}

// The ball's place counts to a thousandth of a pitch unit (about a four
// thousandth of a pixel of the designed view): a clock's rounding error is no
// move.
constexpr double BallGrain = 1024;

// What decides the picture of a moment: the zone on show, the discs' centres
// in pixels of the designed view, the ball.
struct TPictureKey {
    int Zone = 0;
    tPitchPoint Centres[PlayerCount] = {};
    bool Ball = false;
    long long BallX = 0, BallY = 0; // in BallGrain of a pitch unit

    // Ball places count only when the ball is shown, so two keys without a ball are equal whatever
    // their ball fields hold.
    bool operator==(const TPictureKey& O) const
    {
        if (Zone != O.Zone || Ball != O.Ball || (Ball && (BallX != O.BallX || BallY != O.BallY)))
            return false;
        for (int I = 0; I < PlayerCount; ++I)
            if (Centres[I].X != O.Centres[I].X || Centres[I].Y != O.Centres[I].Y)
                return false;
        return true;
    }
};

TPictureKey KeyOf(const TBallPlay& Play, bool Ball)
{
    // The designed view less its margin on every side, as the discs are drawn.
    static constexpr TRect View{DesignedViewMargin, DesignedViewMargin, DesignedViewWidth - DesignedViewMargin,
                                DesignedViewHeight - DesignedViewMargin};
    TPictureKey K;
    K.Zone = Play.Zone();
    // Rounded as a frame holds them, then onto the view as the discs are.
    tTactics Frame;
    const TTeamPositions P = Play.Players();
    // The positions go into frame 1 of a scratch tactics, rounded as a saved frame holds them;
    // MapPoint then raises ERangeError for a centre outside 16 bits.
    StorePositions(P, Frame, 1);
    for (int I = 0; I < PlayerCount; ++I)
        K.Centres[I] = MapPoint(Frame.At(I + 1, 1), PitchBounds, View);
    K.Ball = Ball;
    if (Ball) {
        // E.g. a ball at X = 10.2 gives llround(10444.8) = 10445 grains.
        K.BallX = std::llround(Play.Ball().X * BallGrain);
        K.BallY = std::llround(Play.Ball().Y * BallGrain);
    }
    return K;
}

} // namespace

EAnimationTooLong::EAnimationTooLong()
    : ERangeError("the animation would last over " + std::to_string(int(AnimationMaxSeconds)) + " seconds")
{
}

std::string AnimationTooLongMessage()
{
    // The text comes from the exception itself, so both carry the same limit; only its first
    // letter becomes a capital.
    std::string Text = EAnimationTooLong().what();
    Text[0] = 'T';
    return Text + "; give a higher speed, a shorter hold or fewer zones.";
}

TAnimationChoices DefaultAnimationChoices(int State)
{
    // An unknown state raises before GameStates is indexed.
    if (State < 0 || State >= GameStateCount)
        throw ERangeError("Range check error");
    TAnimationChoices C;
    C.State = State;
    for (int Z = 1; Z <= ZoneCountOf(GameStates[State].Layout); ++Z)
        C.Path.push_back(Z);
    return C;
}

bool IsAnimationRate(long long Fps)
{
    return std::find(std::begin(AnimationRates), std::end(AnimationRates), Fps) != std::end(AnimationRates);
}

std::vector<int> ParseAnimationPath(const std::string& Text, int State, const std::string& Subject)
{
    if (State < 0 || State >= GameStateCount)
        throw ERangeError("Range check error");
    const int Zones = ZoneCountOf(GameStates[State].Layout);
    std::vector<int> Path;
    size_t Start = 0;
    for (;;) {
        const size_t Comma = Text.find(',', Start);
        // Items run between commas; an empty text, a trailing comma or two commas in a row give an
        // empty item, which ParseZone rejects, e.g. "1,5," fails on ''.
        const std::string Item = Text.substr(Start, Comma == std::string::npos ? std::string::npos : Comma - Start);
        int Zone;
        if (!ParseZone(Item, Zones, Zone))
            throw ERangeError(Subject + ": '" + Item + "' is not a zone of \"" + GameStates[State].Name + "\" (1 to " +
                              std::to_string(Zones) + ")");
        Path.push_back(Zone);
        if (Comma == std::string::npos)
            break;
        Start = Comma + 1;
    }
    // Length is checked only once every item has parsed, so a bad zone is reported before a
    // too-long path.
    if (Path.size() > AnimationMaxPathZones)
        throw ERangeError(Subject + " may name at most " + std::to_string(AnimationMaxPathZones) + " zones");
    return Path;
}

double ParseAnimationSeconds(const std::string& Text, const std::string& Subject)
{
    const size_t Dot = Text.find('.');
    // Plain means at most 12 characters, only digits and at most one dot, and at least one digit:
    // "5", ".5" and "5." pass, "-1", "1e3" and "" do not. No sign can pass, so Value is never
    // below 0.
    const bool Plain = Text.size() <= 12 && Text.find_first_not_of("0123456789.") == std::string::npos &&
                       Text.find_first_of("0123456789") != std::string::npos &&
                       (Dot == std::string::npos || Text.find('.', Dot + 1) == std::string::npos);
    // The -1 for text that is not plain is never returned: the throw below takes it.
    const double Value = Plain ? std::strtod(Text.c_str(), nullptr) : -1;
    if (!Plain || Value > AnimationMaxHoldSeconds)
        throw ERangeError(Subject + " must be a number of seconds from 0 to " +
                          std::to_string(int(AnimationMaxHoldSeconds)));
    return Value;
}

std::string AnimationPathText(const std::vector<int>& Path)
{
    std::string Text;
    // E.g. {1, 5, 9} gives "1,5,9"; an empty path gives an empty text.
    for (int Z : Path)
        Text += (Text.empty() ? "" : ",") + std::to_string(Z);
    return Text;
}

void CheckAnimationChoices(const TAnimationChoices& C)
{
    // All limits are checked before State indexes GameStates below.
    const bool Ok = C.State >= 0 && C.State < GameStateCount && !C.Path.empty() &&
                    C.Path.size() <= AnimationMaxPathZones && IsAnimationRate(C.Fps) &&
                    C.Speed >= AnimationMinSpeed && C.Speed <= AnimationMaxSpeed && C.Hold >= 0 &&
                    C.Hold <= AnimationMaxHoldSeconds && C.Scale >= 1 && C.Scale <= AnimationMaxScale;
    if (!Ok)
        throw ERangeError("Range check error");
    const int Zones = ZoneCountOf(GameStates[C.State].Layout);
    for (int Z : C.Path)
        if (Z < 1 || Z > Zones)
            throw ERangeError("Range check error");
}

std::vector<TAnimationPicture> AnimationPictures(const tTactics& Tactics, const TAnimationChoices& C)
{
    CheckAnimationChoices(C);
    TBallPlay Play(Tactics, C.State, C.Path, C.Speed, C.Hold);
    // E.g. 600 seconds at 25 pictures a second allow 15000 steps.
    const size_t Limit = static_cast<size_t>(AnimationMaxSeconds * C.Fps);
    // Exact because each rate divides 100: 25 pictures a second give 4 hundredths each.
    const int StepCs = 100 / C.Fps;
    std::vector<TAnimationPicture> Pictures;
    TPictureKey Shown;
    size_t Steps = 0;
    do {
        const TPictureKey Key = KeyOf(Play, C.Ball);
        // A key equal to the last picture's adds one step to that picture's delay.
        if (!Pictures.empty() && Key == Shown) {
            Pictures.back().DelayCs += StepCs;
        } else {
            Pictures.push_back({Play.Zone(), Play.Players(), Play.Ball(), StepCs});
            Shown = Key;
        }
        ++Steps;
        Play.Advance(1.0 / C.Fps);
    } while (!Play.Finished() && Steps <= Limit);
    if (Steps > Limit)
        throw EAnimationTooLong();
    return Pictures;
}
