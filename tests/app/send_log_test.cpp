/*
 * Exercises the upload path from its small helpers up to real posts. The first tests call the
 * encoding, the reply texts, the URL parsing and the log reading directly; the fixture tests then
 * post to an HTTP server on this machine and compare the requests it recorded. A feedback reply
 * travels back through a callback bound to a worker, and the test's thread blocks until it is
 * there. An HttpSendLog waits for its posts in its destructor or in finish(), so the tests that
 * use one look at the server's requests only after that.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "app/AppTestSupport.h"
#include "app/TestHttpServer.h"
#include "framework/SendLog.h"
#include "framework/Worker.h"
#include "tests/support/WaitFor.h"

namespace {

using apptest::TestHttpServer;
using framework::HttpSendLog;
using framework::UploadSettings;
using Clock = std::chrono::steady_clock;

// Every test server lives on this machine and answers; only a machine too
// busy to run it could make an upload wait, so the time-outs are long enough
// never to cut off an answer that is on its way. The test of a stalled
// server shortens the read time-out itself.
UploadSettings settingsFor(const std::string& endpoint, const std::string& logFile) {
  UploadSettings settings;
  settings.endpoint = endpoint;
  // The space makes the version need encoding: the bodies expected below carry it as
  // "release-test%20tag".
  settings.version = "0.14.1-release-test tag";
  settings.logFile = logFile;
  settings.connectTimeout = testsupport::kPatience;
  settings.writeTimeout = testsupport::kPatience;
  settings.readTimeout = testsupport::kPatience;
  return settings;
}

// Collects the feedback reply on a worker of its own, as the start window does.
class ReplyCatcher {
 public:
  ReplyCatcher() : m_Worker(std::make_shared<framework::Worker>("ReplyCatcher")) { m_Worker->start(); }
  // After the join no callback can still be using the mutex and the list, which are destroyed
  // next.
  ~ReplyCatcher() { m_Worker->stopAndJoin(); }

  HttpSendLog::FeedbackDone callback() {
    // The callback holds a bare pointer to this catcher, so the catcher must outlive the uploader
    // that may call it. The tests declare it before the HttpSendLog, which is therefore destroyed
    // first.
    return HttpSendLog::FeedbackDone(
        [this](std::string text) {
          std::lock_guard<std::mutex> lock(m_Mutex);
          // Only notes which thread this is; wait() judges it later on the test's own thread.
          m_Replies.push_back({text, m_Worker->isCurrentThread()});
          m_Arrived.notify_all();
        },
        m_Worker);
  }

  // The reply text; fails the test when none comes or it came on another thread.
  std::string wait() {
    std::unique_lock<std::mutex> lock(m_Mutex);
    // The condition is checked under the lock before any sleeping, so a reply that came before
    // this call is found at once, and a spurious wake-up does not end the wait.
    const bool arrived = m_Arrived.wait_for(lock, testsupport::kPatience, [&] { return !m_Replies.empty(); });
    EXPECT_TRUE(arrived);
    // A failed EXPECT does not leave the function; without this return, front() would be called on
    // an empty vector.
    if (!arrived) return "<no reply>";
    EXPECT_TRUE(m_Replies.front().second) << "the reply must run on the asker's worker";
    return m_Replies.front().first;
  }

 private:
  std::shared_ptr<framework::Worker> m_Worker;
  std::mutex m_Mutex;
  std::condition_variable m_Arrived;
  // Each entry is the reply's text and whether it ran on m_Worker; guarded by m_Mutex. wait()
  // reads the first entry without removing it.
  std::vector<std::pair<std::string, bool>> m_Replies;
};

TEST(UploadForm, PercentEncodesEveryByteButTheUnreservedOnes) {
  // The encoding goes byte by byte, not by character: the first Cyrillic letter is two bytes in
  // UTF-8 and gives "%D0%9C". The row with the NUL passes its length of 4, since a string built
  // from the bare literal would end before that byte.
  const std::pair<std::string, std::string> cases[] = {
      {"abcXYZ019-._~", "abcXYZ019-._~"},
      {"a b", "a%20b"},
      {"a&b=c", "a%26b%3Dc"},
      {"100%+", "100%25%2B"},
      {"line\r\nnext", "line%0D%0Anext"},
      {"Мир", "%D0%9C%D0%B8%D1%80"},
      {std::string("nul\0", 4), "nul%00"},
      {"", ""},
  };
  for (const auto& [text, encoded] : cases) EXPECT_EQ(framework::percentEncode(text), encoded) << text;
}

// The fields go in as version, crashed, system and come out sorted by name. The bodies expected in
// the upload tests rely on this order and on the ampersand after the last field.
TEST(UploadForm, ListsTheFieldsInNameOrderEachEndedByAnAmpersand) {
  EXPECT_EQ(framework::encodeForm({{"version", "1 2"}, {"crashed", "No"}, {"system", "linux"}}),
            "crashed=No&system=linux&version=1%202&");
  EXPECT_EQ(framework::encodeForm({}), "");
}

TEST(UploadForm, ReplyTextsFollowTheStatus) {
  EXPECT_EQ(framework::feedbackReplyText(200), "Message received.\nThanks!");
  EXPECT_EQ(framework::feedbackReplyText(404), "Server said: 404.\nTry again");
  EXPECT_EQ(framework::feedbackReplyText(500), "Server said: 500.\nTry again");
  // Zero is what postForm returns when no answer came; the asker then gets an empty text.
  EXPECT_EQ(framework::feedbackReplyText(0), "");
}

TEST(UploadUrl, AcceptsHttpAndHttpsOnly) {
  struct Case {
    const char* url;
    bool ok;
    bool secure;
    const char* host;
    const char* port;
    const char* path;
  };
  // The accepted rows also fix what the parser fills in: the port follows the scheme when none is
  // given (80 or 443), an IPv6 host loses its brackets, and a slash at the end of the path is
  // dropped, so "/tarvok/" becomes "/tarvok". An IPv6 address without brackets is refused, as its
  // colons could not be told from the one before a port.
  const Case cases[] = {
      {"http://example.org", true, false, "example.org", "80", ""},
      {"https://example.org/", true, true, "example.org", "443", ""},
      {"http://127.0.0.1:8080/tarvok/", true, false, "127.0.0.1", "8080", "/tarvok"},
      {"https://[::1]:4443/a/b", true, true, "::1", "4443", "/a/b"},
      {"ftp://example.org", false, false, "", "", ""},
      {"example.org", false, false, "", "", ""},
      {"http://", false, false, "", "", ""},
      {"http://user@example.org", false, false, "", "", ""},
      {"http://example.org:0", false, false, "", "", ""},
      {"http://example.org:70000", false, false, "", "", ""},
      {"http://example.org:80x", false, false, "", "", ""},
      {"http://example.org:", false, false, "", "", ""},
      {"http://exa mple.org", false, false, "", "", ""},
      {"http://example.org/a b", false, false, "", "", ""},
      {"http://example.org/a?q=1", false, false, "", "", ""},
      {"http://::1/", false, false, "", "", ""},
  };
  for (const Case& c : cases) {
    framework::UploadUrl url;
    ASSERT_EQ(framework::parseUploadUrl(c.url, url), c.ok) << c.url;
    // For a refused URL only the verdict counts; the empty strings in those rows are never
    // compared.
    if (!c.ok) continue;
    EXPECT_EQ(url.secure, c.secure) << c.url;
    EXPECT_EQ(url.host, c.host) << c.url;
    EXPECT_EQ(url.port, c.port) << c.url;
    EXPECT_EQ(url.path, c.path) << c.url;
  }
}

TEST(LogTail, CarriesTheLast102400Bytes) {
  apptest::TempFolder folder;
  std::string exact(102400, 'a');
  // The marked first byte shows where the tail begins. With "X" in front the file has 102401
  // bytes, and the tail must start at "F" again: one byte too many or too few would show.
  exact.front() = 'F';
  apptest::writeFile(folder / "exact.log", exact);
  EXPECT_EQ(framework::readLogTail(folder / "exact.log"), exact);

  const std::string longer = "X" + exact;
  apptest::writeFile(folder / "longer.log", longer);
  EXPECT_EQ(framework::readLogTail(folder / "longer.log"), exact);

  apptest::writeFile(folder / "short.log", "two\nlines\n");
  EXPECT_EQ(framework::readLogTail(folder / "short.log"), "two\nlines\n");
  apptest::writeFile(folder / "empty.log", "");
  EXPECT_EQ(framework::readLogTail(folder / "empty.log"), "");

  // A file that is missing and a path that is a folder both give this fixed text, while the empty
  // file above gives an empty string.
  EXPECT_EQ(framework::readLogTail(folder / "missing.log"), "stats - could not read");
  EXPECT_EQ(framework::readLogTail(folder.path()), "stats - could not read");
}

// Gives each test a folder of its own. logFile() only names a path in it and creates nothing, so a
// test whose upload carries the log writes the file first.
class Upload : public testing::Test {
 protected:
  std::string logFile() const { return m_Folder / "grelk.log"; }
  apptest::TempFolder m_Folder;
};

TEST_F(Upload, StatisticsArriveAsOneEncodedForm) {
  apptest::writeFile(logFile(), "12:00:00 [info ] a&b=c d\n");
  TestHttpServer server(200);
  {
    HttpSendLog sendLog(settingsFor(server.url("/tarvok/"), logFile()));
    sendLog.sendStatistics(false);
  }  // the destructor waits for the post
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& request = requests[0];
  EXPECT_EQ(request.method, "POST");
  // The endpoint was given with a slash at its end, yet the target has just one slash before the
  // script's name.
  EXPECT_EQ(request.target, "/tarvok/statistics.php");
  EXPECT_EQ(request.body,
            "crashed=No&statistics=12%3A00%3A00%20%5Binfo%20%5D%20a%26b%3Dc%20d%0A&system=linux&"
            "version=0.14.1-release-test%20tag&");
  EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
  // The length is that of the encoded body, which is longer than the log's raw text.
  EXPECT_EQ(request.header("Content-Length"), std::to_string(request.body.size()));
  EXPECT_EQ(request.header("Host"), "127.0.0.1:" + std::to_string(server.port()));
}

TEST_F(Upload, ACrashReportGoesThroughTheRegisteredFactory) {
  apptest::writeFile(logFile(), "last words");
  TestHttpServer server(200);
  EXPECT_EQ(framework::makeSendLog(), nullptr);
  framework::useHttpSendLog(settingsFor(server.url(), logFile()));
  {
    std::unique_ptr<framework::SendLog> uploader = framework::makeSendLog();
    ASSERT_NE(uploader, nullptr);
    uploader->sendStatistics(true);
  }
  // The factory outlives this test unless it is cleared, and the check for a null makeSendLog()
  // above holds only while none is registered.
  framework::setSendLogFactory(nullptr);
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].target, "/statistics.php");
  // Searching backwards from position 0 can match only at the very start, so this compares the
  // beginning of the body and leaves the fields after the log open.
  EXPECT_EQ(requests[0].body.rfind("crashed=Yes&statistics=last%20words&", 0), 0u) << requests[0].body;
}

TEST_F(Upload, FeedbackRepliesFollowTheServersStatus) {
  // Each status gets a server and an uploader of its own, so each round expects exactly one
  // request.
  for (unsigned status : {200u, 404u}) {
    TestHttpServer server(status);
    ReplyCatcher replies;
    HttpSendLog sendLog(settingsFor(server.url(), logFile()));
    sendLog.sendFeedback("Fin & flott = bra", replies.callback());
    EXPECT_EQ(replies.wait(), framework::feedbackReplyText(static_cast<std::uint16_t>(status)));
    sendLog.finish();
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/feedback.php");
    // Feedback carries no log: the body has no "statistics" field, and this test never wrote the
    // log file.
    EXPECT_EQ(requests[0].body,
              "feedback=Fin%20%26%20flott%20%3D%20bra&system=linux&version=0.14.1-release-test%20tag&");
  }
}

TEST_F(Upload, NoEndpointSendsNothing) {
  TestHttpServer server(200);
  ReplyCatcher replies;
  {
    HttpSendLog sendLog(settingsFor("", logFile()));
    sendLog.sendStatistics(false);
    sendLog.sendStatistics(true);
    sendLog.sendFeedback("hello", replies.callback());
    // The asker is answered even when nothing is sent, so nobody is left waiting for a reply.
    EXPECT_EQ(replies.wait(), "");
  }
  // Had anything been posted, the server would have it by now: the
  // uploader's end waits for its posts, and a post for the server's answer,
  // which comes after the server took the request down.
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(Upload, AStalledServerCostsOnlyTheTimeOut) {
  // More than the 102400 bytes that readLogTail() returns, so the statistics post is as large as
  // the log can make it.
  apptest::writeFile(logFile(), std::string(200000, 'z'));
  TestHttpServer server(200, TestHttpServer::Mode::Stall);
  ReplyCatcher replies;
  apptest::LogCapture log;
  UploadSettings settings = settingsFor(server.url(), logFile());
  settings.readTimeout = std::chrono::milliseconds(300);
  const auto begin = Clock::now();
  {
    HttpSendLog sendLog(settings);
    sendLog.sendStatistics(false);
    sendLog.sendFeedback("anyone there?", replies.callback());
  }  // must not hang here
  const auto waited = Clock::now() - begin;
  // The uploader is gone by now, but its reply must still have reached the worker, empty because
  // no status came.
  EXPECT_EQ(replies.wait(), "");
  EXPECT_TRUE(server.waitForRequests(2, testsupport::kPatience));
  // Two reads of 300 ms; the bound only tells a time-out from a hang (the
  // other time-outs are far longer).
  EXPECT_LT(waited, testsupport::kPatience);
  // One warning for each of the two posts; the word "read" shows that connecting and writing had
  // worked.
  EXPECT_EQ(log.count({"[warn ] ", "Upload to", "read"}), 2u);
}

TEST_F(Upload, ANetworkFailureGivesNoStatus) {
  // A port that was just free is closed: the connection is refused.
  unsigned short closedPort = 0;
  { closedPort = TestHttpServer(200).port(); }
  apptest::LogCapture log;
  const UploadSettings settings = settingsFor("", logFile());
  const std::string url = "http://127.0.0.1:" + std::to_string(closedPort) + "/statistics.php";
  EXPECT_EQ(framework::postForm(url, {{"a", "b"}}, settings), 0);
  // The warning names the step that failed: "connect" here, "read" for the stalled server. It is
  // counted before the calls below could add lines of their own.
  EXPECT_EQ(log.count({"[warn ] ", "Upload to", "connect"}), 1u);
  EXPECT_EQ(framework::postForm("gopher://x", {{"a", "b"}}, settings), 0);
  EXPECT_EQ(framework::postForm(url, {}, settings), 0);
}

#if defined(TARVOK_HAVE_OPENSSL)
// A throw-away certificate for 127.0.0.1, made with the openssl tool.
class TlsUpload : public Upload {
 protected:
  void SetUp() override {
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
                                " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                                (m_Folder / "key.pem") + "' -out '" + (m_Folder / "cert.pem") +
                                "' >/dev/null 2>&1";
    // A skip in SetUp also keeps the test's body from running, so no server starts without its
    // certificate.
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "the openssl tool is missing";
    m_Tls.certificateFile = m_Folder / "cert.pem";
    m_Tls.keyFile = m_Folder / "key.pem";
  }
  // Handed to the server by pointer; as a member of the fixture it outlives the server in the
  // test's body.
  TestHttpServer::Tls m_Tls;
};

TEST_F(TlsUpload, HttpsPostsThroughTls) {
  TestHttpServer server(200, TestHttpServer::Mode::Answer, &m_Tls);
  UploadSettings settings = settingsFor(server.url(), logFile());
  // A self-signed certificate is vouched for by no known authority, so it has to be named here as
  // trusted itself.
  settings.extraCertificates = m_Tls.certificateFile;
  EXPECT_EQ(framework::postForm(server.url("/feedback.php"), {{"feedback", "secret"}}, settings), 200);
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].body, "feedback=secret&");
}

TEST_F(TlsUpload, AnUntrustedCertificateIsRefused) {
  TestHttpServer server(200, TestHttpServer::Mode::Answer, &m_Tls);
  apptest::LogCapture log;
  const UploadSettings settings = settingsFor(server.url(), logFile());  // no extra trust
  EXPECT_EQ(framework::postForm(server.url("/feedback.php"), {{"feedback", "secret"}}, settings), 0);
  // The client gives up during the handshake, before it sends the form, so the server has no
  // request to record.
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(log.count({"[warn ] ", "handshake"}), 1u);
}
#endif

}  // namespace
