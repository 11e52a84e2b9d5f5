#pragma once
// The key-value store behind every saved file: settings, game data, worlds,
// players, islands and the entity files beside the chunks.
//
// A map is bound to one file; load() reads it whole, save() replaces it
// whole (through a temporary file, see FileWrite.h). Keys are plain byte
// strings in byte order; values are one of eleven types and keep their exact
// type: a value stored as int32 reads back only as int32.
//
// File format, little-endian, no header: one record per entry in ascending
// key order, each record
//     u32 L (length of the entry), u32 0 (ignored when read), L bytes entry
// and each entry
//     u32 key length K, K key bytes, u32 type tag, the value's bytes.
// An empty map is an empty file. See README.md for the tags.
//
// No lock: a map is used by its owner's thread only. Copies share entries.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include <boost/variant.hpp>

#include "framework/data/Coder.h"
#include "framework/math/GrelkVector.h"
#include "framework/platform/Logging.h"
#include "framework/data/Packet.h"
#include "framework/math/GrelkQuaternion.h"

namespace framework {
namespace data {

// In this order: the variant index is the position in this list.
using DataValue = boost::variant<std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, bool,
                                 float, double, std::string, GrelkVector<3, double, 0>,
                                 GrelkVector<4, double, 0>, math::GrelkQuaternion>;

// Type tags as written in files.
enum DataTag : std::uint32_t {
  TagInt32 = 1,
  TagUInt32 = 2,
  TagInt64 = 3,
  TagUInt64 = 4,
  TagBool = 9,
  TagFloat = 10,
  TagDouble = 11,
  TagText = 30,
  TagVector3 = 40,
  TagVector4 = 41,
  TagQuaternion = 42,
};

namespace detail {
template <typename T, typename... Types>
struct IndexOf;
template <typename T, typename... Rest>
struct IndexOf<T, T, Rest...> : std::integral_constant<int, 0> {};
template <typename T, typename First, typename... Rest>
struct IndexOf<T, First, Rest...>
    : std::integral_constant<int, 1 + IndexOf<T, Rest...>::value> {};
template <typename T>
struct IndexOf<T> : std::integral_constant<int, -100> {};

template <typename T>
struct DataValueIndex
    : IndexOf<T, std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, bool, float, double,
              std::string, GrelkVector<3, double, 0>, GrelkVector<4, double, 0>,
              math::GrelkQuaternion> {};

// Keeps a default argument from taking part in deducing T.
template <typename T>
struct NonDeduced {
  using type = T;
};

const char* dataValueTypeName(int variantIndex);
}  // namespace detail

// True for exactly the eleven value types.
template <typename T>
struct IsDataValue : std::integral_constant<bool, (detail::DataValueIndex<T>::value >= 0)> {};

// "prefix/key", or the key alone when the prefix is empty.
std::string makeKey(const std::string& prefix, const std::string& key);
// "prefix/key_index", or "key_index" when the prefix is empty.
std::string makeIndexedKey(const std::string& prefix, const std::string& key, int index);

class DataMap {
 public:
  using Entries = std::map<std::string, DataValue>;

  enum class LoadResult {
    NotLoaded,  // no load yet, or the map has no file
    Missing,    // the file could not be opened
    Loaded,
    Damaged,    // the file was read but did not decode; partial entries kept
  };

  // No file, no entries.
  DataMap();
  // Binds the file and loads it; a missing file leaves the map empty.
  explicit DataMap(const std::string& fileName);
  virtual ~DataMap() = default;

  const std::string& getFileName() const { return m_FileName; }
  // Binds the file without reading it (a later load() or save() uses it);
  // the entries stay as they are, and nothing has been loaded from it yet.
  void bindFile(const std::string& fileName) {
    m_FileName = fileName;
    m_LoadResult = LoadResult::NotLoaded;
  }

  // Reads the bound file. False with the entries untouched when it cannot
  // be opened (nothing logged); otherwise the result of decode().
  bool load();
  // Replaces the bound file with the encoded map, through a synced
  // temporary file and a rename. An empty map writes nothing and leaves an
  // existing file as it is (true). A failure is logged as "[error] " and
  // returns false; the old file then stays whole.
  bool save() const;
  // How the latest load() went; callers use it to set a damaged file aside.
  LoadResult getLoadResult() const { return m_LoadResult; }
  // Renames the bound file to "<name>.bad" (or "<name>.bad.1", ... when
  // older copies are there: none is replaced), so the damaged file is kept
  // for a look while the game goes on with defaults. False with an
  // "[error] " line when it cannot.
  bool setDamagedFileAside() const;

