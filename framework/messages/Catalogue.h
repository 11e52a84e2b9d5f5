#pragma once
// The whole message vocabulary in one table: for every message id in use,
// the type that carries it, its flags word, its family, the header to
// include for it, the name the code writes and what the message means. Ids
// 0, 9, 21, 45, 51, 55, 139, 142, 158, 159, 162, 182 (the data-map packet id,
// not a message), 204 and 206 carry nothing.
//
// The name is the message's own class, or the alias that its header declares
// next to it for a family member (`using PositionMessage =
// VectorMessage_base<136>;`): code outside framework/messages/ writes names,
// never numbered family spellings, so a reader sees what a message means.
//
// A row's header may belong to the subsystem that completes the type (the
// chunk data of the LAN game): it includes the catalogue header that
// declares the name. A row whose header is empty names a type that its
// subsystem declares with it; every other row's type and name exist, and
// the catalogue test checks each one's id, flags and type against its row.
#include <cstddef>
#include <cstdint>

namespace framework::messages {

struct CatalogueEntry {
  std::uint16_t id;
  std::uint32_t flags;  // 1 world message, 0x40000000 application and menu message
  const char* type;     // the full type name
  const char* family;   // the family template, "Message" for the plain template, "own" for a class of its own
  const char* header;   // declares the type and its name; empty when built with its subsystem
  const char* alias;    // the name the code writes: the class, or the alias of a family member
  const char* meaning;  // one line: what the message says or asks
};

// Rows in ascending id order, one per id.
const CatalogueEntry* catalogueBegin();
const CatalogueEntry* catalogueEnd();
std::size_t catalogueSize();
// The row of an id, or null when the id carries no message.
const CatalogueEntry* findCatalogueEntry(std::uint16_t id);

}  // namespace framework::messages
