// Animated promotion banners of the sibling titles: each a short looping scene on its own
// colours, drawn frame by frame.
#pragma once

#include <string>
#include <vector>

#include "GifWriter.h"

namespace artgen {

constexpr int kPromoBannerWidth = 480;
constexpr int kPromoBannerHeight = 160;
constexpr int kPromoFrames = 12;

// The banners by file stem ("orbit_garden" -> orbit_garden.gif).
const std::vector<std::string>& promoBannerNames();
// The frames of one banner; empty for an unknown name.
std::vector<GifFrame> buildPromoBanner(const std::string& name);

}  // namespace artgen
