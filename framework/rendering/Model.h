#pragma once
// A model: the mesh file an entity shows and up to four materials for its
// mesh buffers (any slot may be empty). Shared, read-only after creation.
#include <array>
#include <memory>
#include <string>

namespace framework {

class Material;

class Model {
 public:
  Model(const std::string& meshFileName, const std::shared_ptr<Material>& material0 = nullptr,
        const std::shared_ptr<Material>& material1 = nullptr, const std::shared_ptr<Material>& material2 = nullptr,
        const std::shared_ptr<Material>& material3 = nullptr)
      : m_MeshFileName(meshFileName), m_Materials{material0, material1, material2, material3} {}
  virtual ~Model() = default;

  const std::string& getMeshFileName() const { return m_MeshFileName; }
  const std::shared_ptr<Material>& getMaterial(int slot) const { return m_Materials[slot]; }

 private:
  std::string m_MeshFileName;
  std::array<std::shared_ptr<Material>, 4> m_Materials;
};

}  // namespace framework
