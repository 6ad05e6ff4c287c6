// Writes animated GIFs with giflib: each frame is quantised to its own 256-colour table
// (median cut), the animation loops forever.
#pragma once

#include <string>
#include <vector>

#include "Image.h"

namespace artgen {

struct GifFrame {
    Image image;       // every frame has the size of the first
    int delayCs = 10;  // display time in hundredths of a second
};

// False (with the reason on stderr) when the frames are unusable or the file cannot be written.
bool saveAnimatedGif(const std::vector<GifFrame>& frames, const std::string& path);

}  // namespace artgen
