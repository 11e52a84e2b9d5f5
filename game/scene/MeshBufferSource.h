#pragma once
// What the node factory needs of something that holds mesh geometry: its
// engine mesh buffers and the material of each. The voxel world's
// `grelk::Meshbuilder` is one; the interface keeps Graphics from depending
// on the world.
#include <map>
#include <memory>

namespace framework {
class Material;
}
namespace irr::scene {
struct SMesh;
}

namespace grelk {

class MeshBufferSource {
 public:
  virtual ~MeshBufferSource() = default;
  // One mesh buffer per material, in ascending material id.
  virtual void addMeshBuffersTo(irr::scene::SMesh& mesh) const = 0;
  // Clears the map and fills it with the material of each id.
  virtual void getMaterials(std::map<int, std::shared_ptr<framework::Material>>& out) const = 0;
};

}  // namespace grelk
