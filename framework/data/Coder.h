#pragma once
// A cursor over a fixed block of bytes, used to write and read files and
// network payloads. Numbers are copied as raw little-endian bytes with no
// gaps and no type marks, so reader and writer must agree on the order.
//
// The size is a hard limit: a put or get that would pass it throws
// framework::CoderRangeError (a std::out_of_range) and leaves the position
// where it was, so damaged or hostile input can never make the coder touch
// memory outside its bytes. A text's count is checked against what is left
// before anything is allocated.
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/data/Codeable.h"
#include "framework/math/GrelkVector.h"
#include "framework/math/GrelkQuaternion.h"

#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "Coder copies numbers as they lie in memory: little-endian machines only"
#endif

namespace framework {

namespace data {
class Buffer;
}

class CoderRangeError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// The fixed-size values a coder copies byte for byte.
template <typename T>
struct IsCoderValue : std::integral_constant<bool, std::is_arithmetic<T>::value> {};
template <int N, typename T, int W>
struct IsCoderValue<GrelkVector<N, T, W>> : std::true_type {};
template <>
struct IsCoderValue<math::GrelkQuaternion> : std::true_type {};

class Coder {
 public:
  // size zero bytes, position 0.
  explicit Coder(std::uint32_t size = 0);
  // A copy of all of the buffer's bytes (none for a null buffer); throws
  // CoderRangeError when the buffer is larger than a coder can address.
  explicit Coder(const std::shared_ptr<data::Buffer>& buffer);
  // A copy of size bytes from data.
  Coder(std::uint32_t size, const void* data);
  virtual ~Coder() = default;

  Coder(const Coder&) = default;
  Coder& operator=(const Coder&) = default;
  Coder(Coder&&) = default;
  Coder& operator=(Coder&&) = default;

  // Replaces the contents by a copy of n bytes; position 0.
  void assign(const void* data, std::uint32_t n);

  std::uint32_t getPosition() const { return m_Position; }
  std::uint32_t getSize() const { return m_Size; }
  void rewind() { m_Position = 0; }
  std::uint32_t remaining() const { return m_Size - m_Position; }
  bool hasMore() const { return m_Position < m_Size; }
  const std::vector<std::uint8_t>& getData() const { return m_Bytes; }

  // Fixed-size values: integers, floating point, bool (one byte, 0 or 1;
  // any non-zero byte reads as true), GrelkVector and GrelkQuaternion.
  template <typename T>
  typename std::enable_if<IsCoderValue<T>::value>::type put(const T& value) {
    static_assert(std::is_trivially_copyable<T>::value, "raw byte copy");
    if constexpr (std::is_same<T, bool>::value) {
      const std::uint8_t byte = value ? 1 : 0;
      putBytes(&byte, 1);
    } else {
      putBytes(&value, sizeof(T));
    }
  }
  template <typename T>
  typename std::enable_if<IsCoderValue<T>::value>::type get(T& value) {
    static_assert(std::is_trivially_copyable<T>::value, "raw byte copy");
    if constexpr (std::is_same<T, bool>::value) {
      std::uint8_t byte = 0;
      getBytes(&byte, 1);
      value = byte != 0;
    } else {
      getBytes(&value, sizeof(T));
    }
  }
  // The same as get(value), for reading into a fresh variable.
  template <typename T>
  T read() {
    T value{};
    get(value);
    return value;
  }

  // Text: an unsigned 32-bit byte count, then the bytes, no terminator.
  void putString(const std::string& text);
  void getString(std::string& text);

  // Raw bytes, no count.
  void putBytes(const void* data, std::uint32_t n);
  void getBytes(void* data, std::uint32_t n);
  void skip(std::uint32_t n);

  // Appends the bytes other has written so far (those before its position).
  void put(const Coder& other);
  // Makes out a coder over a copy of the next n bytes and moves past them.
  void getCoder(Coder& out, std::uint32_t n);

  void encode(const Codeable& object) { object.encode(*this); }
  void decode(Codeable& object) { object.decode(*this); }

  // A new buffer holding a copy of the bytes written so far.
  std::shared_ptr<data::Buffer> getBuffer() const;
  // The same bytes moved out without a copy, for a writer that is done with
  // the coder; the coder is left empty.
  std::shared_ptr<data::Buffer> takeBuffer();

 private:
  void require(std::uint32_t n, const char* what) const;

  std::uint32_t m_Position = 0;
  std::uint32_t m_Size = 0;
  std::vector<std::uint8_t> m_Bytes;
};

}  // namespace framework
