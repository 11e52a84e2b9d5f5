#include "framework/network/OtherClientsList.h"

#include "framework/data/Coder.h"
#include "framework/network/PayloadReading.h"

namespace framework::messages {

namespace {
// An id and an empty name.
constexpr std::uint32_t kSmallestEntry = 8;
}  // namespace

void OtherClientsList::encode(Coder& coder) const {
  coder.put(static_cast<std::int32_t>(m_Entries.size()));
  for (const Entry& entry : m_Entries) {
    coder.put(entry.id);
    coder.putString(entry.name);
  }
}

void OtherClientsList::decode(Coder& coder) {
  const std::int32_t count = network::readCount(coder, kSmallestEntry);
  m_Entries.reserve(m_Entries.size() + static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    Entry entry;
    entry.id = coder.read<std::int32_t>();
    entry.name = network::readName(coder);
    m_Entries.push_back(std::move(entry));
  }
}

}  // namespace framework::messages
