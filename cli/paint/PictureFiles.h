// Pictures the painting commands write: their format and their bytes.
#pragma once

#include "render/Pictures.h"

#include <string>

// The picture's format from the output's extension (what Qt can write here),
// PNG for standard output; EUsage for an extension Qt cannot write.
std::string PictureFormat(const std::string& Out);