  // The file image as a packet of id 182. Throws std::length_error when the
  // map would not fit a file (more than 4 GiB).
  Packet encode() const;
  // Replaces the entries by the packet's. A damaged image logs
  // "[error] Error loading DataMap: <reason>", keeps the entries decoded
  // before the damage and returns false.
  bool decode(const Packet& packet);
  // As above; a null packet changes nothing and returns false.
  bool decode(const std::shared_ptr<Packet>& packet);

  // Writes one entry (key length, key, tag, value) at the coder's position;
  // returns its length. Throws CoderRangeError when the coder has no room.
  static std::uint32_t encodeEntry(Coder& coder, const std::string& key, const DataValue& value);
  // The length encodeEntry would write.
  static std::uint64_t entryLength(const std::string& key, const DataValue& value);
  // Reads one entry and stores it; an unknown tag stores the int32 0.
  void decodeEntry(Coder& coder);

  template <typename T>
  void set(const std::string& key, const T& value) {
    static_assert(IsDataValue<T>::value,
                  "a data map holds int32, uint32, int64, uint64, bool, float, double, "
                  "std::string, GrelkVector<3/4,double,0> or GrelkQuaternion");
    (*m_Entries)[key] = value;
  }
  void set(const std::string& key, const char* text) { set(key, std::string(text)); }
  void set(const std::string& key, const DataValue& value) { (*m_Entries)[key] = value; }
  template <typename T>
  void setKey(const std::string& prefix, const std::string& key, const T& value) {
    set(makeKey(prefix, key), value);
  }
  template <typename T>
  void setIndexedKey(const std::string& prefix, const std::string& key, int index, const T& value) {
    set(makeIndexedKey(prefix, key, index), value);
  }

  bool contains(const std::string& key) const { return m_Entries->count(key) != 0; }
  bool containsKey(const std::string& prefix, const std::string& key) const {
    return contains(makeKey(prefix, key));
  }
  void clear() { m_Entries->clear(); }
  std::size_t size() const { return m_Entries->size(); }
  bool empty() const { return m_Entries->empty(); }
  const Entries& getEntries() const { return *m_Entries; }

  // The value of type T under the key; boost::bad_get when it holds another
  // type. A missing key is first inserted as the int32 0 (so it reads as 0
  // for int32 and raises for every other T).
  template <typename T>
  T get(const std::string& key) {
    static_assert(IsDataValue<T>::value, "not a data-map value type");
    return boost::get<T>((*m_Entries)[key]);
  }

  // out = the value under makeKey(prefix, key), or defaultValue when the key
  // is missing (nothing inserted). boost::bad_get when it holds another type.
  template <typename T>
  void getOrDefault(const std::string& prefix, const std::string& key, T& out,
                    const typename detail::NonDeduced<T>::type& defaultValue) const {
    static_assert(IsDataValue<T>::value, "not a data-map value type");
    const auto found = m_Entries->find(makeKey(prefix, key));
    out = found == m_Entries->end() ? defaultValue : boost::get<T>(found->second);
  }

  // The reads for file loaders: a missing key gives the default; a key of
  // the wrong type also gives the default, with a "[warn ] " line, instead
  // of raising. Nothing is ever inserted.
  template <typename T>
  T getOr(const std::string& key, const typename detail::NonDeduced<T>::type& defaultValue) const {
    T out{};
    readValue(key, out, defaultValue);
    return out;
  }
  // As getOrDefault, but safe as getOr; true when the stored value was used.
  template <typename T>
  bool readOrDefault(const std::string& prefix, const std::string& key, T& out,
                     const typename detail::NonDeduced<T>::type& defaultValue) const {
    return readValue(makeKey(prefix, key), out, defaultValue);
  }

 private:
  template <typename T>
  bool readValue(const std::string& key, T& out, const T& defaultValue) const {
    static_assert(IsDataValue<T>::value, "not a data-map value type");
    const auto found = m_Entries->find(key);
    if (found != m_Entries->end()) {
      if (const T* value = boost::get<T>(&found->second)) {
        out = *value;
        return true;
      }
      GRELK_WARN("DataMap " << m_FileName << ": key " << key << " holds a "
                            << detail::dataValueTypeName(found->second.which()) << ", not a "
                            << detail::dataValueTypeName(detail::DataValueIndex<T>::value)
                            << "; using the default");
    }
    out = defaultValue;
    return false;
  }

  std::string m_FileName;
  std::shared_ptr<Entries> m_Entries;
  LoadResult m_LoadResult = LoadResult::NotLoaded;
};

}  // namespace data
}  // namespace framework
