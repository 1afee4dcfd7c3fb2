// The animation of play (tactics/Animation) painted picture by picture by
// the pitch view's painter into a looping GIF: what the tool's `animate` and
// the workbench's Animated GIF write.
#pragma once

#include "tactics/Animation.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The GIF's bytes: Pictures (AnimationPictures of the same tactics and
// choices) each painted at the choices' scale with its delay. Progress, when
// given, hears the number of pictures done after each.
std::string PaintAnimatedGif(const tTactics& Tactics, const TAnimationChoices& Choices,
                             const std::vector<TAnimationPicture>& Pictures,
                             const std::function<void(size_t Done)>& Progress = nullptr);
