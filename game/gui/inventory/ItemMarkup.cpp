/*
 * Turns item types, recipe costs and inventory slots into toolkit markup, with InventoryFactory
 * supplying picture files and name texts. The markup for pictures is made in ingredientMarkup,
 * which registers the image before it returns the text that names it.
 */
#include "game/gui/inventory/ItemMarkup.h"

#include <CEGUI/Exceptions.h>

#include <cstdio>

#include "framework/platform/Logging.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/TextTable.h"
#include "game/items/InventoryFactory.h"

namespace grelk::gui {

CEGUI::String toolkitString(const std::string& utf8) {
  // The cast picks the constructor that decodes UTF-8; plain char bytes would each become a
  // character.
  return CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(utf8.c_str()));
}

void ensureItemImage(GuiWindow& window, const std::string& file) {
  try {
    window.ensureImage(file);
  } catch (const CEGUI::Exception& e) {
    GRELK_WARN("The item picture \"" << file << "\" could not be loaded: " << e.getMessage().c_str());
  }
}

CEGUI::String ingredientMarkup(GuiWindow& window, const CostEntry& entry, bool withCount) {
  ensureItemImage(window, InventoryFactory::getIngredientImage(entry));
  return toolkitString(InventoryFactory::formatIngredientMarkup(entry, withCount));
}

CEGUI::String itemPictureMarkup(GuiWindow& window, std::int64_t type) {
  CostEntry entry;
  entry.itemType = static_cast<std::int32_t>(type);
  entry.itemCount = 1;
  return ingredientMarkup(window, entry, false);
}

CEGUI::String slotLineText(GuiWindow& window, const InventoryDataSlot& slot) {
  char counts[64];
  // Two ten-digit counts need 48 bytes with the terminator, so the buffer holds them.
  std::snprintf(counts, sizeof counts, "[vert-alignment='centre']%u/%u ", slot.getCount(), slot.getMaxCount());
  // An empty slot still gets a line, with NO_ITEM's picture and name.
  const std::int64_t type = slot.getItem() ? slot.getItem()->getItemType() : NO_ITEM;
  CEGUI::String text(counts);
  text += itemPictureMarkup(window, type);
  text += "[vert-alignment='centre'] ";
  text += getText(InventoryFactory::getNameText(type));
  return text;
}

}  // namespace grelk::gui
