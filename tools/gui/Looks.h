#pragma once
// The "GlossySerpentFHD" widget skin: looks (Falagard XML) and the scheme
// that maps each "GlossySerpentFHD/..." widget type to a toolkit class, a
// window renderer and its look.

#include <string>
#include <vector>

namespace tools::gui {

// Every widget type of the skin (without the "GlossySerpentFHD/" prefix).
const std::vector<std::string>& skinWidgetTypes();

void writeSkinLooks();   // cegui/looknfeel/GlossySerpentFHD.looknfeel
void writeSkinScheme();  // cegui/schemes/GlossySerpentFHD.scheme

}  // namespace tools::gui
