/*
 * Uploads the tail of a log file or a feedback text to a web server as a form-encoded HTTP POST.
 * The two send methods of HttpSendLog gather the fields and post a job to its worker; that job
 * calls postForm, which parses the URL, encodes the fields and blocks while one exchange runs on a
 * fresh connection. Jobs carry their own copies of URL, fields and settings, so they share no
 * state with the object that posted them. A status of 0 stands for "no answer" all the way up, and
 * the reason is only logged.
 */
#include "framework/SendLog.h"

#include <algorithm>
#include <fstream>
#include <type_traits>
#include <utility>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#if defined(TARVOK_HAVE_OPENSSL)
#include <boost/asio/ssl.hpp>
#include <boost/beast/ssl.hpp>
#endif

#include "framework/Globals.h"
#include "framework/platform/Logging.h"
#include "framework/Worker.h"

namespace framework {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

// A longer response header makes the read step fail, so the exchange reports status 0.
constexpr std::size_t kResponseHeaderLimit = 16 * 1024;

// Every byte refused here is written as %XX by percentEncode.
bool isUnreserved(unsigned char c) {
  // Not std::isalnum: the result must not depend on the locale.
  const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  return letterOrDigit || c == '-' || c == '.' || c == '_' || c == '~';
}

// Bytes that cannot stand in a host or a request target.
bool holdsSpaceOrControl(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // Plain char may be signed; without the cast a UTF-8 byte such as 0xC3 would be negative and
    // count as a control character.
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20u || byte == 0x7Fu;
  });
}

bool isPortNumber(const std::string& text) {
  // At most five characters keeps std::stoi within int (99999 at worst), so it cannot throw. The
  // digit check below also refuses the signs and leading blanks that stoi would accept.
  if (text.empty() || text.size() > 5) return false;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  const int port = std::stoi(text);
  return port >= 1 && port <= 65535;
}

#if defined(TARVOK_HAVE_OPENSSL)
bool isIpAddress(const std::string& host) {
  boost::system::error_code error;
  net::ip::make_address(host, error);
  return !error;
}
#endif

using Request = http::request<http::string_body>;

// Lets exchange() serve both stream types: the handshake is compiled only for the TLS stream, as a
// plain tcp_stream has no async_handshake.
template <class Stream>
struct IsTls : std::false_type {};
#if defined(TARVOK_HAVE_OPENSSL)
template <>
struct IsTls<beast::ssl_stream<beast::tcp_stream>> : std::true_type {};
#endif

