#pragma once
// The items name their texts by the text table's ids (item names 38 to 69,
// descriptions 70 to 101, group names 102 to 107); the ids and the table
// belong to the GUI.
#include "game/gui/Texts.h"
