// The widget-making operations and property setters of GuiWindow: every
// menu makes its widgets here, so that all of them share the game's skin
// and text formatting. GUI worker only.
#include <CEGUI/CEGUI.h>

#include "game/assets/AssetNames.h"
#include "game/gui/GuiWindow.h"

namespace grelk::gui {

namespace {

const CEGUI::String kNoName("");

// The setters below go through here, so a null widget is skipped silently; the create functions
// set properties directly on the widget they have just made.
void setProperty(CEGUI::Window* widget, const char* name, const char* value) {
  if (widget) widget->setProperty(name, value);
}

}  // namespace

// The suffix is appended as it stands, so it must bring its own slash. The widget comes back
// without a parent and stays unseen until the caller adds it to one.
CEGUI::Window* GuiWindow::createSkinned(const std::string& suffix) {
  return m_WindowManager->createWindow(assets::guiSkin + suffix, kNoName);
}

CEGUI::Window* GuiWindow::createDefaultWindow() { return m_WindowManager->createWindow("DefaultWindow", kNoName); }
CEGUI::Window* GuiWindow::createButton() { return createSkinned("/Button"); }

CEGUI::Window* GuiWindow::createStaticText(bool skinned) {
  CEGUI::Window* text =
      skinned ? createSkinned("/StaticText") : m_WindowManager->createWindow("Vanilla/StaticText", kNoName);
  // Applies to both variants. setVertCentred writes the same property, so it has to be called
  // after creation to take effect.
  text->setProperty("VertFormatting", "TopAligned");
  return text;
}

CEGUI::Window* GuiWindow::createStaticImage() { return createSkinned("/StaticImage"); }

CEGUI::Window* GuiWindow::createImage(const std::string& file) {
  // Must come first: the Image property is looked up by name in the image manager, and an
  // undefined name fails.
  ensureImage(file);
  CEGUI::Window* image = createStaticImage();
  image->setProperty("Image", file);
  return image;
}

CEGUI::Window* GuiWindow::createEditbox() { return createSkinned("/Editbox"); }
CEGUI::Window* GuiWindow::createMultiLineEditbox() { return createSkinned("/MultiLineEditbox"); }
CEGUI::Window* GuiWindow::createListbox() { return createSkinned("/Listbox"); }
CEGUI::Window* GuiWindow::createCombobox() { return createSkinned("/Combobox"); }
CEGUI::Window* GuiWindow::createFrameWindow() { return createSkinned("/FrameWindow"); }
CEGUI::Window* GuiWindow::createProgressBar() { return createSkinned("/ProgressBar"); }
CEGUI::Window* GuiWindow::createSimplePanel() { return createSkinned("/SimplePanel"); }
CEGUI::Window* GuiWindow::createSerpentPanel() { return createSkinned("/SerpentPanel"); }

CEGUI::Window* GuiWindow::loadLayout(const std::string& file) {
  CEGUI::Window* layout = m_WindowManager->loadLayoutFromFile(file);
  // Without a root window the layout is still returned, but attached nowhere.
  if (layout && m_RootWindow) m_RootWindow->addChild(layout);
  return layout;
}

const CEGUI::Image* GuiWindow::getImage(const std::string& name) {
  // The image manager keeps ownership, so callers must not delete the result. An undefined name
  // throws instead of giving null.
  return &CEGUI::ImageManager::getSingleton().get(name);
}

const CEGUI::Image* GuiWindow::getSelectionBrush() { return getImage(assets::guiSelectionBrush); }

void GuiWindow::ensureImage(const std::string& file) {
  CEGUI::ImageManager& images = CEGUI::ImageManager::getSingleton();
  // The file name doubles as the image name. The check lets many widgets share one icon, since
  // adding a name twice throws.
  if (!images.isDefined(file)) images.addFromImageFile(file, file);
}

void GuiWindow::setNoBackground(CEGUI::Window* widget) { setProperty(widget, "BackgroundEnabled", "False"); }
void GuiWindow::setNoFrame(CEGUI::Window* widget) { setProperty(widget, "FrameEnabled", "False"); }
void GuiWindow::setHorzCentred(CEGUI::Window* widget) { setProperty(widget, "HorzFormatting", "CentreAligned"); }
void GuiWindow::setVertCentred(CEGUI::Window* widget) { setProperty(widget, "VertFormatting", "CentreAligned"); }

void GuiWindow::setCentred(CEGUI::Window* widget) {
  setHorzCentred(widget);
  setVertCentred(widget);
}

// Wrapping and centring share HorzFormatting, so the last call wins: setCentred after this would
// turn wrapping off, while setVertCentred leaves it alone.
void GuiWindow::setWordWrapLeft(CEGUI::Window* widget) {
  setProperty(widget, "HorzFormatting", "WordWrapLeftAligned");
}

void GuiWindow::setWordWrapCentred(CEGUI::Window* widget) {
  setProperty(widget, "HorzFormatting", "WordWrapCentreAligned");
}

}  // namespace grelk::gui
