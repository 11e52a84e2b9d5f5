#pragma once
// The debug overlay, a part of Graphics: the timings text (chunk updates,
// the "Physics:" and "Graphics:" times, primitives, position, entity
// counts) and the key-map text, shown while the info panels are on. The
// texts are engine GUI elements: made, laid out, filled and drawn on the
// render thread; the switch may be flipped from any thread.
#include <atomic>
#include <string>

#include "framework/math/GrelkVector.h"
#include "framework/rendering/IrrlichtInclude.h"

namespace grelk {

class GraphicsEnvironment;

class DebugOverlay {
 public:
  using Vector = framework::GrelkVector<4, double, 0>;

  // Makes both texts on the device's GUI environment.
  void create(irr::IrrlichtDevice* device);
  // Places the key-map text at the right edge of the screen as it is now.
  void layout();
  // Any thread.
  bool toggle();
  bool isOn() const { return m_On.load(); }
  void draw();
  // Refills the timings text (once a second while on).
  void update(GraphicsEnvironment* environment, double lastGraphicsMs);
  // "Num ent: ...", the counts of bodies and scene nodes around a place.
  std::string formatEntityCounts(GraphicsEnvironment* environment, const Vector& position) const;

  irr::gui::IGUIStaticText* getTimingsText() const { return m_TimingsText; }
  irr::gui::IGUIStaticText* getKeyMapText() const { return m_KeyMapText; }

 private:
  int countSceneNodes(irr::scene::ISceneNode* node) const;
  double getFarthestSceneNodeDistance(const Vector& position) const;

  irr::IrrlichtDevice* m_Device = nullptr;
  irr::gui::IGUIStaticText* m_TimingsText = nullptr;
  irr::gui::IGUIStaticText* m_KeyMapText = nullptr;
  std::atomic<bool> m_On{false};
};

}  // namespace grelk
