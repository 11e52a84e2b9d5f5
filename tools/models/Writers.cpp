#include "tools/models/Writers.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "tools/common/Files.h"

namespace tools::mesh {

void writeObj(const Mesh& mesh, const std::string& objPath) {
  const std::filesystem::path p(objPath);
  const std::string stem = p.stem().string();
  const std::string mtlName = stem + ".mtl";

  std::ostringstream mtl;
  mtl << std::fixed << std::setprecision(4);
  mtl << "# Tarvok model materials\n";
  for (size_t i = 0; i < mesh.partCount(); ++i) {
    const Look& l = mesh.look(i);
    mtl << "newmtl " << l.name << "\n";
    mtl << "Ka 0.2 0.2 0.2\nKd " << l.r << ' ' << l.g << ' ' << l.b << "\nKs 0.1 0.1 0.1\nNs 16\nd 1\nillum 2\n";
    if (!l.texture.empty()) mtl << "map_Kd " << l.texture << "\n";
    mtl << "\n";
  }
  writeFile((p.parent_path() / mtlName).string(), mtl.str());

  std::ostringstream obj;
  obj << std::fixed << std::setprecision(5);
  obj << "# Tarvok model\nmtllib " << mtlName << "\n";
  size_t base = 1;
  for (size_t i = 0; i < mesh.partCount(); ++i) {
    const Part& part = mesh.part(i);
    if (part.indices.empty()) throw std::runtime_error(objPath + ": empty part " + std::to_string(i));
    for (const Vertex& v : part.vertices) obj << "v " << v.pos.x << ' ' << v.pos.y << ' ' << v.pos.z << "\n";
    // The builder counts v down from the picture's top row, as the engine
    // does and as B3D files keep it; OBJ counts it up from the bottom row,
    // and the engine's OBJ loader turns it back.
    for (const Vertex& v : part.vertices) obj << "vt " << v.u << ' ' << 1.0f - v.v << "\n";
    for (const Vertex& v : part.vertices) obj << "vn " << v.normal.x << ' ' << v.normal.y << ' ' << v.normal.z << "\n";
    obj << "g " << mesh.look(i).name << "\nusemtl " << mesh.look(i).name << "\n";
    for (size_t k = 0; k < part.indices.size(); k += 3) {
      obj << 'f';
      for (int c = 0; c < 3; ++c) {
        const size_t idx = base + part.indices[k + c];
        obj << ' ' << idx << '/' << idx << '/' << idx;
      }
      obj << "\n";
    }
    base += part.vertices.size();
  }
  writeFile(objPath, obj.str());
}

Quat axisAngle(Vec3 axis, float radians) {
  const Vec3 a = normalize(axis);
  const float s = std::sin(radians * 0.5f);
  return {std::cos(radians * 0.5f), a.x * s, a.y * s, a.z * s};
}

namespace {

class Chunks {
 public:
  void begin(const char tag[4]) {
    m_Out.append(tag, 4);
    m_Open.push_back(m_Out.size());
    i32(0);  // length, patched by end()
  }
  void end() {
    const size_t at = m_Open.back();
    m_Open.pop_back();
    const uint32_t len = static_cast<uint32_t>(m_Out.size() - at - 4);
    std::memcpy(&m_Out[at], &len, 4);  // the file is little-endian, as is this machine
  }
  void i32(int32_t v) { m_Out.append(reinterpret_cast<const char*>(&v), 4); }
  void f32(float v) { m_Out.append(reinterpret_cast<const char*>(&v), 4); }
  void str(const std::string& s) {
    m_Out += s;
    m_Out.push_back('\0');
  }
  const std::string& data() const { return m_Out; }

