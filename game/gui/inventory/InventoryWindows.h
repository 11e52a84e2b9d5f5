#pragma once
// Puts the inventory windows into the GUI's start-up: the explore window
// (10) and the player inventory menu (13). The GUI cannot name them itself,
// since they read the items' inventories and recipes.
namespace grelk {

class GUI;

namespace gui {
void addInventoryWindows(GUI& gui);
}

}  // namespace grelk
