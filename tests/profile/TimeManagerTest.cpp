/*
 * Runs the profile clock against a loopback HTTP server through the real curl client, while device
 * time and reachability are fakes the tests set. Creating the clock sends the first request when
 * the network is reachable, so a test scripts the reply before it calls Clock(). Frames of 20 ms
 * then move the clock, and a listener on OnDateReceived counts the events and keeps the clock's
 * time at the latest one. The server and the fakes outlive an engine restart within a test, so
 * recorded requests carry over from run to run.
 */
#include "profile/TimeManager.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/store/ProfileStore.h"
#include "profile/DateText.h"
#include "profile/GlobalManager.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

using namespace std::chrono_literals;
using engine::DateTime;

// The date must exist, since the result of StartOfDay is dereferenced without a check.
DateTime At(int y, int mo, int d, int h, int mi, int s, int micros = 0) {
  return *DateText::StartOfDay(y, mo, d) + std::chrono::hours{h} + std::chrono::minutes{mi} +
         std::chrono::seconds{s} + std::chrono::microseconds{micros};
}

// A world-time service on loopback. Every GET gets the reply the test set, or, when `hold` is
// set, is kept waiting until the server is released.
class TimeServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    bool hold = false;
  };

  TimeServer() {
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
      std::unique_lock lock(mutex_);
      paths_.push_back(request.path);
      changed_.notify_all();
      if (reply_.hold) {
        // Waiting lets go of the mutex, so hits() and Set() keep working while a request hangs
        // here.
        changed_.wait(lock, [this] { return released_; });
        return;
      }
      response.status = reply_.status;
      response.set_content(reply_.body, "application/json");
    });
    // Binding first makes the port known before the thread starts. The loop below waits until the
    // server runs; a failed bind gives -1 and skips it, and SetUp then stops the test.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (port_ > 0 && !server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~TimeServer() {
    {
      // A held handler has to be let go before the join: listening ends only once the workers are
      // done, so thread_.join() would hang.
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
    server_.stop();
    thread_.join();
  }
  TimeServer(const TimeServer&) = delete;
  TimeServer& operator=(const TimeServer&) = delete;

  int port() const { return port_; }
  void Set(Reply reply) {
    std::lock_guard lock(mutex_);
    reply_ = std::move(reply);
  }
  // Returns a copy, because handler threads may append while the test reads.
  std::vector<std::string> paths() {
    std::lock_guard lock(mutex_);
    return paths_;
  }
  std::size_t hits() { return paths().size(); }

 private:
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  Reply reply_;
  bool released_ = false;
  std::vector<std::string> paths_;
};

class TimeManagerTest : public testing::EngineFixture {
 protected:
  void ConfigureEngine(engine::Engine::Options& o) override {
    // The fakes are shared with the engine, so a test can change the time or the reachability in
    // the middle of a run.
    o.platform.clock = clock;
    o.platform.network = network;
    o.platform.http = std::make_shared<engine::CurlHttpClient>();
  }
  void SetUp() override {
    ASSERT_GT(server.port(), 0);
    network->reachable = true;
    // Restart() runs this again on the same fixture object, so the counts of the run before must
    // be cleared.
    events = 0;
    stepped = 0;
    EngineFixture::SetUp();
    // The trailing slash is dropped before the path is appended.
    TimeManager::serviceBase = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
    RegisterProfileTemplates(*e);
    // Added before a test first calls Clock(), so the first event cannot be missed.
    TimeManager::OnDateReceived->Add([this] {
      ++events;
      timeAtEvent = TimeManager::instance->serverTime;
    });
  }

  // A fresh app run against the same server.
  void Restart() {
    TearDown();
    SetUp();
  }
  TimeManager* Clock() { return TimeManager::Instance(); }
  // Only frames run through here count in `stepped`; the fixture's Frames() leaves it alone.
  void Step() {
    e->Step(kFrame);
    ++stepped;
  }
  // Steps frames, giving the loopback server a moment after each, until `done` holds or `limit`
  // frames have run (about a frame in 250 is enough game time for the request's 5 s guard).
  bool StepUntil(const std::function<bool()>& done, int limit = 200) {
    // The default limit is 4 s of game time, short of the 5 s guard, so an event seen this soon
    // after the request does not come from the abort.
    for (int i = 0; i < limit && !done(); ++i) {
      Step();
      std::this_thread::sleep_for(500us);
    }
    // Asks once more, so a condition met by the very last frame still counts.
    return done();
  }
  static bool ErrorLogged() {
    for (const auto& line : engine::Log::CapturedLines())
      if (line.starts_with("[error]")) return true;
    return false;
  }
  // The clock's value before any answer after `stepped` frames.
  DateTime Untouched() const { return DateText::MinDate() + stepped * 20ms; }

