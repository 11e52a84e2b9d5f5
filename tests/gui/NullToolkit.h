#pragma once
// The widget toolkit without pixels, for tests of window logic: CEGUI's
// null renderer started once for the test program (later calls find it
// running), and the "Vanilla" widget types loaded from the build's run
// folder, wherever the test runs.
#include <CEGUI/CEGUI.h>
#include <CEGUI/RendererModules/Null/Renderer.h>

#include <string>

#include "game/assets/AssetNames.h"
#include "tests/support/RunFolder.h"

namespace guitest {

// The toolkit system, started on the calling thread the first time.
inline CEGUI::System& nullToolkit() {
  if (!CEGUI::System::getSingletonPtr()) CEGUI::NullRenderer::bootstrapSystem();
  return CEGUI::System::getSingleton();
}

// The toolkit with the "Vanilla/..." widget types.
inline CEGUI::System& nullToolkitWithVanilla() {
  CEGUI::System& system = nullToolkit();
  if (CEGUI::SchemeManager::getSingleton().isDefined("VanillaSkin")) return system;
  auto* provider = static_cast<CEGUI::DefaultResourceProvider*>(system.getResourceProvider());
  const std::string root = (testsupport::runFolder() / grelk::assets::guiFolder).string();
  provider->setResourceGroupDirectory("schemes", root + "schemes/");
  provider->setResourceGroupDirectory("imagesets", root + "imagesets/");
  provider->setResourceGroupDirectory("fonts", root + "fonts/");
  provider->setResourceGroupDirectory("looknfeels", root + "looknfeel/");
  CEGUI::ImageManager::setImagesetDefaultResourceGroup("imagesets");
  CEGUI::Font::setDefaultResourceGroup("fonts");
  CEGUI::Scheme::setDefaultResourceGroup("schemes");
  CEGUI::WidgetLookManager::setDefaultResourceGroup("looknfeels");
  CEGUI::SchemeManager::getSingleton().createFromFile(grelk::assets::guiVanillaScheme);
  return system;
}

}  // namespace guitest