// One request and the response's status line on a fresh connection. Every
// step runs under its own deadline; a step that misses it fails the whole
// exchange, so the call returns within the sum of the time-outs.
template <class Stream>
std::uint16_t exchange(net::io_context& queue, Stream& stream, const UploadUrl& url,
                       const Request& request, const UploadSettings& settings,
                       std::string& failure) {
  // The deadlines belong to the TCP layer, so they are set there even when the reads and writes go
  // through TLS.
  beast::tcp_stream& connection = beast::get_lowest_layer(stream);
  tcp::resolver resolver(queue);
  net::steady_timer resolveDeadline(queue);
  beast::flat_buffer buffer;
  http::response_parser<http::empty_body> response;
  response.header_limit(kResponseHeaderLimit);
  std::uint16_t status = 0;

  // A handler that fails records the step and starts nothing further. The queue then runs out of
  // work, run() returns and status is still 0.
  auto fail = [&failure](const char* step, const beast::error_code& error) {
    failure = std::string(step) + ": " + error.message();
  };
  auto sendAndRead = [&] {
    connection.expires_after(settings.writeTimeout);
    http::async_write(stream, request, [&](const beast::error_code& error, std::size_t) {
      if (error) return fail("write", error);
      connection.expires_after(settings.readTimeout);
      // Only the header is read, because the status code is all the callers use.
      http::async_read_header(stream, buffer, response,
                              [&](const beast::error_code& readError, std::size_t) {
                                if (readError) return fail("read", readError);
                                // The clamp comes before the narrowing cast, so a large value
                                // cannot wrap; 65536 would otherwise turn into 0, which means
                                // failure.
                                status = static_cast<std::uint16_t>(
                                    std::min(response.get().result_int(), 65535u));
                              });
    });
  };

  // The resolver has no deadline of its own.
  resolveDeadline.expires_after(settings.connectTimeout);
  // Cancelling the timer also calls this handler, but with an error, so the resolver is cancelled
  // only when the time really ran out.
  resolveDeadline.async_wait([&](const beast::error_code& error) {
    if (!error) resolver.cancel();
  });
  resolver.async_resolve(
      url.host, url.port,
      [&](const beast::error_code& error, const tcp::resolver::results_type& endpoints) {
        // A waiting timer counts as work: without this, run() would not return before
        // connectTimeout had passed, even with the exchange finished. It precedes the error check
        // so that a failed lookup ends promptly too.
        resolveDeadline.cancel();
        if (error) return fail("resolve", error);
        connection.expires_after(settings.connectTimeout);
        connection.async_connect(endpoints, [&](const beast::error_code& connectError,
                                                const tcp::endpoint&) {
          if (connectError) return fail("connect", connectError);
          if constexpr (IsTls<Stream>::value) {
#if defined(TARVOK_HAVE_OPENSSL)
            // The handshake gets a fresh connectTimeout instead of what the connect left over.
            connection.expires_after(settings.connectTimeout);
            stream.async_handshake(net::ssl::stream_base::client,
                                   [&](const beast::error_code& handshakeError) {
                                     if (handshakeError) return fail("handshake", handshakeError);
                                     sendAndRead();
                                   });
#endif
          } else {
            sendAndRead();
          }
        });
      });
  // The whole chain of handlers runs here on the calling thread. They capture locals by reference,
  // which holds because run() returns only once no handler is pending.
  queue.run();
  beast::error_code ignored;
  // The outcome is settled by now, so an error here, for instance on a socket that never
  // connected, must not change it.
  connection.socket().shutdown(tcp::socket::shutdown_both, ignored);
  connection.close();
  return status;
}

Request makeRequest(const UploadUrl& url, const std::string& target, const std::string& body) {
  Request request(http::verb::post, target, 11);
  const bool defaultPort = url.port == (url.secure ? "443" : "80");
  // parseUploadUrl strips the brackets of an IPv6 host; they are put back so that its colons are
  // not mistaken for the port separator. The port is added only when it is not the scheme's
  // default: 443 is left out for https but written for http.
  const std::string host = url.host.find(':') != std::string::npos ? "[" + url.host + "]" : url.host;
  request.set(http::field::host, defaultPort ? host : host + ":" + url.port);
  request.set(http::field::user_agent, "Tarvok");
  request.set(http::field::connection, "close");
  request.content_length(body.size());
  request.set(http::field::content_type, "application/x-www-form-urlencoded");
  request.body() = body;
  return request;
}

std::uint16_t postOnce(const UploadUrl& url, const Request& request,
                       const UploadSettings& settings, std::string& failure) {
  net::io_context queue;
  if (!url.secure) {
    beast::tcp_stream stream(queue);
    return exchange(queue, stream, url, request, settings, failure);
  }
#if defined(TARVOK_HAVE_OPENSSL)
  net::ssl::context context(net::ssl::context::tls_client);
  context.set_default_verify_paths();
  // These certificates add to the system's default ones. A file that cannot be loaded throws, and
  // postForm turns that into status 0.
  if (!settings.extraCertificates.empty()) context.load_verify_file(settings.extraCertificates);
  context.set_verify_mode(net::ssl::verify_peer);
  beast::ssl_stream<beast::tcp_stream> stream(queue, context);
  // verify_peer alone checks the certificate chain; this also ties the certificate to the host
  // that was asked for.
  stream.set_verify_callback(net::ssl::host_name_verification(url.host));
  // Servers that host several names pick the certificate by this name.
  if (!isIpAddress(url.host) && !SSL_set_tlsext_host_name(stream.native_handle(), url.host.c_str())) {
    failure = "the server name cannot be set";
    return 0;
  }
  return exchange(queue, stream, url, request, settings, failure);
#else
  failure = "this build has no TLS support for https";
  return 0;
#endif
}

}  // namespace

