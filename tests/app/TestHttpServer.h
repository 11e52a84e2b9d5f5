/*
 * Runs an HTTP server on a background thread, so that a test can send to it and then look at what
 * arrived. The constructor opens the listening socket, queues the first accept and starts the
 * thread. From there the work runs as Asio callbacks: accept, a TLS handshake if one is set up,
 * read, record, then answer or hold. One thread runs the queue, so state that only the callbacks
 * use needs no lock. The list of requests is shared with the test's thread, so a mutex guards it
 * and a condition variable announces arrivals.
 */
#pragma once
// A small HTTP server for the upload tests, on 127.0.0.1 and a port the
// system picks. It records every request and answers each with one status,
// or, stalling, reads the request and never answers. With a certificate and
// key it speaks TLS. It serves a bounded number of connections and stops
// when destroyed.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#if defined(TARVOK_HAVE_OPENSSL)
#include <boost/asio/ssl.hpp>
#include <boost/beast/ssl.hpp>
#endif

namespace apptest {

struct ReceivedRequest {
  std::string method;
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;  // in the order sent
  std::string body;

  // Compares names exactly, letter case included, and gives the first match when a header is
  // repeated. An absent header and an empty one both come back as an empty string.
  std::string header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
      if (key == name) return value;
    }
    return {};
  }
};

class TestHttpServer {
 public:
  enum class Mode { Answer, Stall };

  struct Tls {
    std::string certificateFile;
    std::string keyFile;
  };

  explicit TestHttpServer(unsigned status, Mode mode = Mode::Answer, const Tls* tls = nullptr)
      : m_Status(status), m_Mode(mode), m_Acceptor(m_Queue) {
    namespace net = boost::asio;
    using tcp = net::ip::tcp;
#if defined(TARVOK_HAVE_OPENSSL)
    // The pointer is used only during construction and need not outlive it. A file that cannot be
    // loaded makes these calls throw, before the thread exists.
    if (tls != nullptr) {
      m_Tls = std::make_unique<net::ssl::context>(net::ssl::context::tls_server);
      m_Tls->use_certificate_chain_file(tls->certificateFile);
      m_Tls->use_private_key_file(tls->keyFile, net::ssl::context::pem);
    }
#else
    (void)tls;
#endif
    const tcp::endpoint local(net::ip::make_address("127.0.0.1"), 0);
    m_Acceptor.open(local.protocol());
    m_Acceptor.set_option(net::socket_base::reuse_address(true));
    m_Acceptor.bind(local);
    m_Acceptor.listen();
    m_Port = m_Acceptor.local_endpoint().port();
    // Queued before the thread starts, because run() returns at once when it has no work.
    accept();
    m_Thread = std::thread([this] { m_Queue.run(); });
  }

  ~TestHttpServer() {
    // Makes run() return even while an accept or a read is pending; without it join() could wait
    // for ever.
    m_Queue.stop();
    m_Thread.join();
  }

  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  unsigned short port() const { return m_Port; }
  std::string url(const std::string& path = "") const {
#if defined(TARVOK_HAVE_OPENSSL)
    const char* scheme = m_Tls ? "https" : "http";
#else
    const char* scheme = "http";
#endif
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(m_Port) + path;
  }

  std::vector<ReceivedRequest> requests() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests;
  }

  // True once count requests have arrived; false when the time runs out.
  bool waitForRequests(std::size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> lock(m_Mutex);
    // The condition is tested before the first wait, so requests that came earlier count too.
    return m_Arrived.wait_for(lock, limit, [&] { return m_Requests.size() >= count; });
  }

 private:
  static constexpr int kMaxConnections = 16;

  // Holds what an asynchronous operation refers to, since stream, buffer and messages must live
  // until its callback has run. The callbacks therefore capture the shared pointer.
  template <class Stream>
  struct Session {
    template <class... Args>
    explicit Session(Args&&... args) : stream(std::forward<Args>(args)...) {}
    Stream stream;
    boost::beast::flat_buffer buffer;
    boost::beast::http::request<boost::beast::http::string_body> request;
    boost::beast::http::response<boost::beast::http::string_body> response;
  };

  void accept() {
    m_Acceptor.async_accept([this](const boost::system::error_code& error,
                                   boost::asio::ip::tcp::socket socket) {
      if (error) return;
#if defined(TARVOK_HAVE_OPENSSL)
      if (m_Tls) {
        using TlsStream = boost::beast::ssl_stream<boost::beast::tcp_stream>;
        auto session = std::make_shared<Session<TlsStream>>(std::move(socket), *m_Tls);
        session->stream.async_handshake(boost::asio::ssl::stream_base::server,
                                        [this, session](const boost::system::error_code& e) {
                                          if (!e) read(session);
                                        });
      } else
#endif
      {
        read(std::make_shared<Session<boost::beast::tcp_stream>>(std::move(socket)));
      }
      // Counts connections over the server's whole life, not those open at once: at the sixteenth,
      // 16 < 16 is false and no further accept is queued.
      if (++m_Accepted < kMaxConnections) accept();
    });
  }

  template <class S>
  void read(const std::shared_ptr<S>& session) {
    namespace http = boost::beast::http;
    http::async_read(session->stream, session->buffer, session->request,
                     [this, session](const boost::system::error_code& error, std::size_t) {
                       if (error) return;
                       // Recorded before the answer goes out, so a client that has its answer will
                       // find its request in the list.
                       record(session->request);
                       if (m_Mode == Mode::Stall) {
                         m_Held.push_back(session);  // open and silent until the server ends
                         return;
                       }
                       session->response.version(11);
                       session->response.result(m_Status);
                       session->response.set(http::field::connection, "close");
                       session->response.body() = "ok";
                       // Sets Content-Length from the body, so it has to come after the body is
                       // assigned.
                       session->response.prepare_payload();
                       http::async_write(session->stream, session->response,
                                         [session](const boost::system::error_code&, std::size_t) {});
                     });
  }

  void record(const boost::beast::http::request<boost::beast::http::string_body>& request) {
    ReceivedRequest received;
    received.method = std::string(request.method_string());
    received.target = std::string(request.target());
    for (const auto& field : request) {
      received.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    }
    received.body = request.body();
    {
      std::lock_guard<std::mutex> lock(m_Mutex);
      m_Requests.push_back(std::move(received));
    }
    m_Arrived.notify_all();
  }

  const unsigned m_Status;
  const Mode m_Mode;
  // Declared before the acceptor and the held sessions, whose sockets use it: members are
  // destroyed in reverse order, so the queue outlives them.
  boost::asio::io_context m_Queue;
  boost::asio::ip::tcp::acceptor m_Acceptor;
#if defined(TARVOK_HAVE_OPENSSL)
  std::unique_ptr<boost::asio::ssl::context> m_Tls;
#endif
  unsigned short m_Port = 0;
  int m_Accepted = 0;
  std::vector<std::shared_ptr<void>> m_Held;

  mutable std::mutex m_Mutex;
  mutable std::condition_variable m_Arrived;
  std::vector<ReceivedRequest> m_Requests;

  std::thread m_Thread;
};

}  // namespace apptest
