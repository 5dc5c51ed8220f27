#pragma once
// HTTP GET requests that run beside the game and are polled from the frame; nothing here ever
// blocks the frame on the network.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class HttpRequest {
 public:
  enum class Result { InProgress, Success, ConnectionError, ProtocolError };
  virtual ~HttpRequest() = default;
  // Success: a reply with a 2xx status arrived whole. ProtocolError: a reply with another
  // status. ConnectionError: no reply (refused, TLS failure, aborted, ...).
  virtual Result result() const = 0;
  bool finished() const { return result() != Result::InProgress; }
  virtual long status() const = 0;               // HTTP status, 0 without a reply
  virtual const std::string& body() const = 0;   // the reply's body once finished
  virtual const std::string& error() const = 0;  // what went wrong, for the log
  // Ends a request in progress as a connection error; nothing once it has finished.
  virtual void Abort() = 0;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual std::shared_ptr<HttpRequest> Get(const std::string& url) = 0;
  // Advances every request in flight without waiting; call once per frame.
  virtual void Poll() = 0;
  // Some request is still in flight (a headless run then keeps to real time, so the network
  // has the time its answer takes).
  virtual bool Busy() const = 0;
};

// Scripted by tests: every request stays in progress until the test answers it.
class FakeHttpClient : public HttpClient {
 public:
  class Request : public HttpRequest {
   public:
    std::string url;
    Result state = Result::InProgress;
    long code = 0;
    std::string reply, problem;
    Result result() const override { return state; }
    long status() const override { return code; }
    const std::string& body() const override { return reply; }
    const std::string& error() const override { return problem; }
    void Abort() override {
      if (state != Result::InProgress) return;
      state = Result::ConnectionError;
      problem = "aborted";
    }
    // Finishes the request with an HTTP reply (2xx: success, else a protocol error).
    void Answer(long httpStatus, std::string text) {
      code = httpStatus;
      reply = std::move(text);
      state = httpStatus >= 200 && httpStatus < 300 ? Result::Success : Result::ProtocolError;
    }
    void Fail(std::string why) {
      problem = std::move(why);
      state = Result::ConnectionError;
    }
  };
  std::vector<std::shared_ptr<Request>> requests;
  int polls = 0;
  std::shared_ptr<HttpRequest> Get(const std::string& url) override {
    auto r = std::make_shared<Request>();
    r->url = url;
    requests.push_back(r);
    return r;
  }
  void Poll() override { ++polls; }
  bool Busy() const override {
    for (const auto& r : requests)
      if (!r->finished()) return true;
    return false;
  }
};

}  // namespace engine
