/*
 * Keeps the option members and the settings map in step: loading copies the known keys into the
 * members, storing copies them back, and saving also writes the map to disk. The map is updated in
 * place, so keys this class does not know survive a save. The constructor decides once whether the
 * file may be replaced, and saving obeys that for the life of the object.
 */
#include "game/app/Settings.h"

#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/platform/Logging.h"
#include "framework/MessageDispatcher.h"
#include "framework/messages/Message.h"
#include "framework/data/DataMap.h"
#include "framework/data/SavedMapFile.h"

namespace grelk {

using framework::data::DataMap;

Options::Options(const std::string& settingsFile)
    : m_Settings(std::make_shared<DataMap>(settingsFile)) {
  m_FileReplaceable = framework::data::mayReplace(
      framework::data::checkSavedMap(*m_Settings, "settings file", "the settings start from their defaults"));
  loadSettings();
}

Options::~Options() { saveSettings(); }

void Options::loadSettings() {
  m_DeveloperFeedback = m_Settings->getOr<bool>(kDeveloperFeedbackKey, m_DeveloperFeedback);

  // Stored unsigned; only the two languages the text table has are usable.
  const std::uint32_t language = m_Settings->getOr<std::uint32_t>(
      kLanguageChosenKey, static_cast<std::uint32_t>(m_LanguageChosen.load()));
  // Compared while still unsigned, so a stored 4294967295 is refused as it stands and never
  // becomes -1 in the signed member.
  if (language == static_cast<std::uint32_t>(kLanguageEnglish) ||
      language == static_cast<std::uint32_t>(kLanguageRussian)) {
    m_LanguageChosen = static_cast<std::int32_t>(language);
  } else {
    GRELK_WARN(m_Settings->getFileName() << ": " << kLanguageChosenKey << " " << language
                                         << " is no language; keeping "
                                         << m_LanguageChosen.load());
  }

  m_UploadEndpoint = m_Settings->getOr<std::string>(kUploadEndpointKey, m_UploadEndpoint);
}

void Options::storeSettings() {
  m_Settings->set(kDeveloperFeedbackKey, m_DeveloperFeedback.load());
  m_Settings->set(kLanguageChosenKey, static_cast<std::uint32_t>(m_LanguageChosen.load()));
  // An empty endpoint adds no key to a file that lacks one, but it does overwrite an existing key;
  // otherwise a cleared address would return at the next load.
  if (!m_UploadEndpoint.empty() || m_Settings->contains(kUploadEndpointKey)) {
    m_Settings->set(kUploadEndpointKey, m_UploadEndpoint);
  }
}

bool Options::saveSettings() {
  // Done before the check below, so the map holds the current values even when the file is left
  // alone.
  storeSettings();
  // A file that could not be read holds settings this run never saw.
  if (!m_FileReplaceable) return false;
  if (!m_Settings->save()) {
    GRELK_ERROR("Could not save the settings to " << m_Settings->getFileName());
    return false;
  }
  return true;
}

bool Options::setLanguageChosen(std::int32_t language) {
  if (language != kLanguageEnglish && language != kLanguageRussian) {
    GRELK_WARN("Language " << language << " does not exist; keeping " << m_LanguageChosen.load());
    return false;
  }
  m_LanguageChosen = language;
  return true;
}

void Options::registerHandlers(framework::MessageDispatcher& bus) {
  using namespace framework::messages;
  // Dropping the scoped connections first ends earlier subscriptions, so a second call does not
  // leave handlers running twice or tied to an older bus.
  m_Connections.clear();
  m_InMenu = false;
  m_Connections.emplace_back(
      bus.connect<LeavePlayMessage>([this](const auto&) { onLeaveGame(); }));
  m_Connections.emplace_back(
      bus.connect<ResumePlayMessage>([this](const auto&) { onEnterGame(); }));
}

bool Options::parseCommandLine(const std::vector<std::string>& arguments) {
  const CommandLineResult result = grelk::parseCommandLine(arguments, m_CommandLine);
  if (result.accepted) return true;
  GRELK_ERROR("Command line refused: " << result.error);
  return false;
}

}  // namespace grelk
