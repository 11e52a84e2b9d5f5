/*
 * Writes and reads the client list as a count followed by id and name pairs.
 */
#include "framework/network/OtherClientsList.h"

#include "framework/data/Coder.h"
#include "framework/network/PayloadReading.h"

namespace framework::messages {

namespace {
// An id and an empty name.
constexpr std::uint32_t kSmallestEntry = 8;
}  // namespace

void OtherClientsList::encode(Coder& coder) const {
  // A list holding one client named Bob takes 4 + 4 + 4 + 3 = 15 bytes.
  coder.put(static_cast<std::int32_t>(m_Entries.size()));
  for (const Entry& entry : m_Entries) {
    coder.put(entry.id);
    coder.putString(entry.name);
  }
}

void OtherClientsList::decode(Coder& coder) {
  network::readEntries(coder, kSmallestEntry, m_Entries, [](Coder& in) {
    Entry entry;
    // Id before name, the order in which encode writes them.
    entry.id = in.read<std::int32_t>();
    entry.name = network::readName(in);
    return entry;
  });
}

}  // namespace framework::messages
