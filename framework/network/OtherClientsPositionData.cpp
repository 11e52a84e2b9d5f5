#include "framework/network/OtherClientsPositionData.h"

#include "framework/data/Coder.h"
#include "framework/network/PayloadReading.h"

namespace framework::messages {

namespace {
// An id and four doubles.
constexpr std::uint32_t kEntrySize = 4 + 32;
}  // namespace

void OtherClientsPositionData::encode(Coder& coder) const {
  coder.put(static_cast<std::int32_t>(m_Entries.size()));
  for (const Entry& entry : m_Entries) {
    coder.put(entry.id);
    coder.put(entry.position);
  }
}

void OtherClientsPositionData::decode(Coder& coder) {
  const std::int32_t count = network::readCount(coder, kEntrySize);
  m_Entries.reserve(m_Entries.size() + static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    Entry entry;
    entry.id = coder.read<std::int32_t>();
    entry.position = network::readPosition(coder);
    m_Entries.push_back(entry);
  }
}

}  // namespace framework::messages
