/*
 * Starts each GET in the page under a numeric id and copies its outcome into a C++ request once
 * the page has one. Get hands out a request that the client also keeps in its in-flight list. Each
 * client Poll asks the page for the state of the requests on that list and drops those that have
 * finished; until then a request reads as InProgress, whatever the page already holds.
 */
#include "web/BrowserHttpClient.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

// The page's side: each fetch is kept under its id until the frame has taken its outcome.
// State: 0 in progress, 1 a 2xx reply, 2 no reply, 3 a reply with another status.
// clang-format off
EM_JS(int, deepfin_fetch_start, (const char* url), {
  const fetches = Module.deepfinFetches || (Module.deepfinFetches = {next: 1, items: {}});
  const id = fetches.next++;
  const item = {state: 0, status: 0, body: "", error: "", abort: new AbortController()};
  fetches.items[id] = item;
  fetch(UTF8ToString(url), {signal: item.abort.signal, cache: "no-store"})
    .then(function(reply) {
      return reply.text().then(function(text) {
        item.status = reply.status;
        item.body = text;
        // Set last, when status and body are in place, since a non-zero state lets Poll collect
        // them. A 404 ends as state 3 with its body kept, which Poll turns into ProtocolError.
        item.state = reply.ok ? 1 : 3;
      });
    })
    .catch(function(e) {
      // Also reached when reading the body fails after the headers came; status is then still 0.
      if (item.state === 0) {
        item.state = 2;
        item.error = String(e);
      }
    });
  return id;
});
// An unknown id reads as failed, so a poll of it ends instead of waiting forever.
EM_JS(int, deepfin_fetch_state, (int id), {
  const item = Module.deepfinFetches.items[id];
  return item ? item.state : 2;
});
EM_JS(int, deepfin_fetch_status, (int id), {
  const item = Module.deepfinFetches.items[id];
  return item ? item.status : 0;
});
// The body (which 0) or the error (1), as a string the caller frees.
EM_JS(char*, deepfin_fetch_text, (int id, int which), {
  const item = Module.deepfinFetches.items[id];
  const text = item ? (which ? item.error : item.body) : "";
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
EM_JS(void, deepfin_fetch_end, (int id), {
  const item = Module.deepfinFetches.items[id];
  if (!item) return;
  if (item.state === 0) item.abort.abort();
  delete Module.deepfinFetches.items[id];
});
// clang-format on

namespace web {
namespace {

std::string TakeText(int id, int which) {
  char* raw = deepfin_fetch_text(id, which);
  std::string text(raw);
  std::free(raw);
  return text;
}

}  // namespace

class BrowserHttpClient::Request : public engine::HttpRequest {
 public:
  explicit Request(int id) : id_(id) {}
  ~Request() override { End(); }

  Result result() const override { return result_; }
  long status() const override { return status_; }
  const std::string& body() const override { return body_; }
  const std::string& error() const override { return error_; }
  void Abort() override {
    if (result_ != Result::InProgress) return;
    // Releases the fetch, which cancels it in the page. The request stays in the client's list
    // until the next Poll, which sees a settled result and drops it.
    End();
    result_ = Result::ConnectionError;
    error_ = "aborted";
  }

  // Takes the outcome once the page has it; true when finished.
  bool Poll() {
    if (result_ != Result::InProgress) return true;
    const int state = deepfin_fetch_state(id_);
    if (state == 0) return false;
    status_ = deepfin_fetch_status(id_);
    if (state == 2) {
      result_ = Result::ConnectionError;
      error_ = TakeText(id_, 1);
    } else {
      result_ = state == 1 ? Result::Success : Result::ProtocolError;
      body_ = TakeText(id_, 0);
    }
    // Only after the status and text are copied out, because End deletes the page's item.
    End();
    return true;
  }

 private:
  void End() {
    // Page ids start at 1, so 0 marks a released fetch and makes a second End, as from the
    // destructor, do nothing.
    if (id_ == 0) return;
    deepfin_fetch_end(id_);
    id_ = 0;
  }

  int id_;
  Result result_ = Result::InProgress;
  long status_ = 0;
  std::string body_, error_;
};

BrowserHttpClient::~BrowserHttpClient() = default;

std::shared_ptr<engine::HttpRequest> BrowserHttpClient::Get(const std::string& url) {
  auto r = std::make_shared<Request>(deepfin_fetch_start(url.c_str()));
  // Shared with the caller: a request the caller lets go of still runs to its end.
  inFlight_.push_back(r);
  return r;
}

void BrowserHttpClient::Poll() {
  std::erase_if(inFlight_, [](const std::shared_ptr<Request>& r) { return r->Poll(); });
}

bool BrowserHttpClient::Busy() const {
  return std::any_of(inFlight_.begin(), inFlight_.end(),
                     [](const auto& r) { return !r->finished(); });
}

}  // namespace web
