#pragma once
// The ids of the game's two-language text table (TextTable.h). Every text a
// player reads in a menu, a window, a hint or an item tooltip is named by
// one of these; the items name theirs by number range (names 38 to 69,
// descriptions 70 to 101, group names 102 to 107, in item-type order).
#include <cstdint>

namespace grelk {

enum Texts : std::int32_t {
  TEXT_EMPTY = 0,  // the empty text and the fallback
  TEXT_CONTINUE = 1,
  TEXT_NEW_GAME = 2,
  TEXT_MULTIPLAYER = 3,
  TEXT_OPTIONS = 4,
  TEXT_LOG_MESSAGES = 5,
  TEXT_LOAD = 6,
  TEXT_EXIT = 7,
  TEXT_FEEDBACK_LABEL = 8,
  TEXT_SEND_FEEDBACK = 9,
  TEXT_BACK = 10,
  TEXT_SEND_STATISTICS = 11,
  TEXT_MAIN_MENU = 12,
  TEXT_RESPAWN = 13,
  TEXT_XP = 14,
  TEXT_TAKE_ALL = 15,
  TEXT_STORE_ALL = 16,
  TEXT_CLOSE = 17,
  TEXT_PLAYER_MENU_HEADING = 18,
  TEXT_THEIRS_MENU_HEADING = 19,
  TEXT_BUDDIES = 20,
  TEXT_ENERGY = 21,
  TEXT_HEALTH = 22,
  TEXT_STRENGTH = 23,
  TEXT_MAX_SPEED = 24,
  TEXT_CRAFTING_TITLE = 25,
  TEXT_HINT_CRAFTING = 26,
  TEXT_HINT_FLY = 27,
  TEXT_HINT_PLANT_TREES = 28,
  TEXT_HINT_EXPERIENCE_MENU = 29,
  TEXT_HINT_FULL_INVENTORY = 30,
  TEXT_HINT_ENERGY = 31,
  TEXT_HINT_OPEN_INVENTORY = 32,
  TEXT_HINT_START = 33,
  TEXT_YOU_DIED = 34,
  TEXT_CRAFTED_WITH = 35,
  TEXT_INGREDIENT_IN = 36,
  TEXT_NEW_GAME_STORY = 37,
  TEXT_FIRST_ITEM_NAME = 38,  // Banana; one name per item type up to 69
  TEXT_LAST_ITEM_NAME = 69,   // Fire bomb
  TEXT_FIRST_ITEM_DESCRIPTION = 70,
  TEXT_DIRT_BOMB_DESCRIPTION = 73,
  TEXT_FIRE_BOMB_DESCRIPTION = 101,
  TEXT_LAST_ITEM_DESCRIPTION = 101,
  TEXT_FIRST_GROUP_NAME = 102,  // Metal, Food, Wood, Bad food, Weapon, Factory
  TEXT_LAST_GROUP_NAME = 107,
  // The game's own texts, after the table it was given.
  TEXT_FEEDBACK_NO_ADDRESS = 108,
  TEXT_FEEDBACK_NOT_SENT = 109,
  TEXT_JOIN_GAME = 110,
  TEXT_HOST_GAME = 111,
  TEXT_OPEN_TO_LAN = 112,
  TEXT_INVENTORY_TITLE = 113,
  TEXT_LAST_PLAYED = 114,
  TEXT_NEVER_PLAYED = 115,
  TEXT_NAME_EMPTY = 116,
  TEXT_NAME_TOO_LONG = 117,
  TEXT_NAME_DOTS = 118,
  TEXT_NAME_LEADING_DOT = 119,
  TEXT_NAME_SLASH = 120,
  TEXT_NAME_BACKSLASH = 121,
  TEXT_NAME_CONTROL = 122,
  TEXT_LAN_OPEN_ON_PORT = 123,  // followed by the port
  TEXT_LAN_PORT_TAKEN = 124,    // followed by the port
  TEXT_LAN_UNAVAILABLE = 125,
  TEXT_KEY_ACTION = 126,   // the key table's column heads
  TEXT_KEY_BINDING = 127,
  TEXT_BIRDS = 128,        // window 1's frame, text and button
  TEXT_COLUMN_CONTROL = 129,
  TEXT_ADD = 130,
  TEXT_XP_GAINED = 131,    // after the points of a gain ("+ 12 XP")
  TEXT_LAN_GAME_HEARD = 132,   // followed by the address
  TEXT_LAN_NO_GAME_HEARD = 133,
  TEXT_LAN_JOINING = 134,      // followed by the address
  TEXT_LAN_JOINED = 135,       // followed by the address
  TEXT_LAN_JOIN_FAILED = 136,  // followed by the address
  TEXT_LAN_GAME_ENDED = 137,   // followed by the address
};

// How many ids there are (0 to 137).
constexpr std::int32_t kTextCount = 138;

}  // namespace grelk
