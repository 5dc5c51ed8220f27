#pragma once
// HTTP GET through the browser's fetch(): the request runs in the page's own event loop and is
// looked at from the frame (Poll), so the frame never waits on the network. What the page may
// reach is the browser's to decide: a server that sends no CORS header answers as a connection
// error, which the game survives as it does any other.

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Http.h"

namespace web {

class BrowserHttpClient : public engine::HttpClient {
 public:
  ~BrowserHttpClient() override;
  std::shared_ptr<engine::HttpRequest> Get(const std::string& url) override;
  void Poll() override;
  bool Busy() const override;

 private:
  class Request;
  std::vector<std::shared_ptr<Request>> inFlight_;
};

}  // namespace web
