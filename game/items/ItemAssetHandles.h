#pragma once
// The engine handles (models, materials) that item entities draw with. The
// game's composition root hands in its World's handles once that World's
// Graphics is up and takes them back when the World ends; with none handed
// in, an item loads its model from its mesh file and keeps its own look.
#include <memory>

namespace grelk {

struct GameAssetHandles;

void setItemAssetHandles(std::shared_ptr<const GameAssetHandles> handles);
std::shared_ptr<const GameAssetHandles> itemAssetHandles();

}  // namespace grelk
