/*
 * Builds packets around a shared buffer and leaves the file work to Buffer.
 */
#include "framework/data/Packet.h"

namespace framework {
namespace data {

Packet::Packet(std::uint16_t id, std::uint16_t size)
    : m_Id(id), m_Buffer(std::make_shared<Buffer>(size)) {}

Packet::Packet(std::uint16_t id, std::shared_ptr<Buffer> buffer)
    : m_Id(id), m_Buffer(buffer ? std::move(buffer) : std::make_shared<Buffer>()) {}

bool Packet::writeToFile(const std::string& fileName) const {
  return m_Buffer->writeToFile(fileName);
}

std::shared_ptr<Packet> readPacketFromFile(const std::string& fileName) {
  std::shared_ptr<Buffer> buffer = Buffer::readFromFile(fileName);
  // Tested before the packet is built, since the constructor would turn null into an empty buffer
  // and a failed read would look like an empty file.
  if (!buffer) return nullptr;
  return std::make_shared<Packet>(DataMapPacketId, std::move(buffer));
}

}  // namespace data
}  // namespace framework
