// "player.dat": the player's position and mass at the top level, the
// strength component's two values at the top level too, and every other
// component's keys under "Player/". Saving replaces the whole file through
// the atomic write; loading trusts nothing the file holds.
#include <cmath>

#include "framework/data/DataMap.h"
#include "framework/data/SavedMapFile.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/platform/Logging.h"
#include "game/items/InventoryComponent.h"
#include "framework/components/Health.h"
#include "game/player/Player.h"

namespace grelk {

namespace PlayerFile_cpp {

constexpr const char* kPrefix = "Player";
constexpr const char* kPosition = "Position";
constexpr const char* kMass = "Mass";
constexpr const char* kWhat = "player file";
constexpr const char* kInstead = "the player keeps its start values";

// Values the rules divide by: when present each must be a number above 0.
constexpr const char* kDivisorKeys[] = {"MaxStrength", "Player/FullHealth", "Player/MaxFuel", "Player/StrengthMax"};

bool finite(const framework::Vector3d& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

}  // namespace PlayerFile_cpp

const std::string& Player::getPlayerFilePath() const { return m_PlayerFile->getFileName(); }

void Player::usePlayerFile(const std::string& path) {
  if (path == m_PlayerFile->getFileName()) return;
  m_PlayerFile = std::make_shared<framework::data::DataMap>();
  m_PlayerFile->bindFile(path);
}

bool Player::readOwnKeys(const framework::data::DataMap& file, Vector& position, double& mass) const {
  using namespace PlayerFile_cpp;
  bool sound = true;
  if (file.contains(kPosition)) {
    framework::Vector3d stored;
    // A wrong type is said by the map itself, in a "[warn ] " line.
    if (!file.readOrDefault("", kPosition, stored, framework::Vector3d())) {
      sound = false;
    } else if (!finite(stored)) {
      GRELK_WARN("The " << kWhat << " " << file.getFileName() << " holds a position that is no number");
      sound = false;
    } else {
      position = Vector(stored);
    }
  }
  if (file.contains(kMass)) {
    double stored = 0.0;
    if (!file.readOrDefault("", kMass, stored, 0.0)) {
      sound = false;
    } else if (!std::isfinite(stored) || stored <= 0.0) {
      GRELK_WARN("The " << kWhat << " " << file.getFileName() << " holds the mass " << stored
                        << ", which no body can have");
      sound = false;
    } else {
      mass = stored;
    }
  }
  for (const char* key : kDivisorKeys) {
    if (!file.contains(key)) continue;
    double stored = 0.0;
    if (!file.readOrDefault("", key, stored, 0.0)) {
      sound = false;
    } else if (!std::isfinite(stored) || stored <= 0.0) {
      GRELK_WARN("The " << kWhat << " " << file.getFileName() << " holds " << stored << " under " << key
                        << ", which must be a number above 0");
      sound = false;
    }
  }
  return sound;
}

bool Player::loadPlayerFile() {
  using namespace PlayerFile_cpp;
  framework::data::DataMap& file = *m_PlayerFile;
  if (framework::data::loadSavedMap(file, kWhat, kInstead) != framework::data::SavedMapState::Read) return false;

  Vector position = getPosition();
  double mass = m_Mass.load();
  if (!readOwnKeys(file, position, mass)) {
    // Values of the wrong kind mean the file is not one this game wrote:
    // none of it is taken, and it is kept for a look.
    GRELK_WARN("The " << kWhat << " " << file.getFileName() << " is damaged; " << kInstead);
    file.setDamagedFileAside();
    file.clear();
    return false;
  }
  handlePositionMessage(framework::messages::PositionMessage(1.0, position));
  m_Mass.store(mass);

  {
    std::lock_guard<std::mutex> lock(m_PartsLock);
    if (!m_Inventory) m_Inventory = std::make_shared<InventoryComponent>(kInventorySlots, getSelf());
  }
  loadComponents(kPrefix, m_PlayerFile);
  // The health component loads without a report: the player's own copy and
  // the head-up display take the loaded health from it here.
  if (const auto health = getComponent<framework::component::Health>()) {
    m_Health.store(health->getHealth());
    m_HealthMax.store(health->getFullHealth());
    sendHealthReport();
  }

  sendMessage(framework::messages::DeactivateBodyMessage());
  sendMessage(framework::messages::PositionMessage(1.0, getPosition()));
  return true;
}

bool Player::savePlayerFile() {
  using namespace PlayerFile_cpp;
  framework::data::DataMap& file = *m_PlayerFile;
  file.clear();
  file.set(kPosition, framework::Vector3d(getPosition()));
  file.set(kMass, m_Mass.load());
  saveComponents(kPrefix, m_PlayerFile);
  // A failed write has been said in an "[error] " line; the old file is whole.
  return file.save();
}

}  // namespace grelk