// Splits an absolute URL and writes to out only on success. After the https scheme,
// "host:8443/up/" gives host "host", port "8443" and path "/up"; the scheme must be in lower case.
bool parseUploadUrl(const std::string& url, UploadUrl& out) {
  UploadUrl parsed;
  std::string rest;
  if (url.rfind("http://", 0) == 0) {
    rest = url.substr(7);
  } else if (url.rfind("https://", 0) == 0) {
    parsed.secure = true;
    rest = url.substr(8);
  } else {
    return false;
  }
  // Without a slash the position is npos, so substr takes the whole rest as authority and the path
  // stays empty.
  const std::size_t slash = rest.find('/');
  const std::string authority = rest.substr(0, slash);
  parsed.path = slash == std::string::npos ? "" : rest.substr(slash);
  if (parsed.path.find_first_of("?#") != std::string::npos || holdsSpaceOrControl(parsed.path)) {
    return false;
  }
  while (!parsed.path.empty() && parsed.path.back() == '/') parsed.path.pop_back();
  if (authority.empty() || authority.find('@') != std::string::npos) return false;

  std::string portText;
  // Brackets are handled first, since the colons inside them do not start a port.
  if (authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string::npos) return false;
    parsed.host = authority.substr(1, close - 1);
    const std::string after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return false;
      portText = after.substr(1);
      if (portText.empty()) return false;
    }
  } else {
    const std::size_t colon = authority.find(':');
    if (colon != authority.rfind(':')) return false;  // IPv6 needs brackets
    parsed.host = authority.substr(0, colon);
    if (colon != std::string::npos) {
      portText = authority.substr(colon + 1);
      if (portText.empty()) return false;
    }
  }
  if (parsed.host.empty() || holdsSpaceOrControl(parsed.host)) return false;
  if (!portText.empty() && !isPortNumber(portText)) return false;
  // A colon with nothing after it was refused above, so an empty text here means that no port was
  // given.
  parsed.port = portText.empty() ? (parsed.secure ? "443" : "80") : portText;
  out = parsed;
  return true;
}

// Works byte by byte: a space (0x20) has high half 2 and low half 0 and becomes "%20", not "+"; a
// two-byte UTF-8 letter becomes two such groups.
std::string percentEncode(const std::string& text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (isUnreserved(byte)) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += digits[byte >> 4];
      encoded += digits[byte & 0x0Fu];
    }
  }
  return encoded;
}

// Each pair ends in "&", the last one too: a=1 and b="x y" give "a=1&b=x%20y&". Any "=" or "&"
// within a name or value is encoded, so it cannot split a field.
std::string encodeForm(const FormFields& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    body += percentEncode(name) + "=" + percentEncode(value) + "&";
  }
  return body;
}

// Returns the server's status, or 0 if nothing was sent or no status came back. Standard
// exceptions end here, so a job on the worker does not have to catch them.
std::uint16_t postForm(const std::string& url, const FormFields& fields,
                       const UploadSettings& settings) {
  if (fields.empty()) return 0;
  UploadUrl parsed;
  if (!parseUploadUrl(url, parsed)) {
    GRELK_WARN("Upload skipped: \"" << url << "\" is no http or https URL");
    return 0;
  }
  std::string failure;
  std::uint16_t status = 0;
  try {
    // The parser removes trailing slashes, so the root path arrives empty, while a request target
    // needs at least "/".
    status = postOnce(parsed, makeRequest(parsed, parsed.path.empty() ? "/" : parsed.path,
                                          encodeForm(fields)),
                      settings, failure);
  } catch (const std::exception& error) {
    failure = error.what();
    status = 0;
  }
  // An error status such as 500 is still an answer: it is returned without a warning.
  if (status == 0) {
    GRELK_WARN("Upload to " << url << " failed: " << (failure.empty() ? "no answer" : failure));
  }
  return status;
}

