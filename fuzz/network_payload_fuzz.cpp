// Every decoder of a received payload (network::decodePayload and the
// message types that travel between games): a refused payload leaves the
// coder where it was; a decoded one leaves it just past its payload and
// encodes back to exactly the payload's bytes (so nothing was read beyond
// them, nothing was left over and no value changed on the way). A payload of
// the fixed 40-byte vector form is taken exactly when it is 40 bytes and
// all of them arrived.
//
// Input: the received bytes, then the declared payload length (u32,
// little-endian), then one byte choosing the message type.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "framework/data/Coder.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/NetworkMessages.h"
#include "framework/network/DecodePayload.h"
#include "framework/network/EncodePayload.h"
#include "fuzz/FuzzSupport.h"
#include "game/network/ChunkData.h"

namespace {

using framework::Coder;

std::vector<std::uint8_t> encoded(const framework::network::NetworkMessage_base& message) {
  Coder out;
  FUZZ_CHECK(framework::network::encodePayload(message, out), "a decoded message does not fit a frame");
  const auto& bytes = out.getData();
  return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + out.getPosition());
}

// Returns whether the payload was taken.
template <class M>
bool decodeAndCheck(const std::vector<std::uint8_t>& received, std::uint32_t declared) {
  Coder coder(static_cast<std::uint32_t>(received.size()), received.data());
  const std::optional<M> message = framework::network::decodePayload<M>(coder, declared);
  if (!message) {
    FUZZ_CHECK(coder.getPosition() == 0, "a refused payload moved the coder");
    return false;
  }
  FUZZ_CHECK(declared <= received.size(), "a payload was taken although it did not all arrive");
  FUZZ_CHECK(coder.getPosition() == declared, "a decoded payload left the coder elsewhere than past its end");
  const std::vector<std::uint8_t> out = encoded(*message);
  FUZZ_CHECK(out.size() == declared && std::equal(out.begin(), out.end(), received.begin()),
             "a message encodes to other bytes than its payload");
  Coder back(static_cast<std::uint32_t>(out.size()), out.data());
  const std::optional<M> again = framework::network::decodePayload<M>(back, static_cast<std::uint32_t>(out.size()));
  FUZZ_CHECK(again && encoded(*again) == out, "a message changed on its way through the wire");
  return true;
}

template <class M>
void decodeVector(const std::vector<std::uint8_t>& received, std::uint32_t declared) {
  const bool taken = decodeAndCheck<M>(received, declared);
  FUZZ_CHECK(taken == (declared == 40 && declared <= received.size()),
             "a vector payload was refused although it fits, or taken although it does not");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const std::uint8_t type = provider.ConsumeIntegral<std::uint8_t>();
  const std::uint32_t declared = provider.ConsumeIntegral<std::uint32_t>();
  const std::vector<std::uint8_t> received = provider.ConsumeRemainingBytes<std::uint8_t>();
  namespace msg = framework::messages;
  switch (type % 13) {
    case 0: decodeVector<msg::PositionMessage>(received, declared); break;
    case 1: decodeVector<msg::OrientationMessage>(received, declared); break;
    case 2: decodeVector<msg::DigCraterMessage>(received, declared); break;
    case 3: decodeVector<msg::CarveTerrainMessage>(received, declared); break;
    case 4: decodeVector<msg::FillTerrainMessage>(received, declared); break;
    case 5: decodeAndCheck<msg::ConnectMessage>(received, declared); break;
    case 6: decodeAndCheck<msg::DisconnectMessage>(received, declared); break;
    case 7: decodeAndCheck<msg::ServerTextMessage>(received, declared); break;
    case 8: decodeAndCheck<msg::ClientIdMessage>(received, declared); break;
    case 9: decodeAndCheck<msg::OtherClientsMessage>(received, declared); break;
    case 10: decodeAndCheck<msg::OtherClientsPositionsMessage>(received, declared); break;
    case 11: decodeAndCheck<msg::ChunksSentMessage>(received, declared); break;
    default: decodeAndCheck<grelk::ChunkDataMessage>(received, declared); break;
  }
  return 0;
}
