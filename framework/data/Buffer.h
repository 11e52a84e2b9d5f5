#pragma once
// A growable array of bytes, always held by shared pointer: the store of a
// packet's body, of a socket read and of a whole data file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace framework {
namespace data {

class Buffer : public std::enable_shared_from_this<Buffer> {
 public:
  // size zero bytes.
  explicit Buffer(std::size_t size = 0);
  // A copy of size bytes from bytes.
  Buffer(std::size_t size, const void* bytes);
  // A copy of the first size bytes of source; throws std::out_of_range when
  // source holds fewer.
  Buffer(std::size_t size, const std::shared_ptr<Buffer>& source);
  // Takes over the bytes without copying them.
  explicit Buffer(std::vector<std::uint8_t>&& bytes) : m_Bytes(std::move(bytes)) {}

  std::size_t size() const { return m_Bytes.size(); }
  bool empty() const { return m_Bytes.empty(); }
  std::uint8_t* data() { return m_Bytes.data(); }
  const std::uint8_t* data() const { return m_Bytes.data(); }
  std::vector<std::uint8_t>& bytes() { return m_Bytes; }
  const std::vector<std::uint8_t>& bytes() const { return m_Bytes; }
  void resize(std::size_t size) { m_Bytes.resize(size); }

  // Replaces the file with all bytes, through a temporary file that is
  // synced and renamed over the old one. An empty buffer writes nothing and
  // leaves any existing file alone (true). On failure logs an "[error] "
  // line, keeps the old file and returns false.
  bool writeToFile(const std::string& path) const;

  // The whole file as raw bytes; null when it cannot be opened or read (a
  // folder, say). An empty file gives an empty buffer.
  static std::shared_ptr<Buffer> readFromFile(const std::string& path);

 private:
  std::vector<std::uint8_t> m_Bytes;
};

}  // namespace data
}  // namespace framework
