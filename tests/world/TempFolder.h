#pragma once
// A fresh folder under the run folder for one test, removed afterwards.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace worldtest {

class TempFolder {
 public:
  explicit TempFolder(const std::string& name) : m_Path("world_test_files/" + name) {
    std::filesystem::remove_all(m_Path);
    std::filesystem::create_directories(m_Path);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string path(const std::string& file) const { return m_Path + "/" + file; }
  const std::string& folder() const { return m_Path; }

 private:
  std::string m_Path;
};

inline std::vector<unsigned char> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace worldtest
