#pragma once
// The physics world's debug drawer: the engine turns every collision shape
// into wire segments and hands them here; each one goes to the current
// DebugLineSink. The mode is fixed to wireframe; contact points, warnings and
// texts are dropped.
#include <btBulletDynamicsCommon.h>

namespace grelk {

class BulletDebugRender : public btIDebugDraw {
 public:
  BulletDebugRender() = default;
  ~BulletDebugRender() override = default;

  // The segment takes fromColor along its whole length.
  void drawLine(const btVector3& from, const btVector3& to, const btVector3& fromColor,
                const btVector3& toColor) override;
  void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override;

  void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
  void reportErrorWarning(const char*) override {}
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int) override {}
  int getDebugMode() const override { return DBG_DrawWireframe; }
};

}  // namespace grelk
