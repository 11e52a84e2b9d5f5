#pragma once
// The statistics and feedback upload: HTTP form posts to the maker's server
// on a worker of its own, "SendLogWorker", so that the caller never waits for
// the network. Statistics carry the last 102400 bytes of the log, whether the
// program crashed, the version and the system name; feedback carries the
// user's text and gets a reply text back through a callback.
//
// The server is a setting (the base URL, e.g. "https://example.org/tarvok";
// the reports go to "<base>/statistics.php" and "<base>/feedback.php"). With
// no URL set nothing is ever sent. Form fields are percent-encoded; connect,
// write and read each have a time-out, so a stalled server costs at most
// those and never hangs the exit, which waits for the queued reports.
//
// A worker that crashes reaches the uploader through the factory of
// framework/interfaces/SendLog.h; useHttpSendLog() registers this one there.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "framework/Callback.h"
#include "framework/interfaces/SendLog.h"

namespace framework {

class Worker;

constexpr std::size_t kLogTailBytes = 102400;
constexpr const char* kLogCouldNotBeRead = "stats - could not read";

struct UploadSettings {
  // "http://host[:port][/path]" or "https://..."; empty sends nothing.
  std::string endpoint;
  // Empty: the process version text (framework::versionText()) at creation.
  std::string version;
  // The log whose tail the statistics carry.
  std::string logFile = "grelk.log";
  // A PEM file of certificates trusted besides the system's (tests).
  std::string extraCertificates;
  std::chrono::milliseconds connectTimeout{5000};
  std::chrono::milliseconds writeTimeout{10000};
  std::chrono::milliseconds readTimeout{10000};
};

using FormFields = std::map<std::string, std::string>;

// The parts of an endpoint URL. parseUploadUrl accepts "http" and "https"
// URLs with a host, an optional port and an optional path (no user part,
// query or fragment); the default ports are 80 and 443.
struct UploadUrl {
  bool secure = false;
  std::string host;
  std::string port;
  std::string path;  // "" or "/..." without a trailing '/'
};
bool parseUploadUrl(const std::string& url, UploadUrl& out);

// Form encoding: A-Z a-z 0-9 - . _ ~ as they are, every other byte as %XX.
std::string percentEncode(const std::string& text);
// "name=value&" for every field in name order, both percent-encoded.
std::string encodeForm(const FormFields& fields);

// Sends one POST of the fields to the URL and returns the response status,
// or 0 when there are no fields, the URL is unusable, or anything fails or
// times out on the way (logged as one "[warn ] " line).
std::uint16_t postForm(const std::string& url, const FormFields& fields,
                       const UploadSettings& settings);

// The last kLogTailBytes bytes of the file (all of a shorter one), or
// kLogCouldNotBeRead when it is missing or cannot be opened.
std::string readLogTail(const std::string& path);

// What the user sees after sending feedback: "Message received.\nThanks!"
// for 200, "Server said: <status>.\nTry again" for any other status, and an
// empty text when the request failed (status 0).
std::string feedbackReplyText(std::uint16_t status);

// The "system" field of every report.
const char* getSystemName();

class HttpSendLog : public SendLog {
 public:
  using FeedbackDone = Callback<void (*)(std::string)>;

  // Creates and starts "SendLogWorker".
  explicit HttpSendLog(UploadSettings settings);
  // finish(): waits until every report handed over has been sent or failed.
  ~HttpSendLog() override;
  HttpSendLog(const HttpSendLog&) = delete;
  HttpSendLog& operator=(const HttpSendLog&) = delete;

  // Stops the worker after the reports already queued and waits for it.
  // Reports handed over later are not sent.
  void finish();

  // Reads the log tail on the calling thread and queues the post.
  void sendStatistics(bool crashed) override;
  // Queues the feedback post; done receives the reply text.
  void sendFeedback(const std::string& text, FeedbackDone done);

  const UploadSettings& getSettings() const { return m_Settings; }

 private:
  std::string reportUrl(const char* page) const;

  const UploadSettings m_Settings;
  std::shared_ptr<Worker> m_Worker;
};

// Makes every later framework::makeSendLog() (the crash path) an
// HttpSendLog with these settings.
void useHttpSendLog(const UploadSettings& settings);

}  // namespace framework