  std::shared_ptr<engine::FakeDeviceClock> clock = std::make_shared<engine::FakeDeviceClock>();
  std::shared_ptr<engine::FakeNetworkReachability> network =
      std::make_shared<engine::FakeNetworkReachability>();
  TimeServer server;
  int events = 0;
  int stepped = 0;
  DateTime timeAtEvent{};
};

// ServiceTime and DeviceTime both end in an event, with the reply's or the device's time.
// Unchanged ends in a logged error, no event, and a clock still counting from MinDate.
// `serviceTime` is read for ServiceTime only.
struct ReplyCase {
  const char* name;
  int status;
  std::string body;
  enum class Outcome { ServiceTime, DeviceTime, Unchanged } outcome;
  DateTime serviceTime{};
};

TEST_F(TimeManagerTest, EachReplyEndsTheFetchAsItShould) {
  using O = ReplyCase::Outcome;
  // The +02:00 case says 09:08:09, which is this 07:08:09 in UTC.
  const DateTime reply = At(2024, 3, 5, 7, 8, 9);
  const std::vector<ReplyCase> cases = {
      {"the service's reply", 200,
       R"({"abbreviation":"UTC","datetime":"2024-03-05T07:08:09.123456+00:00",)"
       R"("day_of_week":2,"timezone":"Etc/UTC","unixtime":1709622489,"utc_offset":"+00:00"})",
       O::ServiceTime, At(2024, 3, 5, 7, 8, 9, 123456)},
      {"an offset reply, converted to UTC", 200,
       R"({"datetime":"2024-03-05T09:08:09.000000+02:00"})", O::ServiceTime, reply},
      {"an HTTP error with a usable body", 500,
       R"({"datetime":"2024-03-05T07:08:09.000000+00:00"})", O::DeviceTime},
      {"an empty body", 200, "", O::DeviceTime},
      {"not JSON", 200, "<html>busy</html>", O::Unchanged},
      {"JSON without datetime", 200, R"({"utc_datetime":"2024-03-05T07:08:09.000000+00:00"})",
       O::Unchanged},
      {"a datetime that is not text", 200, R"({"datetime":1709622489})", O::Unchanged},
      {"a datetime off the pattern", 200, R"({"datetime":"2024-03-05 07:08:09"})", O::Unchanged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    server.Set({c.status, c.body});
    // The server's list goes on across restarts, so the check at the end is for one request more
    // than before.
    const std::size_t hitsBefore = server.hits();
    TimeManager* t = Clock();
    ASSERT_NE(t, nullptr);

    if (c.outcome == O::Unchanged) {
      // No event marks this outcome, so the logged error tells that the reply was handled. The
      // five frames after it would show a late event.
      ASSERT_TRUE(StepUntil(ErrorLogged));
      for (int i = 0; i < 5; ++i) Step();
      EXPECT_EQ(events, 0);
      EXPECT_FALSE(t->dateReceived);
      // After 10 frames in all, for example, this is MinDate plus 200 ms.
      EXPECT_EQ(t->serverTime, Untouched());
    } else {
      ASSERT_TRUE(StepUntil([&] { return events > 0; }));
      EXPECT_FALSE(ErrorLogged());
      const DateTime stored = c.outcome == O::ServiceTime ? c.serviceTime : clock->now;
      // The event comes a frame after the time is stored, and the clock ran for that frame.
      EXPECT_EQ(timeAtEvent, stored + 20ms);
      EXPECT_TRUE(t->dateReceived);
      for (int i = 0; i < 5; ++i) Step();
      EXPECT_EQ(events, 1);
    }
    const auto paths = server.paths();
    ASSERT_EQ(paths.size(), hitsBefore + 1);
    // A trailing slash kept from the base would make this path differ.
    EXPECT_EQ(paths.back(), TimeManager::kPath);
  }
}

TEST_F(TimeManagerTest, ARequestLeftUnansweredIsAbortedAfterFiveGameSeconds) {
  server.Set({.status = 200, .body = "", .hold = true});
  TimeManager* t = Clock();
  // The request has to be pending at the server before time is paused.
  ASSERT_TRUE(StepUntil([&] { return server.hits() == 1; }));
  // The guard runs on game time: a paused game waits as long as it likes.
  e->time().timeScale = 0;
  // At normal speed these 300 frames would be 6 s, past the guard. They are not counted in
  // `stepped`, which therefore still measures game time.
  Frames(300);
  EXPECT_EQ(events, 0);
  e->time().timeScale = 1;
  // 5 game seconds are 250 frames after the request went out with the clock's creation.
  while (stepped < 248) Step();
  // 248 frames are 4.96 s, just short of the guard.
  EXPECT_EQ(events, 0);
  while (events == 0 && stepped < 300) Step();
  ASSERT_EQ(events, 1);
  // The guard falls due at frame 250 and the event follows the stored time by a frame; the rest is
  // leeway.
  EXPECT_LE(stepped, 253);
  EXPECT_EQ(timeAtEvent, clock->now + 20ms);
  EXPECT_TRUE(t->dateReceived);
}

TEST_F(TimeManagerTest, WithoutNetworkTheDeviceClockIsUsedAndNothingIsAnnounced) {
  network->reachable = false;
  TimeManager* t = Clock();
  // Read before any frame has run: the device time is taken during creation.
  EXPECT_EQ(t->serverTime, clock->now);
  Frames(20);
  // The fake device clock stands still, so the 400 ms come from the frames alone.
  EXPECT_EQ(t->serverTime, clock->now + 20 * 20ms);
  EXPECT_EQ(events, 0);
  EXPECT_FALSE(t->dateReceived);
  EXPECT_EQ(server.hits(), 0u);
}

TEST_F(TimeManagerTest, FocusLossForgetsTheDateAndEveryFocusGainFetchesAgain) {
  server.Set({200, R"({"datetime":"2024-03-05T07:08:09.000000+00:00"})"});
  TimeManager* t = Clock();
  ASSERT_TRUE(StepUntil([&] { return events == 1; }));
  e->SetFocus(false);
  EXPECT_FALSE(t->dateReceived);
  // Two gains in quick succession: two fetches, each announced once.
  e->SetFocus(true);
  e->SetFocus(false);
  e->SetFocus(true);
  EXPECT_FALSE(t->dateReceived);
  // One event from the start and one for each gain make three: neither gain cancels or absorbs the
  // other's fetch.
  ASSERT_TRUE(StepUntil([&] { return events == 3; }));
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(events, 3);
  EXPECT_EQ(server.hits(), 3u);
  EXPECT_TRUE(t->dateReceived);
}

TEST_F(TimeManagerTest, TheClockRunsOnScaledFrameTime) {
  network->reachable = false;
  TimeManager* t = Clock();
  Frames(1);
  const DateTime start = t->serverTime;
  e->time().timeScale = 0.5f;
  Frames(10);
  // 10 frames of 20 ms at half speed make 100 ms.
  EXPECT_EQ(t->serverTime, start + 100ms);
  e->time().timeScale = 0;
  Frames(10);
  EXPECT_EQ(t->serverTime, start + 100ms);
}

TEST_F(TimeManagerTest, ATestDateReplacesTheAnswer) {
  server.Set({200, R"({"datetime":"2024-03-05T07:08:09.000000+00:00"})"});
  TimeManager* t = Clock();
  // Set after creation but before a frame runs, in time for the answer. A space between date and
  // time is accepted here, though a service reply written that way is refused.
  t->TestDate = "2030-12-31 23:59:58";
  ASSERT_TRUE(StepUntil([&] { return events == 1; }));
  EXPECT_EQ(timeAtEvent, At(2030, 12, 31, 23, 59, 58) + 20ms);
}

TEST_F(TimeManagerTest, DeactivationForgetsTheDateAndWritesTheLocalTime) {
  // The text carries seven digits of fraction, so 250 ms reads .2500000, and the offset of one
  // hour ends it with +01:00.
  clock->now += 250ms;
  clock->offset = std::chrono::hours{1};
  server.Set({200, R"({"datetime":"2024-03-05T07:08:09.000000+00:00"})"});
  TimeManager* t = Clock();
  ASSERT_TRUE(StepUntil([&] { return events == 1; }));
  // The key is written within this call, with no frame in between.
  t->gameObject().SetActive(false);
  EXPECT_FALSE(t->dateReceived);
  EXPECT_EQ(store().GetString("LastDisabledTime"), "2026-03-05T11:00:00.2500000+01:00");
}

TEST_F(TimeManagerTest, InstanceIsMadeOnceAndSurvivesSceneLoads) {
  network->reachable = false;
  e->RegisterScene("A", {});
  e->RegisterScene("B", {});
  e->LoadSceneNow("A");
  TimeManager* t = Clock();
  ASSERT_NE(t, nullptr);
  e->LoadSceneNow("B");
  // With the static pointer cleared, Instance() has to find the object that lived through the
  // load; a second one would show in the count.
  TimeManager::instance = nullptr;
  EXPECT_EQ(Clock(), t);
  EXPECT_EQ(e->FindObjectsOfType<TimeManager>().size(), 1u);
}

}  // namespace
}  // namespace deepfin
