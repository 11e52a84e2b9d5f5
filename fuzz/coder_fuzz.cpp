// The byte buffer and the coder: a list of reads (drawn from the input) runs
// over the rest of the input, and every value read is written again into a
// second coder of the same size. A read that does not fit must throw and
// leave the position alone; what was written must be the bytes that were
// read (a bool written back is 0 or 1); a sub-coder and a buffer copy must
// hold exactly their bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/data/Coder.h"
#include "framework/math/GrelkVector.h"
#include "framework/data/Buffer.h"
#include "framework/math/GrelkQuaternion.h"
#include "fuzz/FuzzSupport.h"

namespace {

using framework::Coder;
using framework::CoderRangeError;

struct Mirror {
  Coder& in;
  Coder& out;
  std::vector<bool>& boolAt;  // the input bytes that were read as a bool

  template <typename T>
  void value() {
    const std::uint32_t at = in.getPosition();
    const T read = in.read<T>();
    if constexpr (std::is_same<T, bool>::value) boolAt[at] = true;
    out.put(read);
  }
  void text() {
    std::string read;
    in.getString(read);
    out.putString(read);
  }
  void bytes(std::uint32_t n) {
    // Room for what is left and one byte more: a read past the end must be
    // refused before it writes anything (the address sanitizer would see it).
    std::vector<std::uint8_t> read(std::min<std::uint32_t>(n, in.remaining() + 1));
    in.getBytes(read.data(), n);
    out.putBytes(read.data(), n);
  }
  void skipped(std::uint32_t n, const std::vector<std::uint8_t>& source) {
    const std::uint32_t at = in.getPosition();
    in.skip(n);
    out.putBytes(source.data() + at, n);
  }
  void subCoder(std::uint32_t n, const std::vector<std::uint8_t>& source) {
    const std::uint32_t at = in.getPosition();
    Coder part;
    in.getCoder(part, n);
    FUZZ_CHECK(part.getSize() == n && part.getPosition() == 0, "a sub-coder has the wrong size");
    FUZZ_CHECK(std::equal(part.getData().begin(), part.getData().end(), source.begin() + at),
               "a sub-coder holds other bytes");
    part.skip(n);
    out.put(part);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const std::vector<std::uint8_t> steps = provider.ConsumeBytes<std::uint8_t>(provider.ConsumeIntegralInRange(0, 48));
  // How much of the buffer a copy takes; up to two bytes more than it holds.
  const std::uint16_t copyMargin = provider.ConsumeIntegral<std::uint16_t>();
  const std::vector<std::uint8_t> source = provider.ConsumeRemainingBytes<std::uint8_t>();
  const std::size_t part = copyMargin % (source.size() + 3);

  const auto buffer = std::make_shared<framework::data::Buffer>(source.size(), source.data());
  Coder in(buffer);
  FUZZ_CHECK(in.getSize() == source.size() && in.getData() == source, "a coder does not hold its buffer's bytes");
  Coder out(in.getSize());
  std::vector<bool> boolAt(source.size(), false);
  Mirror mirror{in, out, boolAt};

  for (std::uint8_t step : steps) {
    const std::uint32_t before = in.getPosition();
    // The high bits give a length for the steps that take one; past the end
    // now and then, near it mostly.
    const std::uint32_t n = (step >> 4) == 15 ? 0xFFFFFFF0u : (step >> 4) * 3u;
    try {
      switch (step % 16) {
        case 0: mirror.value<std::int8_t>(); break;
        case 1: mirror.value<std::uint16_t>(); break;
        case 2: mirror.value<std::int32_t>(); break;
        case 3: mirror.value<std::uint32_t>(); break;
        case 4: mirror.value<std::int64_t>(); break;
        case 5: mirror.value<std::uint64_t>(); break;
        case 6: mirror.value<float>(); break;
        case 7: mirror.value<double>(); break;
        case 8: mirror.value<bool>(); break;
        case 9: mirror.value<framework::Vector3d>(); break;
        case 10: mirror.value<framework::Vector4d>(); break;
        case 11: mirror.value<framework::math::GrelkQuaternion>(); break;
        case 12: mirror.text(); break;
        case 13: mirror.bytes(n); break;
        case 14: mirror.skipped(n, source); break;
        default: mirror.subCoder(n, source); break;
      }
    } catch (const CoderRangeError&) {
      FUZZ_CHECK(in.getPosition() == before, "a refused read moved the coder");
    }
    FUZZ_CHECK(out.getPosition() == in.getPosition(), "what was read and what was written differ in length");
  }

  const std::vector<std::uint8_t>& written = out.getData();
  for (std::uint32_t i = 0; i < in.getPosition(); ++i) {
    const std::uint8_t expected = boolAt[i] ? (source[i] != 0 ? 1 : 0) : source[i];
    FUZZ_CHECK(written[i] == expected, "a value read and written again changed its bytes");
  }

  // The written bytes leave the coder whole; a copy from the front of a
  // buffer holds exactly what it asked for, or is refused.
  const auto copy = out.getBuffer();
  FUZZ_CHECK(copy->size() == out.getPosition() && std::equal(copy->bytes().begin(), copy->bytes().end(), written.begin()),
             "a coder's buffer is not what it wrote");
  try {
    framework::data::Buffer front(part, buffer);
    FUZZ_CHECK(part <= source.size() && std::equal(front.bytes().begin(), front.bytes().end(), source.begin()),
               "a buffer copied other bytes");
  } catch (const std::out_of_range&) {
    FUZZ_CHECK(part > source.size(), "a buffer refused a copy that fits");
  }
  const std::uint32_t end = out.getPosition();
  const auto taken = out.takeBuffer();
  FUZZ_CHECK(taken->size() == end && out.getSize() == 0, "a taken buffer left bytes behind");
  try {
    out.put(std::uint8_t{1});
    FUZZ_CHECK(false, "an empty coder took a byte");
  } catch (const CoderRangeError&) {
  }
  return 0;
}
