// Makes the widget toolkit's data folders under "cegui/": the
// "GlossySerpentFHD" skin (atlas, cursors, looks, scheme), the game's window
// layouts and inventory looks (kept as text under tools/gui/data/), and
// copies of the toolkit's own packaged schemes, looks, images and fonts that
// the game loads beside its skin.
// Run by the build: tarvok_make_gui RUN_FOLDER GUI_DATA_DIR TOOLKIT_DATA_DIR FONT_FILE

#include <filesystem>
#include <iostream>

#include "game/assets/AssetNames.h"
#include "tools/common/Files.h"
#include "tools/gui/Atlas.h"
#include "tools/gui/Looks.h"

namespace fs = std::filesystem;

namespace {

void copy(const fs::path& from, const std::string& relative) {
  // copy_file follows symbolic links: the packaged font is a link.
  fs::copy_file(fs::canonical(from), tools::outputPath(relative), fs::copy_options::overwrite_existing);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: tarvok_make_gui RUN_FOLDER GUI_DATA_DIR TOOLKIT_DATA_DIR FONT_FILE\n";
    return 2;
  }
  tools::setOutputRoot(argv[1]);
  const fs::path ours(argv[2]), toolkit(argv[3]), font(argv[4]);
  const std::string root = grelk::assets::guiFolder;
  try {
    tools::gui::writeSkinImagesets();
    tools::gui::writeSkinLooks();
    tools::gui::writeSkinScheme();
    for (const std::string& layout : grelk::assets::layoutFiles())
      copy(ours / "layouts" / layout, root + "layouts/" + layout);
    copy(ours / "looknfeel" / grelk::assets::guiInventoryLookFile, root + "looknfeel/" + grelk::assets::guiInventoryLookFile);
    // The toolkit's packaged skins the game loads as they are.
    for (const char* f : {"schemes/TaharezLook.scheme", "schemes/VanillaSkin.scheme", "imagesets/TaharezLook.imageset",
                          "imagesets/TaharezLook.png", "imagesets/Vanilla.imageset", "imagesets/vanilla.png",
                          "looknfeel/TaharezLook.looknfeel", "looknfeel/Vanilla.looknfeel", "fonts/DejaVuSans-10.font",
                          "fonts/DejaVuSans-12.font"})
      copy(toolkit / f, root + f);
    copy(font, root + "fonts/" + grelk::assets::guiFontFile);
    tools::outputPath(root + "lua_scripts/.keep");  // makes the (empty) scripts folder
    std::cout << "widget skin: " << tools::gui::skinWidgetTypes().size() << " widget types, "
              << grelk::assets::layoutFiles().size() << " layouts written\n";
  } catch (const std::exception& e) {
    std::cerr << "widget skin generator failed: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
