/*
 * Turns a map of typed values into a file image and back. Saving runs from save() through
 * encode(), which measures every entry first and then writes it with encodeEntry(); loading runs
 * from load() through decode(), which cuts out one record at a time for decodeEntry(). Three
 * visitors supply the tag, the width and the value bytes of each variant type, and they have to
 * agree with the switch in decodeEntry(). save() and decode() turn standard exceptions from this
 * work into an error line and false.
 */
#include "framework/data/DataMap.h"

#include "framework/data/DamagedCopy.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>

#include <boost/format.hpp>

namespace framework {
namespace data {

namespace detail {
// The order follows DataValue, since readValue() passes which() and DataValueIndex; the range
// check also catches the -100 of a type outside the list.
const char* dataValueTypeName(int variantIndex) {
  static const char* const names[] = {"int32", "uint32", "int64",   "uint64",  "bool",      "float",
                                      "double", "text",  "vector3", "vector4", "quaternion"};
  if (variantIndex < 0 || variantIndex >= static_cast<int>(sizeof(names) / sizeof(names[0]))) {
    return "unknown type";
  }
  return names[variantIndex];
}
}  // namespace detail

namespace {

constexpr std::uint32_t maxU32 = std::numeric_limits<std::uint32_t>::max();

// The tag and the width in the file of each value type.
struct TagOf : boost::static_visitor<std::uint32_t> {
  // An exact overload per type keeps a bool, say, from being promoted and tagged as an int32.
  std::uint32_t operator()(std::int32_t) const { return TagInt32; }
  std::uint32_t operator()(std::uint32_t) const { return TagUInt32; }
  std::uint32_t operator()(std::int64_t) const { return TagInt64; }
  std::uint32_t operator()(std::uint64_t) const { return TagUInt64; }
  std::uint32_t operator()(bool) const { return TagBool; }
  std::uint32_t operator()(float) const { return TagFloat; }
  std::uint32_t operator()(double) const { return TagDouble; }
  std::uint32_t operator()(const std::string&) const { return TagText; }
  std::uint32_t operator()(const GrelkVector<3, double, 0>&) const { return TagVector3; }
  std::uint32_t operator()(const GrelkVector<4, double, 0>&) const { return TagVector4; }
  std::uint32_t operator()(const math::GrelkQuaternion&) const { return TagQuaternion; }
};

// These widths must match what PutValue writes: a bool is one byte in the coder, a text has a
// 4-byte count before it, and the rest go out as sizeof(T) raw bytes. A mismatch would make the
// stored record length wrong.
struct WidthOf : boost::static_visitor<std::uint64_t> {
  std::uint64_t operator()(bool) const { return 1; }
  std::uint64_t operator()(const std::string& text) const { return 4 + text.size(); }
  template <typename T>
  std::uint64_t operator()(const T&) const {
    return sizeof(T);
  }
};

struct PutValue : boost::static_visitor<void> {
  Coder& coder;
  explicit PutValue(Coder& c) : coder(c) {}
  void operator()(const std::string& text) const { coder.putString(text); }
  template <typename T>
  void operator()(const T& value) const {
    coder.put(value);
  }
};

template <typename T>
DataValue decodeValue(Coder& coder) {
  // Built from exactly T, so the variant keeps the type named by the tag and a later get<T>()
  // accepts it.
  return DataValue(coder.read<T>());
}

}  // namespace

std::string makeKey(const std::string& prefix, const std::string& key) {
  if (prefix.empty()) return key;
  return (boost::format("%s/%s") % prefix % key).str();
}

std::string makeIndexedKey(const std::string& prefix, const std::string& key, int index) {
  if (prefix.empty()) return (boost::format("%s_%i") % key % index).str();
  // The index is not padded, so in the map's byte order "slot_10" comes before "slot_2".
  return (boost::format("%s/%s_%i") % prefix % key % index).str();
}

DataMap::DataMap() : m_Entries(std::make_shared<Entries>()) {}

DataMap::DataMap(const std::string& fileName)
    : m_FileName(fileName), m_Entries(std::make_shared<Entries>()) {
  load();
}

bool DataMap::load() {
  const std::shared_ptr<Packet> packet = readPacketFromFile(m_FileName);
  if (!packet) {
    m_LoadResult = LoadResult::Missing;
    return false;
  }
  const bool decoded = decode(*packet);
  m_LoadResult = decoded ? LoadResult::Loaded : LoadResult::Damaged;
  return decoded;
}

bool DataMap::save() const {
  // Tested before the file name, so an empty map bound to no file also counts as saved.
  if (m_Entries->empty()) return true;
  if (m_FileName.empty()) {
    GRELK_ERROR("Error saving DataMap: the map is bound to no file");
    return false;
  }
  try {
    return encode().writeToFile(m_FileName);
  } catch (const std::exception& e) {
    GRELK_ERROR("Error saving DataMap: " << m_FileName << ": " << e.what());
    return false;
  }
}

bool DataMap::setDamagedFileAside() const {
  if (m_FileName.empty()) return false;
  return !keepDamagedCopy(m_FileName).empty();
}

std::uint64_t DataMap::entryLength(const std::string& key, const DataValue& value) {
  // The key "hp" with an int32 gives 4 + 2 + 4 + 4 = 14.
  return 4 + static_cast<std::uint64_t>(key.size()) + 4 + boost::apply_visitor(WidthOf(), value);
}

std::uint32_t DataMap::encodeEntry(Coder& coder, const std::string& key, const DataValue& value) {
  const std::uint32_t start = coder.getPosition();
  coder.putString(key);
  coder.put(boost::apply_visitor(TagOf(), value));
  boost::apply_visitor(PutValue(coder), value);
  return coder.getPosition() - start;
}

Packet DataMap::encode() const {
  // Size the output exactly, so that no key or text is ever too long for a
  // fixed buffer and nothing is written past one.
  std::uint64_t total = 0;
  for (const auto& entry : *m_Entries) {
    const std::uint64_t length = entryLength(entry.first, entry.second);
    if (length > maxU32) throw std::length_error("DataMap entry " + entry.first + " is too large");
    // The 8 bytes are the length and the zero word before each entry, so an entry of 14 bytes
    // takes 22. The 64-bit sum cannot wrap before the check, as each length is at most maxU32.
    total += 8 + length;
    if (total > maxU32) throw std::length_error("DataMap is too large for a file");
  }
  Coder out(static_cast<std::uint32_t>(total));
  for (const auto& entry : *m_Entries) {
    const auto length = static_cast<std::uint32_t>(entryLength(entry.first, entry.second));
    out.put(length);
    out.put(std::uint32_t{0});
    encodeEntry(out, entry.first, entry.second);
  }
  return Packet(DataMapPacketId, out.takeBuffer());
}

bool DataMap::decode(const std::shared_ptr<Packet>& packet) {
  if (!packet) return false;
  return decode(*packet);
}

bool DataMap::decode(const Packet& packet) {
  // Copies of a map share the entries, so they see the clearing and the new entries too.
  m_Entries->clear();
  try {
    Coder coder(packet.getBuffer());
    Coder entry;
    while (coder.hasMore()) {
      const auto length = coder.read<std::uint32_t>();
      coder.skip(4);
      // The entry gets a coder of its own: a bad count inside it cannot read into the next record,
      // and bytes left over, such as the value under an unknown tag, are passed over.
      coder.getCoder(entry, length);
      decodeEntry(entry);
    }
  } catch (const std::exception& e) {
    GRELK_ERROR("Error loading DataMap: " << e.what());
    return false;
  }
  return true;
}

void DataMap::decodeEntry(Coder& coder) {
  std::string key;
  coder.getString(key);
  const auto tag = coder.read<std::uint32_t>();
  DataValue value;  // an unknown tag loads as the int32 0
  switch (tag) {
    case TagInt32: value = decodeValue<std::int32_t>(coder); break;
    case TagUInt32: value = decodeValue<std::uint32_t>(coder); break;
    case TagInt64: value = decodeValue<std::int64_t>(coder); break;
    case TagUInt64: value = decodeValue<std::uint64_t>(coder); break;
    case TagBool: value = decodeValue<bool>(coder); break;
    case TagFloat: value = decodeValue<float>(coder); break;
    case TagDouble: value = decodeValue<double>(coder); break;
    case TagText: {
      std::string text;
      coder.getString(text);
      value = std::move(text);
      break;
    }
    case TagVector3: value = decodeValue<GrelkVector<3, double, 0>>(coder); break;
    case TagVector4: value = decodeValue<GrelkVector<4, double, 0>>(coder); break;
    case TagQuaternion: value = decodeValue<math::GrelkQuaternion>(coder); break;
    default: break;
  }
  // Files are written in key order, so a key usually goes at the end: one
  // comparison instead of a search down the tree.
  Entries& entries = *m_Entries;
  // The comparison is strict because emplace_hint() would keep the old value of an equal key:
  // after "a" and "c", a "d" is appended, while "b" or a second "c" takes the other branch.
  if (entries.empty() || entries.rbegin()->first < key) {
    entries.emplace_hint(entries.end(), std::move(key), std::move(value));
  } else {
    entries[std::move(key)] = std::move(value);  // a later record wins
  }
}

}  // namespace data
}  // namespace framework
