#pragma once
// Reading the parts of a payload that a peer could lie about: names,
// counts and positions. Each reader checks before it allocates or stores,
// and throws PayloadRefused (which decodePayload turns into a refused
// payload with a log line) instead of taking a value outside the limits.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/data/Coder.h"
#include "framework/math/GrelkVector.h"

namespace framework::network {

class PayloadRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A name: i32 length, then the bytes. Refused when the length is negative,
// over kMaxNameLength or past the payload, or a byte is not printable.
std::string readName(Coder& coder);
// A list's count: refused when negative, over kMaxListEntries, or when that
// many entries of at least entryMinimum bytes each cannot fit in what is left.
std::int32_t readCount(Coder& coder, std::uint32_t entryMinimum);
// A position (four doubles); refused unless isAcceptablePosition.
Vector4d readPosition(Coder& coder);

// A list: its count (readCount), then that many entries, each read by
// readEntry(coder) and appended to out.
template <class Entry, class ReadEntry>
void readEntries(Coder& coder, std::uint32_t entryMinimum, std::vector<Entry>& out, ReadEntry readEntry) {
  const std::int32_t count = readCount(coder, entryMinimum);
  out.reserve(out.size() + static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) out.push_back(readEntry(coder));
}

}  // namespace framework::network
