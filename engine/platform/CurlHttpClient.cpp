#include "engine/platform/CurlHttpClient.h"

#include <curl/curl.h>
#include <spdlog/spdlog.h>

#include <cctype>
#include <mutex>
#include <string_view>

namespace engine {
namespace {

// Runs libcurl's global setup once per process, however many clients are made. A failure is logged
// and not tried again, because the lambda returns normally either way.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) spdlog::error("http: libcurl failed");
  });
}

// Whether the address names https; anything else (http, or no scheme, which libcurl reads as
// http) counts as plain.
bool IsHttps(const std::string& url) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() < kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  return true;
}

}  // namespace

// Sole owner of the raw multi handle; a copy would clean up the same handle twice.
struct CurlHttpClient::Multi {
  CURLM* handle = nullptr;
  Multi() : handle(curl_multi_init()) {}
  ~Multi() {
    if (handle) curl_multi_cleanup(handle);
  }
  Multi(const Multi&) = delete;
  Multi& operator=(const Multi&) = delete;
};

// One transfer. It keeps the multi handle alive for as long as its easy handle may sit in it.
class CurlHttpClient::Request : public HttpRequest {
 public:
  Request(std::shared_ptr<Multi> multi, std::size_t maxBody)
      : multi_(std::move(multi)), maxBody_(maxBody) {}
  // The easy handle must leave the multi handle before it is cleaned up. The share in the multi
  // handle is released after this body, so it is still there for both steps.
  ~Request() override {
    Detach();
    if (easy_) curl_easy_cleanup(easy_);
  }
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;

  Result result() const override { return result_; }
  long status() const override { return status_; }
  const std::string& body() const override { return body_; }
  const std::string& error() const override { return error_; }
  // Does nothing on a finished request, so the first result stands.
  void Abort() override {
    if (result_ == Result::InProgress) Finish(Result::ConnectionError, "aborted");
  }

  // Sets the transfer up and hands it to the multi handle; false when it already failed.
  bool Start(const std::string& url, const Settings& s) {
    if (!multi_->handle || !(easy_ = curl_easy_init())) {
      Finish(Result::ConnectionError, "libcurl unavailable");
      return false;
    }
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorText_);
    curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!s.caFile.empty()) curl_easy_setopt(easy_, CURLOPT_CAINFO, s.caFile.c_str());
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(s.connectTimeout.count()));
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(s.totalTimeout.count()));
    curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBody_));
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, "deepfin");
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Request::OnBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
#if LIBCURL_VERSION_NUM >= 0x075700
    // An abort or shutdown in the middle of a name lookup must not wait for the lookup thread.
    curl_easy_setopt(easy_, CURLOPT_QUICK_EXIT, 1L);
#endif
    // Plain http is only ever meant for this machine; a proxy (http_proxy, all_proxy) would
    // carry it, unencrypted, somewhere else. https keeps the proxy: TLS runs end to end.
    if (!IsHttps(url)) curl_easy_setopt(easy_, CURLOPT_PROXY, "");
    if (curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https") != CURLE_OK ||
        curl_easy_setopt(easy_, CURLOPT_URL, url.c_str()) != CURLE_OK) {
      Finish(Result::ConnectionError, "unusable address");
      return false;
    }
    if (curl_multi_add_handle(multi_->handle, easy_) != CURLM_OK) {
      Finish(Result::ConnectionError, "libcurl refused the request");
      return false;
    }
    attached_ = true;
    return true;
  }

  // The transfer ended inside libcurl with `code`.
  void Complete(CURLcode code) {
    if (result_ != Result::InProgress) return;
    if (code != CURLE_OK) {
      std::string why = tooLarge_ ? "reply larger than " + std::to_string(maxBody_) + " bytes"
                        : errorText_[0] != 0 ? std::string(errorText_)
                                             : std::string(curl_easy_strerror(code));
      Finish(Result::ConnectionError, std::move(why));
      return;
    }
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status_);
    // A 204 is a success; a 404 ends as a protocol error with the text "HTTP status 404", and its
    // body stays readable. A 301 is an error too, since redirects are not followed.
    if (status_ >= 200 && status_ < 300)
      Finish(Result::Success, "");
    else
      Finish(Result::ProtocolError, "HTTP status " + std::to_string(status_));
  }

  // Every ending comes through here: the transfer is detached first, so libcurl writes no more
  // into the request once the result is set.
  void Finish(Result r, std::string why) {
    Detach();
    result_ = r;
    error_ = std::move(why);
  }

 private:
  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Request*>(user);
    const size_t n = size * count;
    // With a limit of 10 bytes and 8 stored, a chunk of 2 is kept, while a chunk of 3 is dropped
    // whole and ends the transfer.
    if (self->body_.size() + n > self->maxBody_) {
      self->tooLarge_ = true;
      return 0;  // libcurl ends the transfer with a write error
    }
    self->body_.append(data, n);
    return n;
  }
  void Detach() {
    if (!attached_) return;
    curl_multi_remove_handle(multi_->handle, easy_);
    attached_ = false;
  }

  std::shared_ptr<Multi> multi_;
  std::size_t maxBody_;
  CURL* easy_ = nullptr;
  bool attached_ = false;
  bool tooLarge_ = false;
  Result result_ = Result::InProgress;
  long status_ = 0;
  std::string body_, error_;
  char errorText_[CURL_ERROR_SIZE] = {};
};

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Settings{}) {}

CurlHttpClient::CurlHttpClient(Settings settings) : settings_(std::move(settings)) {
  InitCurlOnce();
  multi_ = std::make_shared<Multi>();
  if (!multi_->handle) spdlog::error("http: no libcurl multi handle; requests will fail");
}

CurlHttpClient::~CurlHttpClient() {
  // Callers may still hold these requests. Without this they would stay InProgress for good, as
  // nothing would poll them again.
  for (auto& r : inFlight_) r->Finish(HttpRequest::Result::ConnectionError, "client closed");
}

std::shared_ptr<HttpRequest> CurlHttpClient::Get(const std::string& url) {
  auto r = std::make_shared<Request>(multi_, settings_.maxBody);
  // A request that failed to start is returned already finished and never enters the list.
  if (r->Start(url, settings_)) inFlight_.push_back(r);
  return r;
}

bool CurlHttpClient::Busy() const {
  for (const auto& r : inFlight_)
    if (!r->finished()) return true;
  return false;
}

void CurlHttpClient::Poll() {
  // A request nobody holds any more is not worth finishing.
  for (auto& r : inFlight_)
    if (r.use_count() == 1) r->Abort();
  // Clears requests aborted above or by their callers, so libcurl is not called when nothing is
  // left.
  std::erase_if(inFlight_, [](const auto& r) { return r->finished(); });
  if (inFlight_.empty()) return;

  int running = 0;
  const CURLMcode mc = curl_multi_perform(multi_->handle, &running);
  if (mc != CURLM_OK) spdlog::warn("http: {}", curl_multi_strerror(mc));
  int queued = 0;
  while (CURLMsg* m = curl_multi_info_read(multi_->handle, &queued)) {
    if (m->msg != CURLMSG_DONE) continue;
    // The message dies with the handle's removal, so it is read first.
    CURL* easy = m->easy_handle;
    const CURLcode code = m->data.result;
    char* owner = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
    if (owner) reinterpret_cast<Request*>(owner)->Complete(code);
  }
  // The list is trimmed only after the message loop, so each request outlives its own Complete()
  // call.
  std::erase_if(inFlight_, [](const auto& r) { return r->finished(); });
}

}  // namespace engine
