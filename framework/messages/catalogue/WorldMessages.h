#pragma once
// Messages of the World container and of bridges: game start and load, the
// player's creation, the buddy count for the health display, bridge ends and
// the bridge order.
#include <boost/function.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "framework/math/GrelkVector.h"
#include "framework/messages/Message.h"

namespace framework {
class Entity;
}

namespace grelk {

// 65 (application message): a bridge end has been placed: this entity at
// this position. Its flags send it from the entity to the processing.
class BridgeStartSetMessage
    : public framework::messages::Message<65, framework::messages::kApplicationMessage> {
 public:
  BridgeStartSetMessage() = default;
  BridgeStartSetMessage(const std::shared_ptr<framework::Entity>& entity, const framework::Vector4d& position)
      : m_Entity(entity), m_Position(position) {}

  std::shared_ptr<framework::Entity> getEntity() const { return m_Entity; }
  framework::Vector4d getPosition() const { return m_Position; }

 private:
  std::shared_ptr<framework::Entity> m_Entity;
  framework::Vector4d m_Position;
};

// 66 (application message): build a bridge from start to end. The density
// function takes the start, the end and a sample point and returns the
// bridge's density there.
class BuildBridgeMessage : public framework::messages::Message<66, framework::messages::kApplicationMessage> {
 public:
  using DensityFunction =
      boost::function<double(const framework::Vector4d&, const framework::Vector4d&, const framework::Vector4d&)>;

  BuildBridgeMessage() = default;
  BuildBridgeMessage(const framework::Vector4d& start, const framework::Vector4d& end, DensityFunction density)
      : m_Start(start), m_End(end), m_Density(std::move(density)) {}

  framework::Vector4d getStart() const { return m_Start; }
  framework::Vector4d getEnd() const { return m_End; }
  DensityFunction getCallback() const { return m_Density; }

 private:
  framework::Vector4d m_Start;
  framework::Vector4d m_End;
  DensityFunction m_Density;
};

// 72: the World has created the player.
class PlayerCreatedMessage : public framework::messages::Message<72, framework::messages::kWorldMessage> {
 public:
  PlayerCreatedMessage() = default;
  explicit PlayerCreatedMessage(const std::shared_ptr<framework::Entity>& player) : m_Player(player) {}

  std::shared_ptr<framework::Entity> getPlayer() const { return m_Player; }

 private:
  std::shared_ptr<framework::Entity> m_Player;
};

// 75: the number of buddies whose health fraction Graphics keeps.
class BuddyNumberMessage : public framework::messages::Message<75, framework::messages::kWorldMessage> {
 public:
  BuddyNumberMessage() = default;
  explicit BuddyNumberMessage(std::int32_t count) : m_Count(count) {}

  std::int32_t getCount() const { return m_Count; }

 private:
  std::int32_t m_Count = 0;
};

// What starting a game needs: the world name and whether it is a new world.
// Nothing here checks the name; the World's start does.
class NewGameData {
 public:
  NewGameData() = default;
  NewGameData(std::string worldName, bool newGame) : m_WorldName(std::move(worldName)), m_NewGame(newGame) {}

  const std::string& getWorldName() const { return m_WorldName; }
  bool isNewGame() const { return m_NewGame; }

 protected:
  std::string m_WorldName;
  bool m_NewGame = false;
};

// 218 (application message): start a new world of this name.
class NewGameMessage : public framework::messages::Message<218, framework::messages::kApplicationMessage>,
                       public NewGameData {
 public:
  NewGameMessage() : NewGameData(std::string(), true) {}
  explicit NewGameMessage(std::string worldName) : NewGameData(std::move(worldName), true) {}
};

// 219 (application message): load the saved world of this name.
class LoadGameMessage : public framework::messages::Message<219, framework::messages::kApplicationMessage>,
                        public NewGameData {
 public:
  LoadGameMessage() = default;
  explicit LoadGameMessage(std::string worldName) : NewGameData(std::move(worldName), false) {}
};

}  // namespace grelk
