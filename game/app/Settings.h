#pragma once
// grelk::Options: the settings of "settings.cfg" and the command line of one
// run. Start-up creates it (which loads the file), parses the command line
// into it and publishes it in the game state; the world save and the end of
// the run write the settings back.
//
// "settings.cfg" is a data map with these keys:
//   "DeveloperFeedback" bool   (default true)  the user allows statistics uploads
//   "LanguageChosen"    uint32 (default 1)     1 English, 2 Russian
//   "UploadEndpoint"    text   (default empty) base URL of the statistics and
//                                              feedback server; empty sends nothing
// A key of the wrong type reads as missing (with a "[warn ] " line); an
// empty file or one that does not decode is logged, kept aside as
// "settings.cfg.bad" (SavedMapFile.h) and the run goes on with the defaults.
// Every other key in the file is written back as read. A "settings.cfg"
// that is a symbolic link stays one: saving replaces its target.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/connection.hpp>

#include "game/app/CommandLine.h"

namespace framework {
class MessageDispatcher;
namespace data {
class DataMap;
}
}  // namespace framework

namespace grelk {

constexpr const char* kSettingsFile = "settings.cfg";
constexpr const char* kDeveloperFeedbackKey = "DeveloperFeedback";
constexpr const char* kLanguageChosenKey = "LanguageChosen";
constexpr const char* kUploadEndpointKey = "UploadEndpoint";

constexpr std::int32_t kLanguageEnglish = 1;
constexpr std::int32_t kLanguageRussian = 2;

class Options {
 public:
  // Binds and loads the settings file (missing: defaults).
  explicit Options(const std::string& settingsFile = kSettingsFile);
  // Saves the settings once more.
  ~Options();
  Options(const Options&) = delete;
  Options& operator=(const Options&) = delete;

  // Reads the known keys again from the map. Missing or wrong-typed keys
  // leave the member as it is.
  void loadSettings();
  // Stores the known keys and replaces the file (temporary file + rename).
  // False, with an "[error] " line, when the file could not be written; the
  // old file then stays whole. False, leaving it alone, when the file was
  // there but could not be read.
  bool saveSettings();
  // Only the first half: the known keys into the map.
  void storeSettings();

  // Parses the arguments (program name left out). A refused command line
  // writes one "[error] " line to the log and leaves every option at its
  // default. Returns whether the command line was accepted. (The program
  // parses its own before the options exist and ends on a refusal, see
  // StartUp.h; it hands the result in with setCommandLine.)
  bool parseCommandLine(const std::vector<std::string>& arguments);
  void setCommandLine(const CommandLineOptions& commandLine) { m_CommandLine = commandLine; }

  // Clears the in-menu flag and follows it from the game's message bus:
  // message 217 (the in-game menu came up) sets it, 216 (play starts or
  // resumes) clears it. The subscriptions end with this object.
  void registerHandlers(framework::MessageDispatcher& bus);
  void onLeaveGame() { m_InMenu = true; }
  void onEnterGame() { m_InMenu = false; }
  bool isInMenu() const { return m_InMenu; }

  const CommandLineOptions& commandLine() const { return m_CommandLine; }
  bool isContinue() const { return m_CommandLine.continueGame; }
  bool isSuperflat() const { return m_CommandLine.superflat; }
  bool isNoSkybox() const { return m_CommandLine.noSkybox; }
  bool isDedicated() const { return m_CommandLine.dedicated; }
  bool isVideoCapture() const { return m_CommandLine.videoCapture; }
  std::string getAddress() const { return m_CommandLine.address; }
  std::string getPort() const { return m_CommandLine.port; }

  bool getDeveloperFeedback() const { return m_DeveloperFeedback; }
  void setDeveloperFeedback(bool allowed) { m_DeveloperFeedback = allowed; }
  std::int32_t getLanguageChosen() const { return m_LanguageChosen; }
  // Takes 1 or 2; any other number is refused with a "[warn ] " line.
  bool setLanguageChosen(std::int32_t language);
  // Empty: no uploads. Fixed for the run once the file is read.
  const std::string& getUploadEndpoint() const { return m_UploadEndpoint; }
  void setUploadEndpoint(const std::string& url) { m_UploadEndpoint = url; }

  const std::shared_ptr<framework::data::DataMap>& getSettings() const { return m_Settings; }

 private:
  std::shared_ptr<framework::data::DataMap> m_Settings;
  bool m_FileReplaceable = true;
  CommandLineOptions m_CommandLine;
  // Menus write these on their thread while others read them.
  std::atomic<bool> m_InMenu{false};
  std::atomic<bool> m_DeveloperFeedback{true};
  std::atomic<std::int32_t> m_LanguageChosen{kLanguageEnglish};
  std::string m_UploadEndpoint;
  std::vector<boost::signals2::scoped_connection> m_Connections;
};

}  // namespace grelk
