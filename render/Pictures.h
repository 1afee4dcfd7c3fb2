// The pictures of a tactics set that the tool writes and the workbench
// exports: one frame as the editor's view shows it, at a whole-number
// scale, and the sheet of every frame of the set under a label each. Both
// are painted by the pitch painter, so that they show exactly what the
// editor's view shows.
#pragma once

#include "scene/SheetScene.h"
#include "tactics/Common.h"

#include <QImage>

#include <string>
#include <vector>

// The largest scale of a frame's picture.
constexpr int MaxPictureScale = 16;

// The frame of State's Zone, PitchViewWidth x PitchViewHeight times Scale
// (1 to MaxPictureScale). Raises std::bad_alloc when the picture cannot be
// made.
QImage FramePicture(const tTactics& Set, int State, int Zone, int Scale);

// Every frame of the set on one picture, each under its state, zone and
// frame number, laid out by SheetLayout.
QImage SheetPicture(const tTactics& Set);

// The picture encoded in Format ("png", as Qt names its image formats).
// Raises Exception when Qt cannot encode it.
std::string PictureBytes(const QImage& Image, const std::string& Format);
