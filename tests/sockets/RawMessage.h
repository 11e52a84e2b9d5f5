#pragma once
// A network message of any id and payload, for tests of the frame layer:
// the real message types travel the same way.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/data/Buffer.h"
#include "framework/data/Coder.h"
#include "framework/network/NetworkMessage_base.h"

namespace socketstest {

class RawMessage : public framework::network::NetworkMessage_base {
 public:
  RawMessage(int id, std::vector<std::uint8_t> payload) : m_Id(id), m_Payload(std::move(payload)) {}
  void encode(framework::Coder& coder) const override {
    coder.putBytes(m_Payload.data(), static_cast<std::uint32_t>(m_Payload.size()));
  }
  int getTypeId() const override { return m_Id; }

 private:
  int m_Id;
  std::vector<std::uint8_t> m_Payload;
};

inline std::vector<std::uint8_t> bytesOf(const framework::data::Buffer& buffer) {
  return std::vector<std::uint8_t>(buffer.data(), buffer.data() + buffer.size());
}

// "02 AE 00" as bytes.
inline std::vector<std::uint8_t> hexBytes(const std::string& text) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < text.size() + 1; i += 3) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

}  // namespace socketstest
