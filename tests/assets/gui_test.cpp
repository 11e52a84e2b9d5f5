// The widget toolkit's data under "cegui/": with the toolkit's null renderer
// the three schemes, the default font and the cursor load the way the game
// sets them up, every "GlossySerpentFHD" widget type can be made and drawn,
// the five layouts hold the widgets the windows look up, and the item icons
// decode as toolkit images.

#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>
#include <CEGUI/RendererModules/Null/Renderer.h>

#include <memory>
#include <string>

#include "game/assets/AssetNames.h"
#include "tests/support/RunFolder.h"

namespace {

namespace a = grelk::assets;

// Brings up the widget toolkit once on its null renderer and lets each test make, draw or inspect
// widgets and images with the game's own data. The suite setup maps the data folders first, then
// loads schemes, font and cursor, and ends with an empty root window. Tests attach their widgets
// to that root, call draw() and destroy them again. The toolkit's singletons and the root live as
// long as the suite, so an image or look that one test registers is still there for the next.
class Toolkit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The toolkit reads its data by folder names relative to the run folder.
    inRunFolder = std::make_unique<testsupport::InRunFolder>();
    // This also creates the System with a DefaultResourceProvider, which is why the static_cast on
    // the next line holds.
    CEGUI::NullRenderer::bootstrapSystem();
    auto* rp = static_cast<CEGUI::DefaultResourceProvider*>(CEGUI::System::getSingleton().getResourceProvider());
    const std::string root = a::guiFolder;
    // The group names given here are the ones the default resource groups below refer to, so both
    // halves must agree. All of it has to stand before the first createFromFile, which finds its
    // file through these groups.
    rp->setResourceGroupDirectory("schemes", root + "schemes/");
    rp->setResourceGroupDirectory("imagesets", root + "imagesets/");
    rp->setResourceGroupDirectory("fonts", root + "fonts/");
    rp->setResourceGroupDirectory("layouts", root + "layouts/");
    rp->setResourceGroupDirectory("looknfeels", root + "looknfeel/");
    rp->setResourceGroupDirectory("lua_scripts", root + "lua_scripts/");
    CEGUI::ImageManager::setImagesetDefaultResourceGroup("imagesets");
    CEGUI::Font::setDefaultResourceGroup("fonts");
    CEGUI::Scheme::setDefaultResourceGroup("schemes");
    CEGUI::WidgetLookManager::setDefaultResourceGroup("looknfeels");
    CEGUI::WindowManager::setDefaultResourceGroup("layouts");
    // The schemes come before the cursor, because an image can only be set by name once it has
    // been defined.
    for (const std::string& scheme : {a::guiTaharezScheme, a::guiVanillaScheme, a::guiSkinScheme})
      CEGUI::SchemeManager::getSingleton().createFromFile(scheme);
    CEGUI::Font& font = CEGUI::FontManager::getSingleton().createFromFile(a::guiDefaultFont);
    context().setDefaultFont(&font);
    context().getMouseCursor().setDefaultImage(a::guiMouseArrow);
    root_ = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "TestRoot");
    context().setRootWindow(root_);
  }
  static void TearDownTestSuite() {
    // Windows go while the System still exists, and the run folder is released last.
    CEGUI::WindowManager::getSingleton().destroyAllWindows();
    CEGUI::NullRenderer::destroySystem();
    inRunFolder.reset();
  }
  static inline std::unique_ptr<testsupport::InRunFolder> inRunFolder;
  static CEGUI::GUIContext& context() { return CEGUI::System::getSingleton().getDefaultGUIContext(); }
  // Moves the toolkit's time on by a twentieth of a second and renders every context. Missing
  // imagery or a bad property shows up as an exception, so callers wrap this in EXPECT_NO_THROW.
  static void draw() {
    CEGUI::System::getSingleton().injectTimePulse(0.05f);
    CEGUI::System::getSingleton().renderAllGUIContexts();
  }
  static CEGUI::Window* root_;
};
CEGUI::Window* Toolkit::root_ = nullptr;

