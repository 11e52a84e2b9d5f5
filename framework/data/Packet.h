#pragma once
// A 16-bit type id with a shared byte buffer: one network message (the id is
// the message id) or the whole content of a data file (id 182). Copies share
// the buffer, so a buffer is not changed once its packet has been handed on.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/data/Buffer.h"

namespace framework {
namespace data {

// The id a whole data-map file carries in memory (never written to disk).
constexpr std::uint16_t DataMapPacketId = 182;

class Packet {
 public:
  // id and a new zero-filled buffer of size bytes.
  Packet(std::uint16_t id, std::uint16_t size);
  // id and a shared buffer (a null buffer counts as empty).
  Packet(std::uint16_t id, std::shared_ptr<Buffer> buffer);

  std::uint16_t getId() const { return m_Id; }
  std::shared_ptr<Buffer> getBuffer() const { return m_Buffer; }

  // Replaces the file with the buffer's bytes (Buffer::writeToFile).
  bool writeToFile(const std::string& fileName) const;

 private:
  std::uint16_t m_Id;
  std::shared_ptr<Buffer> m_Buffer;
};

// The whole file as a packet of id 182; null when the file cannot be opened.
std::shared_ptr<Packet> readPacketFromFile(const std::string& fileName);

}  // namespace data
}  // namespace framework
