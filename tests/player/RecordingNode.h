#pragma once
// A scene-node component that only records the materials it is painted with,
// from any thread: for components whose looks are the thing under test.
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "framework/NodeComponent.h"
#include "framework/rendering/Material.h"

namespace tarvok_test {

class RecordingNode : public framework::component::NodeComponent {
 public:
  // (material kind, layer) in the order painted.
  using Paint = std::pair<std::uint32_t, int>;

  void setMaterial(const std::shared_ptr<framework::Material>& material, int layer) override {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Paints.emplace_back(material ? material->getKind() : 0u, layer);
  }
  void handlePositionMessage(const framework::messages::PositionMessage&) override {}
  void handleRotationMessage(const framework::messages::OrientationMessage&) override {}
  std::shared_ptr<framework::GrelkMesh> getMeshCollection() override { return nullptr; }

  std::vector<Paint> paints() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Paints;
  }
  // The kind on layer 0 last painted; 0 when never painted.
  std::uint32_t lastKind() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    for (auto it = m_Paints.rbegin(); it != m_Paints.rend(); ++it)
      if (it->second == 0) return it->first;
    return 0;
  }

 private:
  mutable std::mutex m_Lock;
  std::vector<Paint> m_Paints;
};

}  // namespace tarvok_test