TEST_F(Toolkit, SkinImagesAndCursorExist) {
  auto& images = CEGUI::ImageManager::getSingleton();
  for (const std::string& name : {a::guiMouseArrow, a::guiSelectionBrush, std::string("TaharezLook/GenericBrush"),
                                  std::string("Vanilla-Images/GenericBrush")})
    EXPECT_TRUE(images.isDefined(name)) << name;
  EXPECT_EQ(context().getMouseCursor().getDefaultImage()->getName(), a::guiMouseArrow);
}

TEST_F(Toolkit, EverySkinWidgetTypeIsMadeAndDrawn) {
  const std::string types[] = {"Button",      "StaticText",   "StaticImage",  "Editbox",     "MultiLineEditbox",
                               "Listbox",     "Combobox",     "FrameWindow",  "ProgressBar", "SimplePanel",
                               "SerpentPanel", "Checkbox",    "MultiColumnList", "Label",    "Tooltip"};
  auto& wm = CEGUI::WindowManager::getSingleton();
  auto& images = CEGUI::ImageManager::getSingleton();
  // An image name can be registered only once, and another test of the suite may already have
  // added this icon.
  if (!images.isDefined(a::iconBanana)) images.addFromImageFile(a::iconBanana, a::iconBanana);
  for (const std::string& type : types) {
    SCOPED_TRACE(type);
    CEGUI::Window* w = nullptr;
    // An unknown type name throws here. The assertion ends the test then, since w would still be
    // null in the lines below.
    ASSERT_NO_THROW(w = wm.createWindow(a::guiSkin + "/" + type));
    // The edges are shares of the root: left 0.1 to right 0.6 and top 0.1 to bottom 0.5, so the
    // widget is half as wide and 0.4 as high as the root.
    w->setArea(CEGUI::URect(CEGUI::UDim(0.1f, 0), CEGUI::UDim(0.1f, 0), CEGUI::UDim(0.6f, 0), CEGUI::UDim(0.5f, 0)));
    // The text mixes plain letters, a colour change and an inline image; the image tag needs the
    // icon registered above.
    w->setText("Tarvok [colour='FFFF0000']red[image='" + a::iconBanana + "']");
    root_->addChild(w);
    EXPECT_NO_THROW(draw());
    // The second drawing goes through the look's disabled state.
    w->setEnabled(false);
    EXPECT_NO_THROW(draw());
    root_->destroyChild(w);
  }
}

