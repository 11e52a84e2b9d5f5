#pragma once
// What Graphics needs of the running game, answered from the World and the
// game state: the message service, the window's driver, the player, the
// world folder, the game's flags and counters, and the makers of the window
// input (the event receiver), the menus and their keeper. Graphics calls it
// on the render thread, which is the World thread.
#include <memory>

#include "game/graphics/GraphicsEnvironment.h"

namespace grelk {

class World;

class WorldGraphicsEnvironment : public GraphicsEnvironment {
 public:
  explicit WorldGraphicsEnvironment(std::weak_ptr<World> world);

  std::shared_ptr<framework::Processing> getProcessing() override;
  irr::video::E_DRIVER_TYPE getDriverType() override;
  std::shared_ptr<framework::Entity> getPlayer() override;
  std::string getWorldFilePath(const std::string& fileName) override;
  bool isGameRunning() override;
  bool isNoSkybox() override;
  bool isVideoCapture() override;
  bool isPhysicsDebugDrawing() override;
  void drawPhysicsDebug() override;
  PhysicsCounts getPhysicsCounts(const Vector& from) override;
  double getPhysicsTime() override;
  int getChunkUpdateCount() override;
  double getLastTickSeconds() override;
  void setGraphicsFrameTime(double milliseconds) override;
  void setFogEnabled(bool on) override;
  std::shared_ptr<GraphicsInput> makeInput() override;
  std::shared_ptr<GraphicsGui> makeGui(const std::shared_ptr<framework::Worker>& worker,
                                       const std::shared_ptr<framework::irrlicht::IrrUtils>& utils) override;
  void setGui(const std::shared_ptr<GraphicsGui>& gui) override;

 private:
  std::weak_ptr<World> m_World;
};

}  // namespace grelk
