#pragma once
// A still water surface from prepared geometry: shown as a mesh node and
// colliding as a static triangle mesh (scene type 6). The geometry and the
// surface position are given when the water is made, since its init hook
// needs both.
#include <memory>

#include "framework/Entity.h"

namespace grelk {

class Meshbuilder;

class Water : public framework::Entity {
 public:
  Water(const framework::Vector4d& surfacePosition, std::shared_ptr<const Meshbuilder> geometry,
        const std::shared_ptr<framework::Processing>& processing);
  ~Water() override;

  const framework::Vector4d& getSurfacePosition() const { return m_SurfacePosition; }

 private:
  void onInit();

  const std::shared_ptr<const Meshbuilder> m_Geometry;
  const framework::Vector4d m_SurfacePosition;
};

}  // namespace grelk
