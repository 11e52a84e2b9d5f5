#pragma once
// grelk::SkyDome: the sky and the sun of a running world. A large sphere in
// the clouds material stays centred on the player (up to x = 1632, beyond
// which it stays put), and the scene's one sun light circles the player on a
// vertical circle of radius 160 in the x-y plane, one turn per 2000 seconds
// of game clock: +x at 0, overhead at 500, -x at 1000, below at 1500.
//
// The dome is excluded from "remove all entities" and from spatial queries.
// It builds its node when the Processing initialises it; a dome that is
// never added (the "noskybox" option) has no node and never moves the light.
// Message 156 on the Processing's bus makes the dome's material use a freshly
// made "clouds" shader.
//
// Threads: init and update run on "ProcessingWorker"; the node and the light
// are changed on the render thread (posted, never waited for, except the
// shader creation of message 156).
#include <functional>
#include <memory>
#include <mutex>

#include "framework/Entity.h"
#include "framework/math/GrelkVector.h"
#include "framework/messages/Message.h"
#include "framework/messages/catalogue/GraphicsMessages.h"

namespace framework::component {
class NodeComponent;
}
namespace irr::scene {
class ILightSceneNode;
}

namespace grelk {

struct GameAssetHandles;

class SkyDome : public framework::Entity {
 public:
  using NodePtr = std::shared_ptr<framework::component::NodeComponent>;
  using CloudMaterialMessage = framework::messages::CloudMaterialMessage;
  // Puts the sun at a position and makes its ambient colour white.
  using SunWriter = std::function<void(const framework::Vector4d& position)>;
  // Seconds on the game clock.
  using GameClock = std::function<double()>;

  static constexpr double kSunDistance = 160.0;
  static constexpr double kDomeScale = 320.0;
  // Past this x the dome stops following the player.
  static constexpr double kDomeFollowLimitX = 1632.0;

  // sun: where the light goes (the game start hands in the Graphics
  // container's, game/app/GraphicsSun.h); null: the dome moves no light.
  // clock: null reads the program clock; assets: the dome's model and
  // clouds material (null: a plain sphere without a material).
  explicit SkyDome(const std::shared_ptr<framework::Processing>& processing, SunWriter sun = nullptr,
                   GameClock clock = nullptr, std::shared_ptr<const GameAssetHandles> assets = nullptr);
  ~SkyDome() override;

  void update() override;

  void onInit();
  void createNode();
  void updateSunLight();
  void setupCloudMaterial(const CloudMaterialMessage& message);

  framework::Vector4d getLightPosition() const;
  NodePtr getDomeNode() const;

 private:
  SunWriter m_Sun;
  GameClock m_Clock;
  const std::shared_ptr<const GameAssetHandles> m_Assets;
  mutable std::mutex m_Lock;  // the two members below
  framework::Vector4d m_LightPosition;
  NodePtr m_DomeNode;
};

}  // namespace grelk
