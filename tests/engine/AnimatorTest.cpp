// The animator's motions as poses: what the game's calls show, and when each ends.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "support/EngineFixture.h"

using engine::Animator;
using engine::AnimatorPose;

namespace {

class AnimatorPoseTest : public deepfin::testing::EngineFixture {};

// How a pose looks, coarsely: the motions differ in what they change.
enum class Looks { Rest, Lunge, Wobble, Dying };

// The order of the tests matters. Rest is ruled out first, then any fade counts as dying even if
// the pose is also shifted or scaled, and a lunge needs all three of its signs. Whatever is left
// is called a wobble, so that answer is the least specific.
Looks Classify(const AnimatorPose& p) {
  if (p.IsRest()) return Looks::Rest;
  if (p.alpha < 1) return Looks::Dying;
  if (p.shift.x > 0 && p.scale.x > 1 && p.scale.y < 1) return Looks::Lunge;
  return Looks::Wobble;
}

// Every row gets a new animator, is driven, waits in game time, is driven again and is then judged
// by its pose. The bite rows place its end between 0.1 and 0.3 s, and the row with both booleans
// shows that death wins over swimming.
TEST_F(AnimatorPoseTest, StatesAndBooleansShowAsMotionThatEndsWithThem) {
  using Drive = std::function<void(Animator&)>;
  struct Case {
    const char* name;
    Drive before;   // before the wait
    float seconds;  // game seconds waited
    Drive after;    // after the wait
    Looks expected;
  };
  // Rows with nothing to do need a real no-op, because calling an empty std::function throws.
  const Drive none = [](Animator&) {};
  const Case cases[] = {
      {"fresh", none, 0.1f, none, Looks::Rest},
      {"bite, mid-lunge", [](Animator& a) { a.Play("Attack"); }, 0.1f, none, Looks::Lunge},
      {"bite, over", [](Animator& a) { a.Play("Attack"); }, 0.3f, none, Looks::Rest},
      {"another state", [](Animator& a) { a.Play("Idle"); }, 0.1f, none, Looks::Rest},
      {"swimming", [](Animator& a) { a.SetBool("loop", true); }, 0.1f, none, Looks::Wobble},
      {"stopped swimming", [](Animator& a) { a.SetBool("loop", true); }, 0.1f,
       [](Animator& a) { a.SetBool("loop", false); }, Looks::Rest},
      {"dying", [](Animator& a) { a.SetBool("death", true); }, 0.3f, none, Looks::Dying},
      {"dying while swimming",
       [](Animator& a) {
         a.SetBool("loop", true);
         a.SetBool("death", true);
       },
       0.3f, none, Looks::Dying},
      {"revived", [](Animator& a) { a.SetBool("death", true); }, 1,
       [](Animator& a) { a.SetBool("death", false); }, Looks::Rest},
      {"disabled", [](Animator& a) { a.SetBool("death", true); }, 0.3f,
       [](Animator& a) { a.SetEnabled(false); }, Looks::Rest},
      {"object inactive", [](Animator& a) { a.Play("Attack"); }, 0.1f,
       [](Animator& a) { a.gameObject().SetActive(false); }, Looks::Rest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* a = e->CreateObject("fish")->AddComponent<Animator>();
    c.before(*a);
    Seconds(c.seconds);
    c.after(*a);
    EXPECT_EQ(Classify(a->Pose()), c.expected);
    e->DestroyImmediate(&a->gameObject());
  }
}

TEST_F(AnimatorPoseTest, MotionsRunOnTheirOwnClocks) {
  auto* a = e->CreateObject("fish")->AddComponent<Animator>();
  a->SetBool("death", true);
  Seconds(Animator::kDeathSeconds * 0.5f);
  const AnimatorPose halfway = a->Pose();
  // Together with the first half this makes 1.5 death lengths, so the motion is past its end and
  // the later exact comparisons can expect a held pose.
  Seconds(Animator::kDeathSeconds);
  const AnimatorPose dead = a->Pose();
  EXPECT_GT(dead.degrees, halfway.degrees) << "the tilt grows";
  EXPECT_LT(dead.alpha, halfway.alpha) << "and the fade";
  EXPECT_LT(dead.scale.x, 1);
  Seconds(1);
  EXPECT_EQ(a->Pose().degrees, dead.degrees) << "then it holds";
  a->SetBool("death", true);
  EXPECT_EQ(a->Pose().degrees, dead.degrees) << "setting it again does not restart it";

  // A wobble starts from rest, so turning it on does not jump.
  a->SetBool("death", false);
  a->SetBool("loop", true);
  // Read without a step in between, so the wobble is at the very start of its cycle.
  EXPECT_TRUE(a->Pose().IsRest());

  // The bite follows the animator's clock: paused game time holds it, real time runs it.
  a->SetBool("loop", false);
  a->Play("Attack");
  Seconds(0.1f);
  e->time().timeScale = 0;
  Seconds(1);
  EXPECT_EQ(Classify(a->Pose()), Looks::Lunge) << "paused mid-bite";
  a->ignoreTimeScale = true;
  // The bite was held at 0.1 s by the zero time scale; one second of real time takes it well past
  // its end although the game is still paused.
  Seconds(1);
  EXPECT_TRUE(a->Pose().IsRest());
}

}  // namespace
