#pragma once
// What a network world keeps of one remote player: the id the host gave it,
// its name, and the avatar that shows it in this world (an entity with its
// scene node), empty until its first position arrives.
#include <cstdint>
#include <memory>
#include <string>

namespace framework {
class Entity;
namespace component {
class NodeComponent;
}
}  // namespace framework

namespace framework::network {

class ClientInformation {
 public:
  ClientInformation() = default;
  ClientInformation(std::int32_t id, std::string name) : m_Id(id), m_Name(std::move(name)) {}

  std::int32_t getId() const { return m_Id; }
  const std::string& getName() const { return m_Name; }
  const std::shared_ptr<Entity>& getAvatar() const { return m_Avatar; }
  const std::shared_ptr<component::NodeComponent>& getAvatarNode() const { return m_AvatarNode; }
  bool hasAvatar() const { return m_Avatar != nullptr; }

  void setAvatar(std::shared_ptr<Entity> avatar, std::shared_ptr<component::NodeComponent> node) {
    m_Avatar = std::move(avatar);
    m_AvatarNode = std::move(node);
  }
  void clearAvatar() {
    m_Avatar.reset();
    m_AvatarNode.reset();
  }

 private:
  std::int32_t m_Id = 0;
  std::shared_ptr<Entity> m_Avatar;
  std::shared_ptr<component::NodeComponent> m_AvatarNode;
  std::string m_Name;
};

}  // namespace framework::network
