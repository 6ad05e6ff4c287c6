// The program's icon for the desktop's menus, in the usual hicolor sizes.
#pragma once

#include <vector>

#include "Image.h"

namespace artgen {

const std::vector<int>& appIconSizes();
Image buildAppIcon(int size);

}  // namespace artgen