std::string readLogTail(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return kLogCouldNotBeRead;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // tellg() gives -1 when the position cannot be found.
  if (size < 0) return kLogCouldNotBeRead;
  // With a limit of 1000 bytes, a file of 1500 is read from offset 500, and one of 800 from the
  // start.
  const std::streamoff offset =
      size > static_cast<std::streamoff>(kLogTailBytes) ? size - static_cast<std::streamoff>(kLogTailBytes) : 0;
  in.seekg(offset, std::ios::beg);
  std::string tail(static_cast<std::size_t>(size - offset), '\0');
  in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  // A folder opens but does not read.
  if (in.bad() || (in.fail() && !in.eof())) return kLogCouldNotBeRead;
  // The file may have shrunk since its size was taken; this drops the bytes that were not filled.
  tail.resize(static_cast<std::size_t>(in.gcount()));
  return tail;
}

// Status 0 gives an empty text, so the receiver of the reply must treat empty as "not delivered".
std::string feedbackReplyText(std::uint16_t status) {
  if (status == 0) return "";
  if (status == 200) return "Message received.\nThanks!";
  return "Server said: " + std::to_string(status) + ".\nTry again";
}

const char* getSystemName() { return "linux"; }

HttpSendLog::HttpSendLog(UploadSettings settings)
    : m_Settings([&settings] {
        // The version has to be filled in before the settings are moved into the member.
        if (settings.version.empty()) settings.version = versionText();
        return std::move(settings);
      }()),
      m_Worker(std::make_shared<Worker>(ThreadRole::SendLogWorker)) {
  m_Worker->start();
}

HttpSendLog::~HttpSendLog() { finish(); }

// The destructor calls this again after an explicit finish(), so stopAndJoin() has to bear a
// second call.
void HttpSendLog::finish() { m_Worker->stopAndJoin(); }

std::string HttpSendLog::reportUrl(const char* page) const {
  std::string base = m_Settings.endpoint;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/" + page;
}

void HttpSendLog::sendStatistics(bool crashed) {
  if (m_Settings.endpoint.empty()) return;  // no server set: nothing leaves the machine
  try {
    // The log is read on the caller's thread, so the upload shows it as it was at the time of the
    // call; only the network part waits for the worker.
    std::string tail = readLogTail(m_Settings.logFile);
    FormFields fields{{"version", m_Settings.version},
                      {"statistics", std::move(tail)},
                      {"crashed", crashed ? "Yes" : "No"},
                      {"system", getSystemName()}};
    // The job owns copies, so it never touches this object.
    m_Worker->post([url = reportUrl("statistics.php"), fields = std::move(fields),
                    settings = m_Settings] { postForm(url, fields, settings); });
  } catch (const std::exception& error) {
    GRELK_WARN("Statistics not sent: " << error.what());
  }
}

// Without an endpoint, done runs at once on the caller's thread; otherwise it runs inside the
// worker's job after the upload. A callback must cope with both.
void HttpSendLog::sendFeedback(const std::string& text, FeedbackDone done) {
  if (m_Settings.endpoint.empty()) {
    done(feedbackReplyText(0));
    return;
  }
  FormFields fields{{"feedback", text}, {"version", m_Settings.version}, {"system", getSystemName()}};
  m_Worker->post([url = reportUrl("feedback.php"), fields = std::move(fields), settings = m_Settings,
                  done = std::move(done)] { done(feedbackReplyText(postForm(url, fields, settings))); });
}

void useHttpSendLog(const UploadSettings& settings) {
  // The factory keeps its own copy of the settings, and each call builds a new HttpSendLog with
  // its own worker.
  setSendLogFactory([settings]() -> std::unique_ptr<SendLog> {
    return std::make_unique<HttpSendLog>(settings);
  });
}

}  // namespace framework
