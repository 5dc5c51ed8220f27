// The profile as the frame loop commits it: a process killed right after a frame keeps every
// write of that frame, and one killed just after losing the focus every write made before.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/store/ProfileStore.h"

namespace {

namespace fs = std::filesystem;

class Counter : public engine::Behaviour {
 protected:
  void Update() override {
    auto& s = engine().store();
    s.SetInt("frames", s.GetInt("frames") + 1);
  }
};

TEST(EngineStore, AFrameIsCommittedBeforeTheNextBegins) {
  std::string pattern = (fs::temp_directory_path() / "deepfin-frames-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path file = fs::path(pattern) / "profile.sqlite";
  int pipeFd[2];
  ASSERT_EQ(pipe(pipeFd), 0);

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFd[0]);
    engine::Engine::Options o;
    o.store = engine::ProfileStore::Open(file);
    engine::Engine e(std::move(o));
    e.CreateObject("counter")->AddComponent<Counter>();
    for (char frame = 1; frame <= 30; ++frame) {
      e.Step(0.02f);
      // Tell the parent this frame ended, then keep going until it kills us.
      if (write(pipeFd[1], &frame, 1) != 1) _exit(3);
    }
    for (;;) pause();
  }
  close(pipeFd[1]);
  char frame = 0, last = 0;
  while (last < 12 && read(pipeFd[0], &frame, 1) == 1) last = frame;
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(pipeFd[0]);
  ASSERT_TRUE(WIFSIGNALED(status));

  auto store = engine::ProfileStore::Open(file);
  ASSERT_NE(store, nullptr);
  // The child may have finished a frame or two more before the signal landed.
  EXPECT_GE(store->GetInt("frames"), 12);
  EXPECT_LE(store->GetInt("frames"), 30);
  fs::remove_all(pattern);
}

// Writes a key, then loses the focus the way `lose` does, in the middle of its frame's Update;
// tells the parent and waits there, inside the frame, to be killed.
class LosesFocusMidFrame : public engine::Behaviour {
 public:
  std::function<void(engine::Engine&)> lose;
  int tell = -1;

 protected:
  void Update() override {
    engine().store().SetInt("written", 1);
    lose(engine());
    const char done = 1;
    if (write(tell, &done, 1) != 1) _exit(3);
    for (;;) pause();
  }
};

// A phone may kill an app soon after it loses the focus, before its frame ends: what was
// written up to the loss is committed by then.
TEST(EngineStore, LosingTheFocusMidFrameCommitsWhatTheFrameWrote) {
  struct Case {
    const char* name;
    std::function<void(engine::Engine&)> lose;
  };
  const Case cases[] = {
      {"the window loses it", [](engine::Engine& e) { e.SetFocus(false); }},
      {"a video takes it", [](engine::Engine& e) { e.SetFocusTaken(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string pattern = (fs::temp_directory_path() / "deepfin-focus-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path file = fs::path(pattern) / "profile.sqlite";
    int pipeFd[2];
    ASSERT_EQ(pipe(pipeFd), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFd[0]);
      engine::Engine::Options o;
      o.store = engine::ProfileStore::Open(file);
      engine::Engine e(std::move(o));
      auto* b = e.CreateObject("loser")->AddComponent<LosesFocusMidFrame>();
      b->lose = c.lose;
      b->tell = pipeFd[1];
      e.Step(0.02f);
      _exit(4);  // never reached: the frame waits to be killed
    }
    close(pipeFd[1]);
    char done = 0;
    const bool told = read(pipeFd[0], &done, 1) == 1;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeFd[0]);
    ASSERT_TRUE(told);
    ASSERT_TRUE(WIFSIGNALED(status));
    auto store = engine::ProfileStore::Open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("written"), 1);
    store.reset();
    fs::remove_all(pattern);
  }
}

}  // namespace
