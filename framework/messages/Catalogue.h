#pragma once
// The whole message vocabulary in one table: for every message id in use,
// the type that carries it, its flags word, its family and the header that
// defines it. Ids 0, 9, 21, 45, 51, 55, 139, 142, 158, 159, 162, 182 (the
// data-map packet id, not a message), 186, 190, 204 and 206 carry nothing.
//
// A row whose header is empty names a type that is built with its own
// subsystem (the network payloads); every other row's type exists, and the
// catalogue test checks each one's id and flags against its row.
#include <cstddef>
#include <cstdint>

namespace framework::messages {

struct CatalogueEntry {
  std::uint16_t id;
  std::uint32_t flags;  // 1 world message, 0x40000000 application and menu message
  const char* type;     // the full type name
  const char* family;   // the family template, "Message" for the plain template, "own" for a class of its own
  const char* header;   // where the type is defined; empty when built with its subsystem
};

// Rows in ascending id order, one per id.
const CatalogueEntry* catalogueBegin();
const CatalogueEntry* catalogueEnd();
std::size_t catalogueSize();
// The row of an id, or null when the id carries no message.
const CatalogueEntry* findCatalogueEntry(std::uint16_t id);

}  // namespace framework::messages
