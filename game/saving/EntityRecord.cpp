/*
 * Turns one entity into a group of keys in a data map and makes an entity from such a group.
 * Saving collects the common keys, lets the kind's record rule add its own, writes them, and then
 * lets the entity save itself if the rule asked for it. Loading reads the keys back, has the
 * registry make the entity, and leaves the rotation to a hook that runs once the entity is added.
 */
#include "game/saving/EntityRecord.h"

#include <cstdint>
#include <string>
#include <utility>

#include "framework/Entity.h"
#include "framework/platform/Logging.h"
#include "framework/Processing.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "game/saving/EntityKinds.h"
#include "game/saving/EntityRecordKeys.h"

namespace grelk {

WorldSave::WorldSave(bool worldFile, std::shared_ptr<const EntityKinds> kinds)
    : m_WorldFile(worldFile), m_Kinds(std::move(kinds)) {}

std::shared_ptr<const EntityKinds> WorldSave::kinds() const { return m_Kinds ? m_Kinds : getEntityKinds(); }

void WorldSave::saveEntity(const std::string& prefix, const EntityPtr& entity, MapPtr& map) const {
  if (!entity || !map) return;
  // An entity meant for the other sort of file is passed over without a word, so the caller's
  // number for it gets no group.
  if (entity->isSaveMarked() != m_WorldFile) return;
  // Holding the pointer for the whole call keeps the registry and its rules alive if another
  // thread installs a new one.
  const std::shared_ptr<const EntityKinds> registry = kinds();
  if (registry->isLeftOut(*entity)) return;
  const unsigned type = entity->getSceneType();

  EntityRecordKeys keys;
  keys.type = static_cast<std::uint32_t>(type);
  keys.position = framework::Vector3d(entity->getPosition());
  keys.rotation = framework::Vector3d(entity->getOrientation());
  keys.orientation = framework::Vector3d(entity->getDirection());
  keys.rotQuat = entity->getRotation();
  // A kind nobody registered keeps the keys every record has.
  const std::shared_ptr<const EntityKind> kind = registry->find(type);
  const bool ownSave = kind && kind->describe(*entity, prefix, keys);
  writeEntityRecordKeys(*map, prefix, keys);
  // The entity's own keys come last, beside the record's.
  if (ownSave) entity->save(prefix, map);
}

WorldSave::EntityPtr WorldSave::loadEntity(const std::string& prefix, MapPtr& map, ProcessingPtr& processing) const {
  if (!map) return nullptr;
  const EntityRecordKeys keys = readEntityRecordKeys(*map, prefix);
  const std::uint32_t type = keys.type.value_or(NO_SCENE_TYPE);
  const std::shared_ptr<const EntityKinds> registry = kinds();
  if (!registry->find(type)) {
    // A record of a kind nothing makes: a newer or damaged file.
    GRELK_WARN("Skipping entity " << prefix << ": "
                                  << (keys.type ? "no maker for scene type " + std::to_string(type) : "it has no type"));
    return nullptr;
  }

  // The record refers to the local keys and to the caller's pointers, so a maker must copy
  // whatever it needs after make returns.
  const EntityRecordToLoad record{prefix, keys, map, processing, framework::Vector4d(keys.position)};
  const EntityPtr entity = registry->makeFromRecord(record);
  if (!entity) {
    // A known kind whose maker made nothing (not built yet, or the record's
    // own flags say no such entity).
    GRELK_WARN("Skipping entity " << prefix << ": no entity made of scene type " << type);
    return nullptr;
  }
  const framework::math::GrelkQuaternion rotation = keys.rotQuat;
  // The hook outlives this call, so it takes the rotation by value. It holds the entity weakly,
  // because a strong pointer in the entity's own hook would keep the entity alive for good.
  std::weak_ptr<framework::Entity> weak = entity;
  entity->addAddedHook([weak, rotation] {
    if (const EntityPtr added = weak.lock()) {
      added->setRotation(rotation);
      added->sendMessage(framework::messages::SetQuaternionMessage(rotation));
    }
  });
  return entity;
}

}  // namespace grelk