 private:
  std::string m_Out;
  std::vector<size_t> m_Open;
};

// The engine's space mirrors x: positions and normals flip x; rotations keep
// w and x and flip y and z.
Vec3 mirror(Vec3 v) { return {-v.x, v.y, v.z}; }
Quat mirror(Quat q) { return {q.w, q.x, -q.y, -q.z}; }

}  // namespace

void writeB3d(const Mesh& mesh, const Animation& anim, const std::string& path) {
  static_assert(sizeof(float) == 4, "B3D stores 32-bit floats");
  Chunks c;
  c.begin("BB3D");
  c.i32(1);

  // One texture per part that has one.
  std::vector<int> textureOf(mesh.partCount(), -1);
  c.begin("TEXS");
  int textures = 0;
  for (size_t i = 0; i < mesh.partCount(); ++i) {
    if (mesh.look(i).texture.empty()) continue;
    c.str(mesh.look(i).texture);
    c.i32(1);  // flags: colour
    c.i32(2);  // blend: multiply
    for (float f : {0.0f, 0.0f, 1.0f, 1.0f, 0.0f}) c.f32(f);
    textureOf[i] = textures++;
  }
  c.end();

  c.begin("BRUS");
  c.i32(1);
  for (size_t i = 0; i < mesh.partCount(); ++i) {
    const Look& l = mesh.look(i);
    c.str(l.name);
    for (float f : {l.r, l.g, l.b, 1.0f, 0.0f}) c.f32(f);
    c.i32(1);  // blend
    c.i32(0);  // fx
    c.i32(textureOf[i]);
  }
  c.end();

  std::vector<unsigned> offset(mesh.partCount(), 0);
  for (size_t i = 1; i < mesh.partCount(); ++i)
    offset[i] = offset[i - 1] + static_cast<unsigned>(mesh.part(i - 1).vertices.size());

  c.begin("NODE");
  c.str("root");
  for (float f : {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f}) c.f32(f);
  c.begin("MESH");
  c.i32(-1);
  c.begin("VRTS");
  c.i32(1);  // normals
  c.i32(1);  // one texture-coordinate set
  c.i32(2);  // of u, v
  for (size_t i = 0; i < mesh.partCount(); ++i)
    for (const Vertex& v : mesh.part(i).vertices) {
      const Vec3 p = mirror(v.pos), n = mirror(v.normal);
      for (float f : {p.x, p.y, p.z, n.x, n.y, n.z, v.u, v.v}) c.f32(f);
    }
  c.end();
  for (size_t i = 0; i < mesh.partCount(); ++i) {
    c.begin("TRIS");
    c.i32(static_cast<int32_t>(i));
    // The engine's B3D loader keeps the file's index order; with x mirrored
    // the order is reversed so faces turn outwards as in the OBJ files.
    const auto& idx = mesh.part(i).indices;
    for (size_t k = 0; k + 2 < idx.size(); k += 3)
      for (int corner : {0, 2, 1}) c.i32(static_cast<int32_t>(offset[i] + idx[k + corner]));
    c.end();
  }
  c.end();  // MESH

  const size_t frames = anim.bones.empty() ? 1 : anim.bones.front().keys.size();
  c.begin("ANIM");
  c.i32(0);
  c.i32(static_cast<int32_t>(frames));
  c.f32(anim.fps);
  c.end();

  for (const Bone& bone : anim.bones) {
    if (bone.keys.size() != frames) throw std::runtime_error(path + ": bones differ in key count");
    const Vec3 pivot = mirror(bone.pivot);
    c.begin("NODE");
    c.str(bone.name);
    for (float f : {pivot.x, pivot.y, pivot.z, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f}) c.f32(f);
    c.begin("BONE");
    for (const VertexRange& r : bone.vertices)
      for (unsigned k = 0; k < r.count; ++k) {
        c.i32(static_cast<int32_t>(offset[r.part] + r.first + k));
        c.f32(1.0f);
      }
    c.end();
    c.begin("KEYS");
    c.i32(1 | 2 | 4);  // position, scale, rotation
    for (size_t f = 0; f < frames; ++f) {
      const BoneKey& k = bone.keys[f];
      const Vec3 pos = mirror(bone.pivot + k.offset);
      const Quat q = mirror(k.rotation);
      c.i32(static_cast<int32_t>(f + 1));  // B3D counts frames from 1
      for (float v : {pos.x, pos.y, pos.z, k.scale.x, k.scale.y, k.scale.z, q.w, q.x, q.y, q.z}) c.f32(v);
    }
    c.end();
    c.end();  // NODE
  }
  c.end();  // root NODE
  c.end();  // BB3D
  writeFile(path, c.data());
}

}  // namespace tools::mesh
