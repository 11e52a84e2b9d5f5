// Every icon and mesh the item registry names exists in the run folder, so no
// item shows a missing picture or model.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/assets/AssetNames.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemModels.h"
#include "tests/items/ItemsTestSupport.h"
#include "tests/support/RunFolder.h"

namespace item_asset_names_test {

using namespace grelk;

using ItemAssets = itemstest::RegisteredItems;

TEST_F(ItemAssets, EveryIconAndMeshTheRegistryNamesIsInTheRunFolder) {
  // A default-built CostEntry gets its picture from getIngredientImage, and neither loop below
  // asks for that one, so it goes in first.
  std::set<std::string> icons = {InventoryFactory::getIngredientImage(CostEntry{})};
  // Types without a picture are skipped, because joining an empty name to imagesets gives the
  // folder itself, which is not a regular file.
  for (std::int64_t type = 0; type < kItemRegistrySize; ++type)
    if (!InventoryFactory::getImageFile(type).empty()) icons.insert(InventoryFactory::getImageFile(type));
  // Group 0 has an empty image name, so the loop starts at 1.
  for (std::int64_t group = 1; group < kGroupTableSize; ++group) icons.insert(InventoryFactory::getGroupInfo(group).imageFile);
  ASSERT_GE(icons.size(), 30u);
  const std::filesystem::path imagesets = testsupport::runFolder() / (assets::guiFolder + "imagesets");
  for (const std::string& icon : icons) EXPECT_TRUE(std::filesystem::is_regular_file(imagesets / icon)) << icon;

  const auto meshes = allItemMeshFiles();
  ASSERT_FALSE(meshes.empty());
  for (const std::string& mesh : meshes)
    EXPECT_TRUE(std::filesystem::is_regular_file(testsupport::runFolder() / mesh)) << mesh;
  // The mesh set cannot show which type lacks a mesh, so each item type is asked on its own.
  for (std::int64_t type = ITEM_BANANA; type <= kLastItemType; ++type)
    EXPECT_FALSE(itemMeshFile(type).empty()) << "item type " << type << " has a mesh";
}

}  // namespace item_asset_names_test
