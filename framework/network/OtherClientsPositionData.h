#pragma once
// Where the clients of a LAN game are, by id.
//
// Wire: i32 count, then per entry i32 id and a position (four f64).
// Decoding refuses (PayloadRefused) a count outside 0..64 or one that
// cannot fit in the payload, and any position that is not finite or lies
// far out.
#include <cstdint>
#include <vector>

#include "framework/data/Codeable.h"
#include "framework/math/GrelkVector.h"

namespace framework::messages {

class OtherClientsPositionData : public Codeable {
 public:
  // The count of an empty list.
  static constexpr std::uint32_t kMinimumPayloadSize = 4;

  struct Entry {
    std::int32_t id = 0;
    Vector4d position;
  };

  OtherClientsPositionData() = default;
  explicit OtherClientsPositionData(std::vector<Entry> entries) : m_Entries(std::move(entries)) {}

  void encode(Coder& coder) const override;
  // Appends the decoded entries to the list.
  void decode(Coder& coder) override;

  const std::vector<Entry>& getEntries() const { return m_Entries; }
  void add(std::int32_t id, const Vector4d& position) { m_Entries.push_back({id, position}); }

 private:
  std::vector<Entry> m_Entries;
};

}  // namespace framework::messages
