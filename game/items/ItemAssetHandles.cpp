#include "game/items/ItemAssetHandles.h"

#include <mutex>

namespace grelk {

namespace ItemAssetHandles_cpp {
// Items are made on the World's worker and on loading threads.
std::mutex g_Lock;
std::shared_ptr<const GameAssetHandles> g_Handles;
}  // namespace ItemAssetHandles_cpp

void setItemAssetHandles(std::shared_ptr<const GameAssetHandles> handles) {
  std::lock_guard<std::mutex> lock(ItemAssetHandles_cpp::g_Lock);
  ItemAssetHandles_cpp::g_Handles = std::move(handles);
}

std::shared_ptr<const GameAssetHandles> itemAssetHandles() {
  std::lock_guard<std::mutex> lock(ItemAssetHandles_cpp::g_Lock);
  return ItemAssetHandles_cpp::g_Handles;
}

}  // namespace grelk
