#pragma once
// What an explosion looks and sounds like: its material, an image file (may
// be empty) and a sound file (may be empty). The game's explosion types are
// made once by the materials set-up and shared by every explosion of a kind.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace framework {
class Material;
}

namespace grelk {

class ExplosionType {
 public:
  ExplosionType(std::shared_ptr<framework::Material> material, std::string texture, std::string sound)
      : m_Material(std::move(material)), m_Texture(std::move(texture)), m_Sound(std::move(sound)) {}

  const std::shared_ptr<framework::Material>& getMaterial() const { return m_Material; }
  const std::string& getTexture() const { return m_Texture; }  // e.g. "media/dirt_eksplode.bmp"
  const std::string& getSound() const { return m_Sound; }      // e.g. "audio/explosion.wav"
  std::int32_t getValue() const { return m_Value; }

 private:
  std::shared_ptr<framework::Material> m_Material;
  std::string m_Texture;
  std::string m_Sound;
  std::int32_t m_Value = 0;
};

}  // namespace grelk
