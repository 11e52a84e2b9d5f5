#pragma once
// The toolkit markup the inventory windows show for items: an item's picture
// (registered as an image first, so the text can name it), and the explore
// window's line for a slot. GUI worker only.
#include <CEGUI/String.h>

#include <string>

#include "game/items/Cost.h"
#include "game/items/InventoryDataSlot.h"

namespace grelk::gui {

class GuiWindow;

// Registers the file as an image; a file the toolkit cannot load is logged
// and the text shows no picture for it instead of failing.
void ensureItemImage(GuiWindow& window, const std::string& file);

// The ingredient's picture (and count) as markup, its image registered.
CEGUI::String ingredientMarkup(GuiWindow& window, const CostEntry& entry, bool withCount);

// The markup of one item of the type, without a count.
CEGUI::String itemPictureMarkup(GuiWindow& window, std::int64_t type);

// "count/max ", the item's picture and its name in the current language.
CEGUI::String slotLineText(GuiWindow& window, const InventoryDataSlot& slot);

// UTF-8 bytes as the toolkit's string.
CEGUI::String toolkitString(const std::string& utf8);

}  // namespace grelk::gui