TEST_F(Toolkit, ListsAndEditorsDrawWithContent) {
  auto& wm = CEGUI::WindowManager::getSingleton();
  auto* list = static_cast<CEGUI::Listbox*>(wm.createWindow(a::guiSkin + "/Listbox"));
  // Twenty items in 60 pixels would leave 3 pixels for each, so the content overflows and the list
  // has something to scroll.
  list->setSize(CEGUI::USize(CEGUI::UDim(0, 200), CEGUI::UDim(0, 60)));
  root_->addChild(list);
  for (int i = 0; i < 20; ++i) {
    // The list takes ownership of its items and deletes them with itself, so there is no delete
    // here. The same holds for the column and combo box items below.
    auto* item = new CEGUI::ListboxTextItem("World " + CEGUI::PropertyHelper<int>::toString(i));
    item->setSelectionBrushImage(a::guiSelectionBrush);
    list->addItem(item);
  }
  // Selects by index, here the fourth item, "World 3", so that the selection brush is drawn too.
  list->setItemSelectState(size_t(3), true);
  // The list's scrollbars are the skin's own widgets.
  EXPECT_EQ(list->getVertScrollbar()->getType(), a::guiSkin + "/VerticalScrollbar");
  list->setShowVertScrollbar(true);
  EXPECT_NO_THROW(draw());

  auto* columns = static_cast<CEGUI::MultiColumnList*>(wm.createWindow(a::guiSkin + "/MultiColumnList"));
  columns->setSize(CEGUI::USize(CEGUI::UDim(0, 300), CEGUI::UDim(0, 200)));
  root_->addChild(columns);
  columns->addColumn("Action", 0, CEGUI::UDim(0.49f, 0));
  columns->addColumn("Binding", 1, CEGUI::UDim(0.49f, 0));
  // The arguments are the column's id and the row's index, which addRow returns. The "Binding"
  // cell of that row stays empty, so a missing item is drawn as well.
  columns->setItem(new CEGUI::ListboxTextItem("asd"), 0, columns->addRow(0));
  EXPECT_NO_THROW(draw());

  auto* combo = static_cast<CEGUI::Combobox*>(wm.createWindow(a::guiSkin + "/Combobox"));
  combo->setSize(CEGUI::USize(CEGUI::UDim(0, 200), CEGUI::UDim(0, 120)));
  root_->addChild(combo);
  combo->addItem(new CEGUI::ListboxTextItem("English"));
  // Opens the drop-down part, so that its list is drawn and not just the closed box.
  combo->showDropList();
  EXPECT_NO_THROW(draw());

  auto* editor = static_cast<CEGUI::MultiLineEditbox*>(wm.createWindow(a::guiSkin + "/MultiLineEditbox"));
  editor->setSize(CEGUI::USize(CEGUI::UDim(0, 200), CEGUI::UDim(0, 60)));
  root_->addChild(editor);
  CEGUI::String text;
  // Thirty lines in a 60 pixel high editor force it to scroll.
  for (int i = 0; i < 30; ++i) text += "a hint line\n";
  editor->setText(text);
  EXPECT_NO_THROW(draw());
  // The four widgets stayed on the root together, so each later drawing repeated the earlier ones.
  // They must go before the next test uses the shared root.
  for (CEGUI::Window* w : {static_cast<CEGUI::Window*>(list), static_cast<CEGUI::Window*>(columns),
                           static_cast<CEGUI::Window*>(combo), static_cast<CEGUI::Window*>(editor)})
    root_->destroyChild(w);
}

TEST_F(Toolkit, ProgressBarTakesTheStatusPanelColours) {
  CEGUI::Window* bar = CEGUI::WindowManager::getSingleton().createWindow(a::guiSkin + "/ProgressBar");
  root_->addChild(bar);
  // Colours are written as alpha, red, green, blue: FF0101FF is opaque and almost pure blue. The
  // gradient names its four corners, and runs from transparent white on the left to that blue on
  // the right.
  const std::pair<const char*, const char*> colours[] = {
      {"GS_DarkerThemeColour", "FF000094"},
      {"GS_LighterThemeColour", "FF0101FF"},
      {"GS_MainThemeColour", "FFDF5FC5"},
      {"GS_ShineColour", "B0FFFFFF"},
      {"GS_MainThemeGradientLeftToRight", "tl:00FFFFFF tr:FF0101FF bl:00FFFFFF br:FF0101FF"}};
  for (const auto& [name, value] : colours) {
    ASSERT_TRUE(bar->isPropertyPresent(name)) << name;
    bar->setProperty(name, value);
  }
  // Reading the value back shows that the skin stored it in the same notation.
  EXPECT_EQ(bar->getProperty("GS_DarkerThemeColour"), "FF000094");
  static_cast<CEGUI::ProgressBar*>(bar)->setProgress(0.4f);
  EXPECT_NO_THROW(draw());
  root_->destroyChild(bar);
}

// Loads a layout under the root and returns it.
CEGUI::Window* loadLayout(const std::string& file) {
  // The window comes back without a parent. Each caller adds it to root_ to have it drawn, and
  // destroys it through root_ afterwards.
  return CEGUI::WindowManager::getSingleton().loadLayoutFromFile(file);
}

