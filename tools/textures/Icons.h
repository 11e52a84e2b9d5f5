#pragma once
// The item icons shown by the inventory, crafting and explore windows: one
// glossy tile background shared by all, with the item drawn on it.

#include <functional>
#include <map>
#include <string>

#include "tools/common/Image.h"

namespace tools::icons {

constexpr int kIconSize = 128;

// Icon painters keyed by icon file name (the widget toolkit's image name).
std::map<std::string, std::function<Image()>> iconRecipes();

}  // namespace tools::icons
