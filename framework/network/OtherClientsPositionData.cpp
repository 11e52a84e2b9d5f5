/*
 * Writes the entries as a count followed by ids and positions, and reads them back through the
 * shared payload checks, whose exceptions pass out of decode.
 */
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
  // At 36 bytes an entry, a count of 3 needs 108 bytes left.
  network::readEntries(coder, kEntrySize, m_Entries, [](Coder& in) {
    Entry entry;
    entry.id = in.read<std::int32_t>();
    entry.position = network::readPosition(in);
    return entry;
  });
}

}  // namespace framework::messages
