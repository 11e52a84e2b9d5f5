#pragma once
// How a scene node is dressed: a texture file (or, with no name, the texture
// the game paints for the material's kind), a blend mode, the engine
// material's colours and switches, and optionally a shader picked by the
// shader kind. Materials are shared records: entities, the node factory and
// the mesh builders hold them by shared pointer and hand them to scene nodes.
//
// The one field written after creation is the shader material type, which a
// scene node stores when it applies the material; nodes apply materials on
// the render thread only, so that write never races another.
#include <array>
#include <cstdint>
#include <string>

namespace framework {

struct MaterialProperties {
  // 0 solid, 1 additive colour, 2 alpha channel, 3 alpha channel with
  // reference, 4 vertex alpha.
  std::int32_t blendMode = 0;
  std::array<double, 4> emissiveColour{0.0, 0.0, 0.0, 0.0};  // r, g, b, a in 0..1
  bool lighting = false;
  bool backfaceCulling = true;
  bool frontfaceCulling = false;
  bool normalizeNormals = false;
  double shininess = 0.0;
  bool fog = true;
  bool shaderOn = false;
  std::int32_t shaderMaterialType = 0;  // written by the node that applies it
  std::array<double, 4> diffuseColour{0.0, 0.0, 0.0, 0.0};
  std::int32_t shaderKind = 0;
  std::array<std::string, 4> layerTextureNames;
  std::array<float, 4> textureScales{0.125f, 0.125f, 0.125f, 0.125f};
  float topRange = 1000.0f;
  float bottomRange = -1000.0f;
  float levelTop = 0.0f;
  float levelBottom = -2.0f;
};

class Material {
 public:
  explicit Material(const std::uint32_t& kind) : m_Kind(kind) {}
  Material(const std::string& name, const std::uint32_t& kind) : m_Name(name), m_Kind(kind) {}
  virtual ~Material() = default;

  const std::string& getName() const { return m_Name; }
  std::uint32_t getKind() const { return m_Kind; }
  MaterialProperties& getProperties() { return m_Properties; }
  const MaterialProperties& getProperties() const { return m_Properties; }

  std::string m_Name;  // texture file of layer 0; empty: the kind's generated texture
  std::uint32_t m_Kind;
  MaterialProperties m_Properties;
};

}  // namespace framework
