/*
 * Gives tests the pieces to exercise entity records without real items or creatures. FakeKinds
 * registers kind objects whose maker callbacks build SavedEntity objects and whose reader
 * callbacks look at that class's fields, so a test steers a kind by setting fields and learns from
 * madeBy and the counters what was called. For the file side, FileBytes assembles the expected
 * bytes independently of DataMap, and groupOf cuts one record's keys out of a map for comparison.
 */
#pragma once
// Stand-ins for the item and creature kinds behind entity records, an
// entity that writes and reads a key of its own, and a builder of data-map
// file bytes written straight from the file format, so that tests compare
// whole files byte for byte.
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Entity.h"
#include "framework/NodeComponent.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/rendering/Material.h"
#include "game/saving/EntityKinds.h"
#include "game/saving/StandardKinds.h"

namespace recordtest {

using framework::Vector4d;

// An entity whose class is told by the fields below, with its own key.
class SavedEntity : public framework::Entity {
 public:
  SavedEntity(unsigned sceneType, const Vector4d& position) : Entity(position, nullptr) { setSceneType(sceneType); }

  bool save(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override {
    // Counted so that a test can tell whether the entity's own save ran, whatever else was written
    // to the map.
    ++ownSaves;
    map->setKey(prefix, "Own", ownValue);
    return true;
  }
  bool load(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override {
    ++ownLoads;
    // The fallback of -1 differs from the field's initial 0, which separates a load without the
    // key from a load that never happened.
    map->readOrDefault(prefix, "Own", ownValue, -1);
    return true;
  }

  std::int32_t ownValue = 0;
  int ownSaves = 0;
  int ownLoads = 0;
  // While this is empty, the item type reader in FakeKinds answers nullopt, just as it does for an
  // entity of another class.
  std::optional<std::uint32_t> itemType;
  std::optional<bool> healthy;
  std::optional<grelk::PalmKind::PalmState> palm;
  bool sugarcane = false;
  bool robotHead = false;
  bool robotMoving = false;
  // What the maker was asked for.
  std::string madeBy;
  bool damagedArgument = false;
  bool renewingArgument = false;
};

// Remembers the last material it was given and counts the calls. An index of -1 means that no call
// has come yet, since 0 could be a real index.
class MaterialNode : public framework::component::NodeComponent {
 public:
  void setMaterial(const std::shared_ptr<framework::Material>& material, int index) override {
    lastMaterial = material;
    lastIndex = index;
    ++materialCalls;
  }
  void handlePositionMessage(const framework::messages::PositionMessage&) override {}
  void handleRotationMessage(const framework::messages::OrientationMessage&) override {}
  std::shared_ptr<framework::GrelkMesh> getMeshCollection() override { return nullptr; }
  std::shared_ptr<framework::Material> lastMaterial;
  int lastIndex = -1;
  int materialCalls = 0;
};

// A registry of every saved kind in the shape the saving rules give it,
// whose class tests read SavedEntity's fields and whose makers make
// SavedEntity objects labelled with the maker that made them.
class FakeKinds : public grelk::EntityKinds {
 public:
  using EntityPtr = std::shared_ptr<framework::Entity>;
  using ProcessingPtr = std::shared_ptr<framework::Processing>;

  // The callbacks capture this, so refuseSpawn, foodItems and unhealthyMaterial are read when a
  // kind calls back, and a test may change them after construction. For the same reason the kinds
  // must not call back once this object is gone.
  FakeKinds() {
    using namespace grelk;
    const ItemTypeOf itemTypeOf = [](const framework::Entity& e) {
      return saved(e) ? saved(e)->itemType : std::nullopt;
    };
    const ItemCreator createItem = [this](std::uint32_t itemType, double, const Vector4d& p) -> EntityPtr {
      // Items are told apart by itemType, so they all get scene type 0 here, whichever key their
      // kind is registered under.
      auto e = make("item", 0, p);
      e->itemType = itemType;
      // Only the presence of the key counts, not the mapped bool. With the initial map, item type
      // 3 starts out healthy and gets a MaterialNode, while type 2 keeps an empty healthy and has
      // no node.
      if (foodItems.count(itemType)) {
        e->healthy = true;
        e->addComponent(std::make_shared<MaterialNode>());
      }
      return e;
    };
    const ItemCreator createRegistered = [this](std::uint32_t itemType, double, const Vector4d& p) -> EntityPtr {
      auto e = make("registered", 0, p);
      e->itemType = itemType;
      return e;
    };
    const auto spawn = [this](unsigned type) -> EntityCreator {
      // The flag is tested on each call, not when the kind is registered, so a test can make a
      // later spawn return null.
      return [this, type](const Vector4d& p) -> EntityPtr { return refuseSpawn ? nullptr : make("spawn", type, p); };
    };
    // Unlike spawn, this ignores refuseSpawn and labels the entity with the given name, so a test
    // can see which maker ran.
    const auto made = [this](const std::string& by, unsigned type) -> EntityCreator {
      return [this, by, type](const Vector4d& p) -> EntityPtr { return make(by, type, p); };
    };

    for (unsigned type : {PLAIN_ITEM, CIRCUIT_BOARD}) add(type, std::make_shared<ItemKind>(createItem, itemTypeOf));
    for (unsigned type : {STONE_MINE, STONE}) add(type, std::make_shared<ItemKind>(createItem, itemTypeOf, true));
    for (unsigned type : {FOOD, ROTTEN_FOOD, FUEL}) {
      add(type, std::make_shared<FoodKind>(
                    createItem, itemTypeOf,
                    [](const framework::Entity& e) { return saved(e) ? saved(e)->healthy : std::nullopt; },
                    [](framework::Entity& e, bool healthy) {
                      auto* s = dynamic_cast<SavedEntity*>(&e);
                      // An entity without a health state is refused and left unchanged; false
                      // tells the caller that nothing was set.
                      if (!s || !s->healthy) return false;
                      s->healthy = healthy;
                      return true;
                    },
                    [this] { return unhealthyMaterial; }));
    }
    for (unsigned type : {BUDDY, AXE, DRILL, START_OBJECT, OIL_REFINERY, DIRT_BOMB_TOOL, WEAPON_BLUE_EYE}) {
      add(type, std::make_shared<PlacedKind>(spawn(type), false));
    }
    for (unsigned type : {PORTAL, BOMB_GUN, CANNON}) add(type, std::make_shared<PlacedKind>(spawn(type), true));
    for (unsigned type : {SAPLING, CATAPULT}) add(type, std::make_shared<RegisteredItemKind>(createRegistered, itemTypeOf));
    add(WOODEN_STOREHOUSE,
        std::make_shared<OwnedKind>([this](const Vector4d& p, const ProcessingPtr&) { return make("tower", 12, p); }));
    // Both makers give scene type 14, so madeBy is what separates a palm from a sugarcane. The
    // palm maker also stores its two flags for the test to check.
    add(PALM, std::make_shared<PalmKind>(
                  [this](const Vector4d& p, const ProcessingPtr&, bool damaged, bool renewing) -> EntityPtr {
                    auto e = make("palm", 14, p);
                    e->damagedArgument = damaged;
                    e->renewingArgument = renewing;
                    return e;
                  },
                  [this](const Vector4d& p, const ProcessingPtr&) -> EntityPtr { return make("sugarcane", 14, p); },
                  [](const framework::Entity& e) { return saved(e) ? saved(e)->palm : std::nullopt; },
                  [](const framework::Entity& e) { return saved(e) && saved(e)->sugarcane; }));
    for (unsigned type : {WOOD_LOG, FENCE, METAL_TREE, DROVEN_HOUSE, GRELK_MINE_BOMB}) {
      add(type, std::make_shared<SpawnedKind>(spawn(type), true, true));
    }
    add(ROBOT_HEAD, std::make_shared<FlaggedKind>(FlaggedKind::Flag::RobotMovingHead, made("head", 200),
                                                  [](const framework::Entity& e) { return saved(e) && saved(e)->robotHead; }));
    add(ROBOT_MOVING, std::make_shared<FlaggedKind>(FlaggedKind::Flag::RobotMoving, made("moving", 201),
                                                    [](const framework::Entity& e) { return saved(e) && saved(e)->robotMoving; }));
    // The rotor kinds use made, so refuseSpawn has no effect on them, unlike the spawned kinds
    // registered in the loop above.
    add(ROTOR_GRELK, std::make_shared<SpawnedKind>(made("rotor", 202), true, false));
    add(ROTOR_GRELK_HOUSE, std::make_shared<SpawnedKind>(made("rotorhouse", 205), true, true));
  }

  // Yields null for an entity of another class, so callers test the result before they read a
  // field.
  static const SavedEntity* saved(const framework::Entity& e) { return dynamic_cast<const SavedEntity*>(&e); }

  std::map<std::uint32_t, bool> foodItems{{1, true}, {3, true}};
  bool refuseSpawn = false;
  // One shared object, so a test can compare its pointer with MaterialNode's lastMaterial.
  std::shared_ptr<framework::Material> unhealthyMaterial = std::make_shared<framework::Material>(205u);

 private:
  // Returns the derived type so that the makers can fill in fields before the pointer is converted
  // to EntityPtr.
  std::shared_ptr<SavedEntity> make(const std::string& by, unsigned type, const Vector4d& p) {
    auto e = std::make_shared<SavedEntity>(type, p);
    e->madeBy = by;
    return e;
  }
};

// The keys of one record group ("<prefix>/..."), without the prefix.
inline std::map<std::string, framework::data::DataValue> groupOf(const framework::data::DataMap& file,
                                                                 const std::string& prefix) {
  std::map<std::string, framework::data::DataValue> group;
  for (const auto& [key, value] : file.getEntries()) {
    // The slash keeps longer prefixes out: for prefix "1", the key "1/Own" is stored as "Own" and
    // "10/Own" is skipped. Searching from position 0 accepts a match at the start of the key and
    // nowhere else.
    if (key.rfind(prefix + "/", 0) == 0) group[key.substr(prefix.size() + 1)] = value;
  }
  return group;
}

// Data-map file bytes from the format: records in key order, each
// u32 length, u32 0, then u32 key length, key, u32 tag, value.
class FileBytes {
 public:
  // Unsigned and signed values have the same four-byte layout, so the tag alone tells them apart
  // in the file.
  FileBytes& u32(const std::string& key, std::uint32_t v) { return entry(key, 2, raw(v)); }
  FileBytes& i32(const std::string& key, std::int32_t v) { return entry(key, 1, raw(v)); }
  FileBytes& boolean(const std::string& key, bool v) { return entry(key, 9, {static_cast<unsigned char>(v ? 1 : 0)}); }
  FileBytes& f32(const std::string& key, float v) { return entry(key, 10, raw(v)); }
  // The fourth component is written even when it is left at its default, so the value takes 32
  // bytes, as a quaternion's does; the tags differ.
  FileBytes& vector3(const std::string& key, double x, double y, double z, double w = 0.0) {
    return entry(key, 40, doubles(x, y, z, w));
  }
  FileBytes& quaternion(const std::string& key, double x, double y, double z, double w) {
    return entry(key, 42, doubles(x, y, z, w));
  }
  std::vector<unsigned char> bytes() const {
    std::vector<unsigned char> out;
    for (const auto& record : m_Records) {
      // The length covers the entry but not the eight bytes in front of it. For u32("A", 5) the
      // entry is 4 + 1 + 4 + 4 = 13 bytes, and the whole record takes 21.
      append(out, raw(static_cast<std::uint32_t>(record.second.size())));
      append(out, raw(std::uint32_t{0}));
      append(out, record.second);
    }
    return out;
  }

 private:
  using Bytes = std::vector<unsigned char>;
  template <class T>
  static Bytes raw(T v) {
    // The width comes from the argument's type, which is why callers cast sizes to uint32_t first;
    // a plain size_t could write eight bytes.
    Bytes b(sizeof v);
    std::memcpy(b.data(), &v, sizeof v);  // the test machine is little-endian, as the format
    return b;
  }
  static Bytes doubles(double x, double y, double z, double w) {
    Bytes b;
    for (double d : {x, y, z, w}) append(b, raw(d));
    return b;
  }
  static void append(Bytes& to, const Bytes& from) { to.insert(to.end(), from.begin(), from.end()); }
  FileBytes& entry(const std::string& key, std::uint32_t tag, const Bytes& value) {
    Bytes e = raw(static_cast<std::uint32_t>(key.size()));
    e.insert(e.end(), key.begin(), key.end());
    append(e, raw(tag));
    append(e, value);
    // Adding a key again replaces its record, so a test can override one value of a prepared file.
    m_Records[key] = e;
    return *this;
  }
  // The map's sorting supplies the key order, so the builder methods may be called in whatever
  // order reads best.
  std::map<std::string, Bytes> m_Records;
};

}  // namespace recordtest
