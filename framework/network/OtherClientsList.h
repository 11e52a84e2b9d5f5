#pragma once
// The clients of a LAN game by id and name, as the host tells a joining
// client who is there already.
//
// Wire: i32 count, then per entry i32 id and the name (i32 length, bytes).
// Decoding refuses (PayloadRefused) a count outside 0..64 or one that
// cannot fit in the payload, and names over 32 bytes or not printable.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/data/Codeable.h"

namespace framework::messages {

class OtherClientsList : public Codeable {
 public:
  // The count of an empty list.
  static constexpr std::uint32_t kMinimumPayloadSize = 4;

  struct Entry {
    std::int32_t id = 0;
    std::string name;
    bool operator==(const Entry& other) const { return id == other.id && name == other.name; }
  };

  OtherClientsList() = default;
  explicit OtherClientsList(std::vector<Entry> entries) : m_Entries(std::move(entries)) {}

  void encode(Coder& coder) const override;
  // Appends the decoded entries to the list.
  void decode(Coder& coder) override;

  const std::vector<Entry>& getEntries() const { return m_Entries; }
  void add(std::int32_t id, const std::string& name) { m_Entries.push_back({id, name}); }

 private:
  std::vector<Entry> m_Entries;
};

}  // namespace framework::messages
