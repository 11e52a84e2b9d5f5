/*
 * Shows two translucent text panels over the game: live figures on the left and the key list on
 * the right. create() makes the figures text and then calls layout(), which makes the key list on
 * its first run and afterwards only moves it to fit the screen. The overlay starts switched off;
 * while it is off, update() gathers nothing and draw() paints nothing. When on, update() rebuilds
 * the whole figures text from the environment, the driver and a walk over the scene graph, and
 * draw() paints whatever was filled in last.
 */
#include "game/graphics/DebugOverlay.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>

#include "framework/Entity.h"
#include "game/graphics/AtomicToggle.h"
#include "game/graphics/GraphicsEnvironment.h"

namespace grelk {

using namespace irr;

namespace {

const wchar_t* const kKeyMapText =
    L"Key maps:\n"
    L" asdw  - Move\n"
    L" 0-9   - Choose inventory item\n"
    L" f\t - Open inventory of object in focus\n"
    L" i\t - Open inventory of the player\n"
    L" q     - Throw holdable item\n"
    L" e     - Consume holdable item\n"
    L" m     - Map\n"
    L" c\t - Crafting menu\n"
    L" Tab\t - Experience menu\n"
    L" space - jump\n"
    L" shift - sneak\n"
    L" left mouse  - use chosen tool\n"
    L" F1  - toggle info panels\n"
    L" F2  - toggle shadow\n"
    L" F5  - toggle first/third person\n"
    L" F7  - decrease FoV\n"
    L" F8  - increase FoV\n"
    L" F9  - restore FoV\n"
    L" F12 - make screen shot\n";

}  // namespace

// With a null device both texts stay null, and the null checks in layout(), draw() and update()
// then turn those calls into no-ops.
void DebugOverlay::create(IrrlichtDevice* device) {
  m_Device = device;
  if (!m_Device) return;
  m_TimingsText =
      m_Device->getGUIEnvironment()->addStaticText(L"debugtimings", core::recti(0, 0, 200, 250), false, true, nullptr, -1, false);
  // The top byte is alpha: 0x64 is 100 of 255, so the scene shows through the white.
  m_TimingsText->setBackgroundColor(video::SColor(0x64ffffff));
  layout();
}

void DebugOverlay::layout() {
  if (!m_Device) return;
  const core::dimension2du size = m_Device->getVideoDriver()->getScreenSize();
  const s32 w = static_cast<s32>(size.Width), h = static_cast<s32>(size.Height);
  gui::IGUIEnvironment* env = m_Device->getGUIEnvironment();
  if (!m_KeyMapText) {
    m_KeyMapText = env->addStaticText(L"keymappings", core::recti(w - 300, 0, w, 340), false, true, nullptr, -1, false);
    m_KeyMapText->setBackgroundColor(video::SColor(0x64ffffff));
  }
  // The root element is stretched to the present screen before the text is placed, because a
  // child's absolute rectangle is worked out from its parent's. With the root still at an old,
  // smaller size the text could be cut off or land in the wrong place.
  gui::IGUIElement* root = env->getRootGUIElement();
  root->setMaxSize(core::dimension2du(size.Width, size.Height));
  root->setRelativePosition(core::recti(0, 0, w, h));
  root->setNotClipped(true);
  root->updateAbsolutePosition();
  if (gui::IGUIElement* parent = m_KeyMapText->getParent()) {
    parent->setMaxSize(core::dimension2du(size.Width, size.Height));
    parent->setNotClipped(true);
    parent->updateAbsolutePosition();
  }
  m_KeyMapText->setNotClipped(true);
  // On a screen 1280 wide the panel spans x from 980 to 1280.
  m_KeyMapText->setRelativePosition(core::recti(w - 300, 0, w, 340));
  m_KeyMapText->setText(kKeyMapText);
  m_KeyMapText->updateAbsolutePosition();
}

bool DebugOverlay::toggle() { return toggleAtomically(m_On); }

void DebugOverlay::draw() {
  if (!m_On.load() || !m_TimingsText || !m_KeyMapText) return;
  m_TimingsText->draw();
  m_KeyMapText->draw();
}

void DebugOverlay::update(GraphicsEnvironment* environment, double lastGraphicsMs) {
  // m_TimingsText exists only if create() got a device, so this check also covers the use of
  // m_Device below.
  if (!m_On.load() || !m_TimingsText) return;
  const std::shared_ptr<framework::Entity> player = environment ? environment->getPlayer() : nullptr;
  const Vector p = player ? player->getPosition() : Vector();
  std::wostringstream text;
  text << L"Chunk updates: " << (environment ? environment->getChunkUpdateCount() : 0) << L"\n Physics: "
       << (environment ? environment->getPhysicsTime() : 0.0) << L"\n Graphics: " << lastGraphicsMs
       << L"\n Primitives drawn: " << m_Device->getVideoDriver()->getPrimitiveCountDrawn() << L"\n Pos: "
       << L"\n x: " << p.x << L"\n y: " << p.y << L"\n z: " << p.z << L"\n";
  const std::string counts = formatEntityCounts(environment, p);
  // Widens char by char, which is enough for the plain ASCII of the counts text.
  text << std::wstring(counts.begin(), counts.end());
  m_TimingsText->setText(text.str().c_str());
}

std::string DebugOverlay::formatEntityCounts(GraphicsEnvironment* environment, const Vector& position) const {
  const PhysicsCounts physics = environment ? environment->getPhysicsCounts(position) : PhysicsCounts();
  scene::ISceneManager* scene = m_Device ? m_Device->getSceneManager() : nullptr;
  const int nodes = scene ? countSceneNodes(scene->getRootSceneNode()) : 0;
  char buffer[256];
  std::snprintf(buffer, sizeof buffer,
                "Num ent: %i (%6.2f)\nNum phx: %i (%6.2f)\nNum phx (non static): %i (%6.2f)\nNum gfx: %i (%6.2f)\n", 0,
                0.0, physics.bodies, 0.0, physics.dynamicBodies, physics.farthestDynamicBody, nodes,
                getFarthestSceneNodeDistance(position));
  return buffer;
}

// Counts the descendants and leaves out the node itself: a root with two children, one of which
// has a child of its own, gives 3.
int DebugOverlay::countSceneNodes(scene::ISceneNode* node) const {
  if (!node) return 0;
  int count = 0;
  for (scene::ISceneNode* child : node->getChildren()) count += 1 + countSceneNodes(child);
  return count;
}

double DebugOverlay::getFarthestSceneNodeDistance(const Vector& position) const {
  scene::ISceneManager* scene = m_Device ? m_Device->getSceneManager() : nullptr;
  if (!scene) return 0.0;
  double farthest = 0.0;
  // Looks at the root's direct children only, unlike countSceneNodes(), so a deeper node does not
  // count however far out it lies. An empty scene gives 0.
  for (scene::ISceneNode* child : scene->getRootSceneNode()->getChildren()) {
    const core::vector3df at = child->getAbsolutePosition();
    const Vector d(at.X - position.x, at.Y - position.y, at.Z - position.z, 0.0);
    farthest = std::max(farthest, d.length());
  }
  return farthest;
}

}  // namespace grelk
