/*
 * Fills a registry of entity kinds, answers lookups from it, and holds the one registry installed
 * for the program. Registration functions fill it through add, which keeps two maps in step:
 * entries by scene type, and the owning scene type by item type. Lookups go through these maps and
 * change nothing. One mutex guards the swapping and fetching of the installed pointer but not the
 * registry's contents, so filling must be finished before installing.
 */
#include "game/saving/EntityKinds.h"

#include <mutex>
#include <utility>

#include "framework/platform/Logging.h"
#include "game/saving/EntityRecordKeys.h"

namespace grelk {

namespace EntityKinds_cpp {

std::mutex& installLock() {
  static std::mutex lock;
  return lock;
}

// A function-local static, so the first caller builds an empty registry and none meets a null one.
// Use the returned reference only while installLock is held.
std::shared_ptr<const EntityKinds>& installed() {
  static std::shared_ptr<const EntityKinds> kinds = std::make_shared<const EntityKinds>();
  return kinds;
}

// Moves a part given for an entry into it, unless the entry has one already.
template <class Part>
bool takePart(Part& mine, Part& given, std::uint32_t sceneType, const char* name) {
  if (!given) return true;
  if (mine) {
    GRELK_ERROR("Scene type " << sceneType << ": its " << name << " is registered twice; the first one stays");
    return false;
  }
  mine = std::move(given);
  return true;
}

}  // namespace EntityKinds_cpp

bool EntityKinds::add(EntityKindEntry entry) {
  using EntityKinds_cpp::takePart;
  const std::uint32_t sceneType = entry.sceneType;
  // A bare entry is made only if the scene type has none, so later calls add to the same one. It
  // stays even if the parts given are then refused.
  EntityKindEntry& kind = m_Entries.try_emplace(sceneType, sceneType).first->second;
  bool accepted = takePart(kind.make, entry.make, sceneType, "maker");
  // takePart stands left of && so that it runs even after the maker was refused; the other way
  // round, that refusal would also drop a good record rule.
  accepted = takePart(kind.saved, entry.saved, sceneType, "record rule") && accepted;
  for (auto& [itemType, creator] : entry.items) {
    const auto owner = m_KindOfItem.find(itemType);
    // An owned item type is refused even when its owner is this same scene type. The message reads
    // owner only if creator is set, because an empty creator can arrive here with owner at the end
    // of the map.
    if (owner != m_KindOfItem.end() || !creator) {
      GRELK_ERROR("Item type " << itemType << " for scene type " << sceneType << ": "
                               << (creator ? "it already belongs to scene type " + std::to_string(owner->second)
                                           : std::string("no maker given"))
                               << "; refused");
      accepted = false;
      continue;
    }
    m_KindOfItem.emplace(itemType, sceneType);
    kind.items.emplace(itemType, std::move(creator));
  }
  return accepted;
}

bool EntityKinds::add(std::uint32_t sceneType, std::shared_ptr<const EntityKind> saved) {
  return add(EntityKindEntry(sceneType).savedAs(std::move(saved)));
}

const EntityKindEntry* EntityKinds::entry(std::uint32_t sceneType) const {
  const auto found = m_Entries.find(sceneType);
  return found == m_Entries.end() ? nullptr : &found->second;
}

std::vector<std::uint32_t> EntityKinds::sceneTypes() const {
  std::vector<std::uint32_t> types;
  types.reserve(m_Entries.size());
  for (const auto& kind : m_Entries) types.push_back(kind.first);
  return types;
}

std::shared_ptr<const EntityKind> EntityKinds::find(std::uint32_t sceneType) const {
  const EntityKindEntry* kind = entry(sceneType);
  return kind ? kind->saved : nullptr;
}

EntityKinds::EntityPtr EntityKinds::make(std::uint32_t sceneType, const framework::Vector4d& position) const {
  const EntityKindEntry* kind = entry(sceneType);
  return kind && kind->make ? kind->make(position) : nullptr;
}

ItemCreator EntityKinds::itemCreator(std::uint32_t itemType) const {
  const std::optional<std::uint32_t> owner = kindOfItem(itemType);
  if (!owner) return {};
  // Neither lookup can throw: add enters an item type in m_KindOfItem and in its kind's items
  // together.
  return m_Entries.at(*owner).items.at(itemType);
}

std::optional<std::uint32_t> EntityKinds::kindOfItem(std::uint32_t itemType) const {
  const auto found = m_KindOfItem.find(itemType);
  if (found == m_KindOfItem.end()) return std::nullopt;
  return found->second;
}

EntityKinds::EntityPtr EntityKinds::makeFromRecord(const EntityRecordToLoad& record) const {
  const std::uint32_t sceneType = record.keys.type.value_or(NO_SCENE_TYPE);
  std::shared_ptr<const EntityKind> rule = find(sceneType);
  if (!rule) return nullptr;
  // If item type 5 belongs to scene type 30, a record naming scene type 20 and item type 5 goes to
  // the rule of 30, provided the rule of 20 makes by item type. An item type without an owner
  // stays with the rule of 20.
  if (rule->makesByItemType() && record.keys.inventoryType) {
    const std::optional<std::uint32_t> owner = kindOfItem(*record.keys.inventoryType);
    if (owner && *owner != sceneType) {
      rule = find(*owner);
      if (!rule) {
        GRELK_WARN("Entity " << record.prefix << " of scene type " << sceneType << " names item type "
                             << *record.keys.inventoryType << ", whose kind (scene type " << *owner
                             << ") is not made from records");
        return nullptr;
      }
    }
  }
  return rule->make(record);
}

std::shared_ptr<EntityKinds> makeEntityKinds(const std::vector<KindRegistration>& registrations) {
  auto kinds = std::make_shared<EntityKinds>();
  for (const KindRegistration& registration : registrations) registration(*kinds);
  return kinds;
}

void installEntityKinds(std::shared_ptr<const EntityKinds> kinds) {
  using namespace EntityKinds_cpp;
  std::lock_guard<std::mutex> lock(installLock());
  installed() = kinds ? std::move(kinds) : std::make_shared<const EntityKinds>();
}

std::shared_ptr<const EntityKinds> getEntityKinds() {
  using namespace EntityKinds_cpp;
  std::lock_guard<std::mutex> lock(installLock());
  // The copy is made before the lock is released and keeps this registry alive for the caller,
  // even if another is installed meanwhile.
  return installed();
}

InstalledEntityKinds::InstalledEntityKinds(std::shared_ptr<const EntityKinds> kinds)
    : m_Kinds(kinds ? std::move(kinds) : std::make_shared<const EntityKinds>()), m_Before(getEntityKinds()) {
  // m_Before was fetched in the initialiser list, before this call. Fetched afterwards it would be
  // m_Kinds itself, and the destructor would restore nothing.
  installEntityKinds(m_Kinds);
}

InstalledEntityKinds::~InstalledEntityKinds() { installEntityKinds(m_Before); }

}  // namespace grelk
