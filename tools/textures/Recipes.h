#pragma once
// The texture recipes, keyed by asset file name. Each recipe paints one
// picture; the generator writes it in the format its name asks for.

#include <functional>
#include <map>
#include <string>

#include "tools/common/Image.h"

namespace tools::tex {

using Recipe = std::function<Image()>;
using RecipeMap = std::map<std::string, Recipe>;

void addNatureRecipes(RecipeMap& map);   // ground, rock, wood, plants
void addBuiltRecipes(RecipeMap& map);    // metal, bricks, boards, crate, house
void addEffectRecipes(RecipeMap& map);   // fire, magic, portals, sprite sheets

// Opaque versions a few recipes share with the item icons.
Image woodGrain(int size, uint32_t seed, Rgba light, Rgba dark);

}  // namespace tools::tex
