// Every decoder of a received payload (network::decodePayload and the
// message types that travel between games): a payload is refused exactly
// when its frame declares more bytes than were received or fewer than its
// type needs; a decoded message leaves the coder just past its payload,
// encodes to the payload's own bytes and decodes to the same values.
//
// Input: the received bytes, then the declared payload length (u32,
// little-endian), then one byte choosing the message type.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "framework/data/Coder.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/network/DecodePayload.h"
#include "fuzz/FuzzSupport.h"

namespace {

using framework::Coder;

template <class M>
bool sameMessage(const M& a, const M& b) {
  return a.getMessageId() == b.getMessageId() && a.getFlags() == b.getFlags() &&
         fuzz::sameBits(a.getFactor(), b.getFactor()) && fuzz::sameBits(a.getVector(), b.getVector());
}

template <class M>
void decodeAndCheck(const std::vector<std::uint8_t>& received, std::uint32_t declared) {
  Coder coder(static_cast<std::uint32_t>(received.size()), received.data());
  const std::uint32_t available = coder.remaining();
  const std::optional<M> message = framework::network::decodePayload<M>(coder, declared);
  const bool fits = declared <= available && declared >= M::kMinimumPayloadSize;
  FUZZ_CHECK(message.has_value() == fits, "a payload was refused although it fits, or taken although it does not");
  if (!message) {
    FUZZ_CHECK(coder.getPosition() == 0, "a refused payload moved the coder");
    return;
  }
  FUZZ_CHECK(coder.getPosition() == declared, "a decoded payload left the coder elsewhere than past its end");

  Coder out(M::kMinimumPayloadSize);
  message->encode(out);
  FUZZ_CHECK(out.getPosition() == M::kMinimumPayloadSize, "a message wrote another length than it needs");
  FUZZ_CHECK(std::equal(out.getData().begin(), out.getData().end(), received.begin()),
             "a message encodes to other bytes than its payload");
  Coder back(out.getPosition(), out.getData().data());
  const std::optional<M> again = framework::network::decodePayload<M>(back, out.getPosition());
  FUZZ_CHECK(again && sameMessage(*message, *again), "a message changed on its way through the wire");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const std::uint8_t type = provider.ConsumeIntegral<std::uint8_t>();
  const std::uint32_t declared = provider.ConsumeIntegral<std::uint32_t>();
  const std::vector<std::uint8_t> received = provider.ConsumeRemainingBytes<std::uint8_t>();
  using framework::messages::CarveTerrainMessage;
  using framework::messages::DigCraterMessage;
  using framework::messages::FillTerrainMessage;
  using framework::messages::OrientationMessage;
  using framework::messages::PositionMessage;
  switch (type % 5) {
    case 0: decodeAndCheck<PositionMessage>(received, declared); break;  // position
    case 1: decodeAndCheck<OrientationMessage>(received, declared); break;  // orientation
    case 2: decodeAndCheck<DigCraterMessage>(received, declared); break;  // terrain edits
    case 3: decodeAndCheck<CarveTerrainMessage>(received, declared); break;
    default: decodeAndCheck<FillTerrainMessage>(received, declared); break;
  }
  return 0;
}
