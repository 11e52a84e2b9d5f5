#pragma once
// Which kinds of entity a carrier may pick up, by the two scene types:
//   the buddy (9)          plain items (4), circuit boards (5), food (7),
//                          rotten food (8), fuel (10), saplings (11), the
//                          axe (16), the drill (17) and stones (27)
//   the walking robot (201) thrown bombs (102) only
//   any other carrier       nothing
#include <cstdint>

namespace grelk {

bool canCarrySceneType(std::uint32_t carrierSceneType, std::uint32_t otherSceneType);

}  // namespace grelk