TEST_F(Toolkit, LayoutsHoldTheWidgetsTheWindowsLookUp) {
  {
    CEGUI::Window* w = loadLayout(a::layoutOptionsMenu);
    // getChild throws when the name is absent, and the cast gives null when the widget is of
    // another class, so name and class are both checked.
    EXPECT_NE(dynamic_cast<CEGUI::ToggleButton*>(w->getChild("SendStatsToggle")), nullptr);
    EXPECT_NE(dynamic_cast<CEGUI::MultiColumnList*>(w->getChild("KeyBindings")), nullptr);
    EXPECT_NE(dynamic_cast<CEGUI::PushButton*>(w->getChild("Back")), nullptr);
    root_->addChild(w);
    EXPECT_NO_THROW(draw());
    root_->destroyChild(w);
  }
  {
    CEGUI::Window* w = loadLayout(a::layoutNewGameInfo);
    // Only the name matters here; the widget may be of any class.
    EXPECT_NO_THROW(w->getChild("Description"));
    EXPECT_NE(dynamic_cast<CEGUI::PushButton*>(w->getChild("Continue")), nullptr);
    root_->addChild(w);
    EXPECT_NO_THROW(draw());
    root_->destroyChild(w);
  }
  {
    CEGUI::Window* w = loadLayout(a::layoutMultiplayerOptions);
    for (const char* name : {"Join", "Host", "OpenLAN", "Back"}) EXPECT_NO_THROW(w->getChild(name)) << name;
    root_->addChild(w);
    EXPECT_NO_THROW(draw());
    root_->destroyChild(w);
  }
  {
    CEGUI::Window* w = loadLayout(a::layoutHelpTextLog);
    EXPECT_NE(dynamic_cast<CEGUI::MultiLineEditbox*>(w->getChild("HelpTexts")), nullptr);
    EXPECT_NE(dynamic_cast<CEGUI::PushButton*>(w->getChild("Back")), nullptr);
    root_->addChild(w);
    EXPECT_NO_THROW(draw());
    root_->destroyChild(w);
  }
  {
    CEGUI::Window* w = loadLayout(a::layoutPlayerInventory);
    // Unlike getChild, this searches at every depth and returns null when nothing matches, which
    // the cast passes on to the assertion.
    auto* grid = dynamic_cast<CEGUI::GridLayoutContainer*>(w->getChildRecursive("GridLayoutContainer"));
    ASSERT_NE(grid, nullptr);
    auto& images = CEGUI::ImageManager::getSingleton();
    if (!images.isDefined(a::iconBadBanana)) images.addFromImageFile(a::iconBadBanana, a::iconBadBanana);
    CEGUI::Window* desc = w->getChild("Desc");
    // The size tag precedes the image tag it applies to, so the icon is drawn at 64 by 64 inside
    // the text.
    desc->setText("[vert-alignment='centre']2x[image-size='w:64 h:64'][image='" + a::iconBadBanana + "']");
    grid->setGridDimensions(5, 5);
    root_->addChild(w);
    EXPECT_NO_THROW(draw());
    root_->destroyChild(w);
  }
}

TEST_F(Toolkit, ItemIconsDecodeAsToolkitImages) {
  auto& images = CEGUI::ImageManager::getSingleton();
  for (const std::string& icon : a::itemIconFiles()) {
    SCOPED_TRACE(icon);
    if (!images.isDefined(icon)) {
      ASSERT_NO_THROW(images.addFromImageFile(icon, icon));
    }
    const CEGUI::Image& image = images.get(icon);
    // Each icon has to be 128 by 128 pixels; the image covers the whole file, so its rendered size
    // is the picture's own.
    EXPECT_EQ(image.getRenderedSize(), CEGUI::Sizef(128, 128));
  }
}

TEST_F(Toolkit, InventoryLooksHaveEveryDragState) {
  // The looks must be parsed before they are looked up, since getWidgetLook throws for an unknown
  // name.
  CEGUI::WidgetLookManager::getSingleton().parseLookNFeelSpecificationFromFile(a::guiInventoryLookFile);
  const CEGUI::WidgetLookFeel& item =
      CEGUI::WidgetLookManager::getSingleton().getWidgetLook("TaharezLook/InventoryItem");
  for (const char* state : {"Enabled", "Disabled", "Normal", "DraggingValidTarget", "DraggingInvalidTarget"})
    EXPECT_TRUE(item.isStateImageryPresent(state)) << state;
  // For the receiver only the look's existence is checked, not its states.
  EXPECT_TRUE(CEGUI::WidgetLookManager::getSingleton().isWidgetLookAvailable("TaharezLook/InventoryReceiver"));
}

}  // namespace
