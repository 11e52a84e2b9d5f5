/*
 * Reads names, list counts and positions from a coder, and throws PayloadRefused when a value
 * breaks the limits. The coder has already moved past the refused value by then, so a caller that
 * catches the exception cannot simply read it again.
 */
#include "framework/network/PayloadReading.h"

#include <string>

#include "framework/network/PayloadLimits.h"

namespace framework::network {

std::string readName(Coder& coder) {
  const std::int32_t length = coder.read<std::int32_t>();
  // Checked before the string is sized, so a length such as 2000000000 never reaches the
  // allocation.
  if (length < 0 || static_cast<std::uint32_t>(length) > kMaxNameLength) {
    throw PayloadRefused("a name of " + std::to_string(length) + " bytes (at most " +
                         std::to_string(kMaxNameLength) + ")");
  }
  std::string name(static_cast<std::size_t>(length), '\0');
  coder.getBytes(name.data(), static_cast<std::uint32_t>(length));
  if (!isAcceptableName(name)) throw PayloadRefused("a name with a byte that is not printable");
  return name;
}

std::int32_t readCount(Coder& coder, std::uint32_t entryMinimum) {
  const std::int32_t count = coder.read<std::int32_t>();
  if (count < 0 || count > kMaxListEntries) {
    throw PayloadRefused("a list of " + std::to_string(count) + " entries (at most " +
                         std::to_string(kMaxListEntries) + ")");
  }
  // Multiplied in 64 bits so that a large entry size cannot wrap to a small product. With 36-byte
  // entries, a count of 64 needs 2304 bytes.
  const std::uint64_t needed = std::uint64_t{entryMinimum} * static_cast<std::uint64_t>(count);
  if (needed > coder.remaining()) {
    throw PayloadRefused("a list of " + std::to_string(count) + " entries in " +
                         std::to_string(coder.remaining()) + " bytes");
  }
  return count;
}

Vector4d readPosition(Coder& coder) {
  const Vector4d position = coder.read<Vector4d>();
  if (!isAcceptablePosition(position)) throw PayloadRefused("a position that is not finite or lies far out");
  return position;
}

}  // namespace framework::network
