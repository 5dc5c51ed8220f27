/*
 * Runs CurlHttpClient against small servers started inside the test process, so no outside network
 * is needed. The servers listen on loopback at a port the system picks, which they learn in their
 * constructors and hand out through port(); the tests check it before use. They answer on threads
 * of their own while the test thread polls the client through PollUntil or Fetch. The TLS test
 * also writes its certificate to a temporary file, which the client then loads as its authority.
 */
#include "engine/platform/CurlHttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
namespace {

using namespace std::chrono_literals;

// A self-signed certificate for the name "localhost" only, and its key.
class LocalhostCertificate {
 public:
  // The steps build on one another: the subject is set before it is copied as issuer, the public
  // key before the key identifier that is hashed from it, and the signature comes last because it
  // covers everything else.
  LocalhostCertificate() {
    key_ = EVP_EC_gen("P-256");
    cert_ = X509_new();
    // Version numbers are stored from zero, so 2 means X.509 v3, the version that has extensions.
    X509_set_version(cert_, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert_), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
    X509_set_pubkey(cert_, key_);
    X509_NAME* name = X509_get_subject_name(cert_);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
    X509_set_issuer_name(cert_, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert_, cert_, nullptr, nullptr, 0);
    // CA:TRUE lets the certificate stand as its own authority. The alternative name lists the DNS
    // name only, so a connection by IP address does not match.
    const std::pair<int, const char*> extensions[] = {
        {NID_basic_constraints, "critical,CA:TRUE"},
        {NID_subject_key_identifier, "hash"},
        {NID_subject_alt_name, "DNS:localhost"},
    };
    for (const auto& [nid, value] : extensions) {
      X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
      X509_add_ext(cert_, ext, -1);
      X509_EXTENSION_free(ext);
    }
    X509_sign(cert_, key_, EVP_sha256());

    std::string dir = (std::filesystem::temp_directory_path() / "deepfin-tls-XXXXXX").string();
    // mkdtemp fills in the X characters in place. If it fails, dir_ and pemFile_ stay empty: the
    // test stops on that, and the destructor removes nothing.
    if (mkdtemp(dir.data())) {
      dir_ = dir;
      pemFile_ = (dir_ / "ca.pem").string();
      BIO* out = BIO_new_file(pemFile_.c_str(), "w");
      PEM_write_bio_X509(out, cert_);
      BIO_free(out);
    }
  }
  ~LocalhostCertificate() {
    X509_free(cert_);
    EVP_PKEY_free(key_);
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  LocalhostCertificate(const LocalhostCertificate&) = delete;
  LocalhostCertificate& operator=(const LocalhostCertificate&) = delete;

  X509* cert() const { return cert_; }
  EVP_PKEY* key() const { return key_; }
  const std::string& pemFile() const { return pemFile_; }

 private:
  EVP_PKEY* key_ = nullptr;
  X509* cert_ = nullptr;
  std::filesystem::path dir_;
  std::string pemFile_;
};

// Serves "ok" on loopback, over TLS when given a certificate. Requests to /hold wait until the
// server goes away.
class LoopbackServer {
 public:
  explicit LoopbackServer(const LocalhostCertificate* tls = nullptr)
      : server_(tls ? std::make_unique<httplib::SSLServer>(tls->cert(), tls->key())
                    : std::make_unique<httplib::Server>()) {
    server_->Get("/", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("ok", "text/plain");
    });
    server_->Get("/hold", [this](const httplib::Request&, httplib::Response&) {
      // Counts the arrival under the lock, then parks this server thread until the destructor sets
      // released_.
      std::unique_lock lock(mutex_);
      ++held_;
      changed_.notify_all();
      changed_.wait(lock, [this] { return released_; });
    });
    // Binding here, before the thread starts, makes the port known at once. It is not positive if
    // binding fails, and then the constructor does not wait for the server to run.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (port_ > 0 && !server_->is_running()) std::this_thread::sleep_for(1ms);
  }
  ~LoopbackServer() {
    {
      std::lock_guard lock(mutex_);
      // Set before stop, since the server thread cannot be joined while a handler still waits in
      // /hold.
      released_ = true;
    }
    changed_.notify_all();
    server_->stop();
    thread_.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::string Url(const char* scheme, const char* host, const char* path = "/") const {
    return std::string(scheme) + "://" + host + ":" + std::to_string(port_) + path;
  }
  int port() const { return port_; }
  int held() {
    std::lock_guard lock(mutex_);
    return held_;
  }

 private:
  std::unique_ptr<httplib::Server> server_;
  int port_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int held_ = 0;
  bool released_ = false;
};

// Stands in for a proxy on loopback: every connection is counted and answered "proxied".
class StandInProxy {
 public:
  StandInProxy() {
    // The port in the address stays zero, so the system picks a free one and getsockname reads it
    // back. If one of the calls below fails, port_ stays 0 and no thread starts.
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~StandInProxy() {
    // Serve notices the flag after a poll of at most 20 ms; the socket is closed only after the
    // join because Serve still uses it.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
  }
  StandInProxy(const StandInProxy&) = delete;
  StandInProxy& operator=(const StandInProxy&) = delete;

  int port() const { return port_; }
  int connections() const { return connections_; }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      ++connections_;
      char request[4096];
      (void)::recv(client, request, sizeof request, 0);
      // A successful status with a body other than "ok": a request that came here would show in
      // the body as well as in the connection count.
      const std::string reply =
          "HTTP/1.1 200 OK\r\nContent-Length: 7\r\nConnection: close\r\n\r\nproxied";
      (void)::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
      ::close(client);
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::thread thread_;
};

// Sets environment variables for one scope and puts the old values back after.
class ScopedEnvironment {
 public:
  ~ScopedEnvironment() {
    for (const auto& [name, old] : saved_) {
      if (old)
        ::setenv(name.c_str(), old->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }
  void Set(const std::string& name, const char* value) {
    const char* old = std::getenv(name.c_str());
    // The old value is copied before the change, because setenv may invalidate the pointer from
    // getenv. A variable that was unset is saved as nullopt, so it is unset again.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
      ::setenv(name.c_str(), value, 1);
    else
      ::unsetenv(name.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Polls as a frame loop would, with a short pause between polls, for at most `limit` polls.
bool PollUntil(HttpClient& client, const std::function<bool()>& done, int limit = 3000) {
  // The condition is tested before each poll and once more at the end, so the last poll still
  // counts. The default of 3000 polls with a pause of at least 1 ms allows three seconds or more.
  for (int i = 0; i < limit && !done(); ++i) {
    client.Poll();
    std::this_thread::sleep_for(1ms);
  }
  return done();
}

HttpRequest::Result Fetch(CurlHttpClient& client, const std::string& url, std::string* body) {
  auto request = client.Get(url);
  EXPECT_TRUE(PollUntil(client, [&] { return request->finished(); })) << url;
  if (body) *body = request->body();
  return request->result();
}

TEST(CurlHttpClientTest, TlsChecksTheCertificateAndTheHostName) {
  LocalhostCertificate certificate;
  ASSERT_FALSE(certificate.pemFile().empty());
  LoopbackServer server(&certificate);
  ASSERT_GT(server.port(), 0);
  using R = HttpRequest::Result;

  // Default settings do not know the test certificate, so the connection is refused by the client.
  CurlHttpClient system;
  EXPECT_EQ(Fetch(system, server.Url("https", "localhost"), nullptr), R::ConnectionError);

  CurlHttpClient::Settings trusting;
  trusting.caFile = certificate.pemFile();
  CurlHttpClient client(trusting);
  std::string body;
  EXPECT_EQ(Fetch(client, server.Url("https", "localhost"), &body), R::Success);
  EXPECT_EQ(body, "ok");
  // The same trusted certificate, but not issued for this name.
  EXPECT_EQ(Fetch(client, server.Url("https", "127.0.0.1"), nullptr), R::ConnectionError);
}

TEST(CurlHttpClientTest, AbortAndShutdownEndRequestsAsConnectionErrors) {
  LoopbackServer server;
  ASSERT_GT(server.port(), 0);
  auto client = std::make_unique<CurlHttpClient>();
  auto aborted = client->Get(server.Url("http", "127.0.0.1", "/hold"));
  auto open = client->Get(server.Url("http", "127.0.0.1", "/hold"));
  // Both requests have reached the handler, so the abort hits one that is really under way.
  ASSERT_TRUE(PollUntil(*client, [&] { return server.held() == 2; }));
  EXPECT_FALSE(aborted->finished());

  aborted->Abort();
  EXPECT_EQ(aborted->result(), HttpRequest::Result::ConnectionError);
  EXPECT_EQ(aborted->error(), "aborted");
  client->Poll();
  EXPECT_EQ(open->result(), HttpRequest::Result::InProgress);

  client.reset();
  // The request object outlives its client and can still be asked for its result.
  EXPECT_EQ(open->result(), HttpRequest::Result::ConnectionError);
  open->Abort();  // after the client has gone: nothing
  EXPECT_EQ(aborted->status(), 0);
}

TEST(CurlHttpClientTest, PlainHttpNeverGoesThroughAProxy) {
  LoopbackServer server;
  StandInProxy proxy;
  ASSERT_GT(server.port(), 0);
  ASSERT_GT(proxy.port(), 0);
  const std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxy.port());
  ScopedEnvironment environment;
  for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
    environment.Set(name, proxyUrl.c_str());
  // An exemption left in the environment could keep loopback hosts off the proxy and let the test
  // pass for the wrong reason.
  for (const char* name : {"no_proxy", "NO_PROXY"}) environment.Set(name, nullptr);

  // Created after the variables are set, so they are in place whenever the client might read them.
  CurlHttpClient client;
  for (const char* host : {"127.0.0.1", "localhost"}) {
    std::string body;
    EXPECT_EQ(Fetch(client, server.Url("http", host), &body), HttpRequest::Result::Success) << host;
    EXPECT_EQ(body, "ok") << host;
  }
  EXPECT_EQ(proxy.connections(), 0);
}

}  // namespace
}  // namespace engine
