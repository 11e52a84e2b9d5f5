/*
 * Fills a byte vector from memory, from another buffer or from a file, and hands it to
 * writeFileAtomically() for saving. A copy from another buffer is checked against that buffer's
 * size first, and a failed file read closes the descriptor and gives null.
 */
#include "framework/data/Buffer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "framework/data/FileWrite.h"

namespace framework {
namespace data {

Buffer::Buffer(std::size_t size) : m_Bytes(size, 0) {}

Buffer::Buffer(std::size_t size, const void* bytes) : m_Bytes(size) {
  // memcpy must not be given a null pointer even for 0 bytes, so an empty copy skips it.
  if (size > 0) std::memcpy(m_Bytes.data(), bytes, size);
}

Buffer::Buffer(std::size_t size, const std::shared_ptr<Buffer>& source) {
  // A null source counts as holding 0 bytes: size 0 gives an empty buffer, anything more throws.
  const std::size_t available = source ? source->size() : 0;
  if (size > available) {
    throw std::out_of_range("Buffer: copy of " + std::to_string(size) + " bytes from a buffer of " +
                            std::to_string(available));
  }
  if (size > 0) m_Bytes.assign(source->m_Bytes.begin(), source->m_Bytes.begin() + size);
}

bool Buffer::writeToFile(const std::string& path) const {
  if (m_Bytes.empty()) return true;
  return writeFileAtomically(path, m_Bytes.data(), m_Bytes.size());
}

std::shared_ptr<Buffer> Buffer::readFromFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  // Read until the end rather than trusting the size alone: the file may
  // change while it is read. The size only sets the first allocation.
  auto buffer = std::make_shared<Buffer>();
  std::vector<std::uint8_t>& bytes = buffer->m_Bytes;
  // The spare byte lets an unchanged file end without growing the vector: 100 bytes fill 100 of
  // 101 places, and the next read returns 0. It also keeps the size above 0, which the doubling
  // needs.
  bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return nullptr;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  ::close(fd);
  bytes.resize(filled);
  return buffer;
}

}  // namespace data
}  // namespace framework
