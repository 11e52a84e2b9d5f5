/*
 * Keeps a byte vector and a position in it, and compares each read, write or skip with the bytes
 * left before anything is copied. The position never passes m_Size, and the checks rely on that.
 * Writers finish with getBuffer() or takeBuffer(), which give the bytes before the position and
 * not the whole block.
 */
#include "framework/data/Coder.h"

#include <limits>

#include "framework/data/Buffer.h"

namespace framework {

Coder::Coder(std::uint32_t size) : m_Size(size), m_Bytes(size, 0) {}

Coder::Coder(const std::shared_ptr<data::Buffer>& buffer) {
  if (!buffer) return;
  if (buffer->size() > std::numeric_limits<std::uint32_t>::max()) {
    throw CoderRangeError("Coder: buffer of " + std::to_string(buffer->size()) +
                          " bytes is too large");
  }
  m_Bytes = buffer->bytes();
  m_Size = static_cast<std::uint32_t>(m_Bytes.size());
}

Coder::Coder(std::uint32_t size, const void* data) { assign(data, size); }

void Coder::assign(const void* data, std::uint32_t n) {
  // Filled apart and swapped in last: data may point into this coder's own bytes, and a failed
  // allocation leaves the contents unchanged.
  std::vector<std::uint8_t> bytes(n);
  if (n > 0) std::memcpy(bytes.data(), data, n);
  m_Bytes.swap(bytes);
  m_Size = n;
  m_Position = 0;
}

void Coder::require(std::uint32_t n, const char* what) const {
  // The subtraction cannot wrap, while m_Position + n could: at position 8, n = 4294967295 would
  // add up to 7 in 32 bits and pass.
  if (n > m_Size - m_Position) {
    throw CoderRangeError(std::string("Coder: ") + what + " of " + std::to_string(n) +
                          " bytes at position " + std::to_string(m_Position) +
                          " passes the end (size " + std::to_string(m_Size) + ")");
  }
}

void Coder::putBytes(const void* data, std::uint32_t n) {
  require(n, "write");
  if (n > 0) std::memcpy(m_Bytes.data() + m_Position, data, n);
  m_Position += n;
}

void Coder::getBytes(void* data, std::uint32_t n) {
  require(n, "read");
  if (n > 0) std::memcpy(data, m_Bytes.data() + m_Position, n);
  m_Position += n;
}

void Coder::skip(std::uint32_t n) {
  require(n, "skip");
  m_Position += n;
}

void Coder::putString(const std::string& text) {
  // Leaves room for the count itself, so the 32-bit sum below cannot wrap.
  if (text.size() > std::numeric_limits<std::uint32_t>::max() - sizeof(std::uint32_t)) {
    throw CoderRangeError("Coder: text of " + std::to_string(text.size()) + " bytes is too long");
  }
  const auto count = static_cast<std::uint32_t>(text.size());
  // Checked as a whole, so a text that does not fit writes nothing at all.
  require(static_cast<std::uint32_t>(sizeof(count)) + count, "text write");
  put(count);
  putBytes(text.data(), count);
}

void Coder::getString(std::string& text) {
  std::uint32_t count = 0;
  require(sizeof(count), "text count read");
  // Copied without get(), so the position still stands before the count if the text does not fit.
  std::memcpy(&count, m_Bytes.data() + m_Position, sizeof(count));
  // The count comes from the data: check it against what is left before
  // allocating, and leave the position alone when it does not fit.
  if (count > m_Size - m_Position - sizeof(count)) {
    throw CoderRangeError("Coder: text of " + std::to_string(count) + " bytes at position " +
                          std::to_string(m_Position) + " passes the end (size " +
                          std::to_string(m_Size) + ")");
  }
  m_Position += sizeof(count);
  text.assign(reinterpret_cast<const char*>(m_Bytes.data() + m_Position), count);
  m_Position += count;
}

// Only the bytes before other's position count, so a coder that was rewound adds nothing.
void Coder::put(const Coder& other) { putBytes(other.m_Bytes.data(), other.m_Position); }

void Coder::getCoder(Coder& out, std::uint32_t n) {
  require(n, "sub-coder read");
  out.assign(m_Bytes.data() + m_Position, n);
  m_Position += n;
}

std::shared_ptr<data::Buffer> Coder::getBuffer() const {
  return std::make_shared<data::Buffer>(m_Position, m_Bytes.data());
}

std::shared_ptr<data::Buffer> Coder::takeBuffer() {
  // Cuts off the unwritten tail: 12 bytes written into a coder of 100 give a buffer of 12.
  m_Bytes.resize(m_Position);
  auto buffer = std::make_shared<data::Buffer>(std::move(m_Bytes));
  m_Bytes.clear();
  m_Position = 0;
  m_Size = 0;
  return buffer;
}

}  // namespace framework
