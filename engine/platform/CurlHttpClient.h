#pragma once
// The desktop's HTTP client: libcurl's multi interface, advanced by Poll() without ever waiting
// on the network. TLS certificates and host names are always checked.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Http.h"

namespace engine {

class CurlHttpClient : public HttpClient {
 public:
  struct Settings {
    // Up to the end of the TLS handshake.
    std::chrono::milliseconds connectTimeout{4000};
    // The whole request, reply included.
    std::chrono::milliseconds totalTimeout{10000};
    // Bodies above this end the request as a connection error, bytes.
    std::size_t maxBody = 1 << 20;
    // Certificate authorities to trust instead of the system's (PEM file); empty: the system's.
    std::string caFile;
  };

  CurlHttpClient();
  explicit CurlHttpClient(Settings settings);
  // Requests still in flight end as connection errors.
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  std::shared_ptr<HttpRequest> Get(const std::string& url) override;
  void Poll() override;
  bool Busy() const override;

 private:
  class Request;
  struct Multi;
  Settings settings_;
  std::shared_ptr<Multi> multi_;
  std::vector<std::shared_ptr<Request>> inFlight_;
};

}  // namespace engine
