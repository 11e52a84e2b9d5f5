/*
 * Builds a plain object with a model and a unit box for a scene type, and warns in the log the
 * first time each type is asked for. createStandInObject reports first and then constructs; the
 * constructor registers the init hook, which later adds the node and the body.
 */
#include "game/items/objects/StandInObject.h"

#include <mutex>
#include <set>

#include "framework/Gamestate.h"
#include "framework/platform/Logging.h"
#include "framework/rendering/Model.h"

namespace grelk {

namespace StandInObject_cpp {

const framework::Vector4d kUnit(1.0, 1.0, 1.0, 0.0);

// True the first time a scene type asks.
bool firstReportOf(std::uint32_t sceneType) {
  // Both statics are shared by all callers, hence the lock. insert() yields true only for a new
  // element: asking for 7, 7, 9 gives true, false, true.
  static std::mutex lock;
  static std::set<std::uint32_t> told;
  std::lock_guard<std::mutex> guard(lock);
  return told.insert(sceneType).second;
}

}  // namespace StandInObject_cpp

StandInObject::StandInObject(const framework::Vector4d& position, std::uint32_t sceneType,
                             std::shared_ptr<framework::Model> model,
                             const std::shared_ptr<framework::Processing>& processing)
    : framework::Entity(position, processing), m_Kind(sceneType), m_Model(std::move(model)) {
  setSceneType(sceneType);
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { onInit(); });
}

void StandInObject::onInit() {
  m_Node.set(itemparts::addNode(*this, StandInObject_cpp::kUnit, m_Model));
  itemparts::addBoxBody(*this, StandInObject_cpp::kUnit, 0.0);
  setSceneType(m_Kind);
}

std::shared_ptr<framework::Entity> createStandInObject(std::uint32_t sceneType, const framework::Vector4d& position,
                                                       std::shared_ptr<framework::Model> model) {
  if (StandInObject_cpp::firstReportOf(sceneType))
    GRELK_WARN("Scene type " << sceneType << " (" << (model ? model->getMeshFileName() : std::string("no model"))
                             << "): the full creator is missing; made a plain object in its place");
  // The model is moved only here, after the warning has read its file name. Without a game state
  // the object is made with an empty processing pointer.
  return std::make_shared<StandInObject>(position, sceneType, std::move(model),
                                         Gamestate::exists() ? Gamestate::get().getProcessing() : nullptr);
}

}  // namespace grelk
