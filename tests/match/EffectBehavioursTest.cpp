// The small effect and interface behaviours the scenes are assembled from.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "presentation/AddRandomForceAtStart.h"
#include "presentation/ChangeTextSmoothly.h"
#include "presentation/DestroyAfterSomeTime.h"
#include "presentation/FadeAndDestroy.h"
#include "presentation/FillSmoothly.h"
#include "presentation/FreezeRotation.h"
#include "presentation/LoadNextScene.h"
#include "presentation/LoadingGameplay.h"
#include "presentation/Moveable.h"
#include "presentation/OffsetMover.h"
#include "presentation/PlayAnimationOnEnable.h"
#include "presentation/RandomColor.h"
#include "presentation/TimeStopOnEnable.h"
#include "presentation/TransitionScript.h"
#include "presentation/TurnOff.h"
#include "presentation/VisibilitySwitch.h"
#include "presentation/Wenx_DissolveOverTime.h"
#include "presentation/enabledisable.h"
#include "presentation/trueenabler.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"

namespace deepfin {
namespace {

// A sprite with nothing but a name, for tests that care which sprite a renderer holds and not how
// it looks. Each call allocates new data, so a test keeps the returned handle to compare against
// later.
engine::Sprite EffectSprite(const char* name) {
  auto s = std::make_shared<engine::SpriteData>();
  s->name = name;
  return s;
}

// The tests share one pattern: Make builds an object with the behaviour on it, Frames or Seconds
// runs the engine, and the fields or the object are read back. Moments are checked a few frames
// before and after the time they are due, since time advances in whole frames.
class EffectBehavioursTest : public testing::EngineFixture {
 protected:
  // An object carrying T, configured before any of its hooks run.
  template <typename T>
  T* Make(const std::function<void(engine::GameObject&, T&)>& configure = {},
          engine::GameObject* parent = nullptr) {
    // The scope lasts until the return, so the hooks due on creation have run by the time the
    // caller has the pointer: right after Make, a TimeStopOnEnable has already set the time scale
    // to 0.
    engine::Engine::ConstructionScope scope(*e);
    engine::GameObject* o = e->CreateObject("effect", parent);
    T* t = o->AddComponent<T>();
    // Calling an empty std::function throws, hence the test. T is already on the object here, and
    // configure may still add the components T looks up, because no hook has run yet.
    if (configure) configure(*o, *t);
    return t;
  }
  // Looks for the text anywhere in a captured line. Lines pile up across cases, so a caller that
  // loops clears them first.
  bool Logged(const std::string& text) {
    for (const std::string& line : engine::Log::CapturedLines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

// With real time the panel closes whatever the time scale is; with game time it closes at scale 1
// and stays open at scale 0, where that clock stands still.
TEST_F(EffectBehavioursTest, DestroyAfterSomeTimeClosesInItsOwnClock) {
  struct Case {
    bool useRealTime;
    float timeScale;
    bool closes;
  } cases[] = {{true, 0, true}, {true, 1, true}, {false, 1, true}, {false, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "real " << c.useRealTime << " scale " << c.timeScale);
    e->time().timeScale = c.timeScale;
    auto* d = Make<DestroyAfterSomeTime>([&](engine::GameObject&, DestroyAfterSomeTime& b) {
      b.delay = 0.5f;
      b.useRealTime = c.useRealTime;
    });
    engine::GameObject& panel = d->gameObject();
    Seconds(0.46f);
    EXPECT_TRUE(panel.activeSelf());
    // 0.46 s is just short of the 0.5 s delay and 0.06 s more makes 0.52 s, just past it. The case
    // that must stay open gets 5 s, ten times the delay.
    Seconds(c.closes ? 0.06f : 5.0f);
    EXPECT_EQ(panel.activeSelf(), !c.closes);
    // Closing means deactivated, whatever the class name says: the object lives on and can be
    // shown again.
    EXPECT_FALSE(panel.destroyed());
    e->DestroyImmediate(&panel);
  }
}

TEST_F(EffectBehavioursTest, DestroyAfterSomeTimeSwitchedOffStaysOpen) {
  auto* d = Make<DestroyAfterSomeTime>([](engine::GameObject&, DestroyAfterSomeTime& b) {
    b.delay = 0.5f;
    b.useRealTime = true;
  });
  Seconds(0.2f);
  // Only the component is disabled, with 0.3 s still to go. The object stays active, and the
  // second that follows runs well past the moment it would have closed.
  d->SetEnabled(false);
  Seconds(1);
  EXPECT_TRUE(d->gameObject().activeSelf());
}

// The first-frame sequences start once per object: hidden midway and shown again, they do not
// start over, and the object keeps the state it had when it was hidden.
TEST_F(EffectBehavioursTest, FirstFrameSequencesDoNotStartAgainWhenShownAgain) {
  auto* close = Make<DestroyAfterSomeTime>(
      [](engine::GameObject&, DestroyAfterSomeTime& b) { b.delay = 0.5f; });
  auto* fade = Make<FadeAndDestroy>([](engine::GameObject& o, FadeAndDestroy& b) {
    o.AddComponent<engine::SpriteRenderer>();
    b.initialWait = 0;
    b.lifeTime = 1;
  });
  auto* count = Make<ChangeTextSmoothly>([](engine::GameObject& o, ChangeTextSmoothly& b) {
    o.AddComponent<engine::Text>();
    b.startingValue = 0;
    b.finalValue = 10;
  });
  // A Ref reads as false once its object is destroyed, where a plain pointer would dangle. The
  // fade is the one of the three that can remove its object.
  engine::Ref<engine::GameObject> fadeObject = &fade->gameObject();
  auto* sprite = fade->GetComponent<engine::SpriteRenderer>();
  auto* text = count->GetComponent<engine::Text>();

  // 0.3 s is midway for all three: the delay is 0.5 s, the fade lasts 1 s and the count takes
  // about 1 s.
  Seconds(0.3f);
  for (auto* b : {static_cast<engine::Behaviour*>(close), static_cast<engine::Behaviour*>(fade),
                  static_cast<engine::Behaviour*>(count)})
    b->gameObject().SetActive(false);
  const float alpha = sprite->color.a;
  const std::string shown = text->text;
  EXPECT_LT(alpha, 1);
  EXPECT_NE(shown, "10");
  for (auto* b : {static_cast<engine::Behaviour*>(close), static_cast<engine::Behaviour*>(fade),
                  static_cast<engine::Behaviour*>(count)})
    b->gameObject().SetActive(true);
  // Long enough for a sequence that started over to finish: the panel would be closed, the faded
  // object gone and the text at 10.
  Seconds(2);

  EXPECT_TRUE(close->gameObject().activeSelf());
  ASSERT_TRUE(fadeObject);
  // Compared exactly, since nothing may have written the alpha after the object was hidden.
  EXPECT_EQ(sprite->color.a, alpha);
  EXPECT_EQ(text->text, shown);
}

TEST_F(EffectBehavioursTest, FadeAndDestroyWaitsFadesTheAlphaThenRemovesItsObject) {
  auto* fade = Make<FadeAndDestroy>([](engine::GameObject& o, FadeAndDestroy& b) {
    o.AddComponent<engine::SpriteRenderer>()->color = {1, 0, 0, 0.8f};
    b.initialWait = 0.5f;
    b.lifeTime = 1;
  });
  engine::Ref<engine::GameObject> o = &fade->gameObject();
  auto* sprite = fade->GetComponent<engine::SpriteRenderer>();
  Seconds(0.4f);
  EXPECT_EQ(sprite->color, (engine::Color{1, 0, 0, 0.8f}));
  Seconds(0.6f);  // halfway through the fade
  // At 1 s the wait of 0.5 s is over and half of the 1 s fade has run, so the alpha is 0.8 * 0.5 =
  // 0.4. The fade scales the alpha the sprite began with; it does not start from 1. The tolerance
  // covers a frame's worth of fading.
  EXPECT_NEAR(sprite->color.a, 0.4f, 0.03f);
  EXPECT_EQ(sprite->color.r, 1);
  // 1.45 s in all, just before the end at 0.5 + 1 = 1.5 s; the next 0.1 s goes past it.
  Seconds(0.45f);
  EXPECT_TRUE(o);
  Seconds(0.1f);
  EXPECT_FALSE(o);
}

TEST_F(EffectBehavioursTest, ChangeTextSmoothlyCountsInAboutASecondAndEndsOnTheFinalValue) {
  auto* count = Make<ChangeTextSmoothly>([](engine::GameObject& o, ChangeTextSmoothly& b) {
    o.AddComponent<engine::Text>();
    b.startingValue = 2;
    b.finalValue = 5;
  });
  auto* text = count->GetComponent<engine::Text>();
  Seconds(0.5f);
  // Halfway from 2 to 5 is 2 + 3 * 0.5 = 3.5. The fraction is cut off, as rounding would show 4.
  EXPECT_EQ(text->text, "3") << "3.5 of the way, shown whole";
  Seconds(0.44f);
  EXPECT_NE(text->text, "5");
  Seconds(0.1f);
  EXPECT_EQ(text->text, "5");

  // A count already complete in the scene still shows where it ends.
  auto* done = Make<ChangeTextSmoothly>([](engine::GameObject& o, ChangeTextSmoothly& b) {
    // The old text makes the write visible: one frame has to replace it with the final value even
    // though there is nothing left to count.
    o.AddComponent<engine::Text>()->text = "old";
    b.finalValue = 40;
    b.speed = 1;
  });
  Frames(1);
  EXPECT_EQ(done->GetComponent<engine::Text>()->text, "40");
}

TEST_F(EffectBehavioursTest, FillSmoothlyFillsInRealTimeUpToItsTargetAndSkipsTheFrameAfterFocus) {
  // With game time stopped, any filling has to come from real time.
  e->time().timeScale = 0;
  engine::Image* img = nullptr;
  Make<FillSmoothly>([&](engine::GameObject& o, FillSmoothly& b) {
    img = o.AddComponent<engine::Image>();
    img->fillAmount = 0;
    b.imgToFill = img;
    b.target = 0.5f;
    b.speed = 1;
  });
  Seconds(0.2f);
  EXPECT_NEAR(img->fillAmount, 0.2f, 1e-4f);

  e->SetFocus(false);
  e->SetFocus(true);
  // One long frame of 0.25 s. At speed 1 it would take the fill from 0.2 to 0.45 in a jump, so the
  // first frame after the focus returns must add nothing. The frame after that adds its usual
  // 0.02.
  e->Step(0.25f);  // the time away
  EXPECT_NEAR(img->fillAmount, 0.2f, 1e-4f);
  Frames(1);
  EXPECT_NEAR(img->fillAmount, 0.22f, 1e-4f);

  Seconds(1);
  // Exactly the target: 0.22 plus another second at speed 1 would overshoot, so the fill is
  // clamped to 0.5.
  EXPECT_EQ(img->fillAmount, 0.5f);
}

TEST_F(EffectBehavioursTest, PlayAnimationOnEnablePlaysAfterItsDelayAndOnceWhenAsked) {
  struct Case {
    bool once;
    int playsAfterTwoShowings;
  } cases[] = {{true, 1}, {false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.once);
    auto* p = Make<PlayAnimationOnEnable>([&](engine::GameObject& o, PlayAnimationOnEnable& b) {
      o.AddComponent<engine::Animator>();
      b._animationName = "Pop";
      b.once = c.once;
    });
    auto* animator = p->GetComponent<engine::Animator>();
    EXPECT_EQ(animator->playCount(), 0);  // a delay of 0 is still a frame away
    Frames(1);
    EXPECT_EQ(animator->playCount(), 1);
    EXPECT_EQ(animator->currentState(), "Pop");
    // Hiding and showing runs the enable hook a second time. With once set the count stays at 1,
    // otherwise the second showing brings it to 2.
    p->gameObject().SetActive(false);
    p->gameObject().SetActive(true);
    Frames(2);
    EXPECT_EQ(animator->playCount(), c.playsAfterTwoShowings);
    e->DestroyImmediate(&p->gameObject());
  }

  // The delay is game time, and the legacy switch plays on the same animator.
  e->time().timeScale = 0;
  auto* late = Make<PlayAnimationOnEnable>([](engine::GameObject& o, PlayAnimationOnEnable& b) {
    o.AddComponent<engine::Animator>();
    b._animationName = "Open";
    b.delay = 0.3f;
    b.isLegacy = true;
  });
  auto* animator = late->GetComponent<engine::Animator>();
  // A whole second at scale 0 uses up none of the 0.3 s delay. After the scale returns to 1, the
  // full delay still has to pass.
  Seconds(1);
  EXPECT_EQ(animator->playCount(), 0);
  e->time().timeScale = 1;
  Seconds(0.32f);
  EXPECT_EQ(animator->currentState(), "Open");
}

TEST_F(EffectBehavioursTest, DissolveAppearsThenSwitchesOffOrDisappearsWithItsObject) {
  struct Case {
    bool disappear;
    float speed;
    bool warned;
  } cases[] = {{false, 0.5f, false}, {true, 0.5f, false}, {false, 0, true}, {true, -1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "disappear " << c.disappear << " speed " << c.speed);
    // Captured lines outlive a case, so an earlier warning would otherwise answer for this one.
    engine::Log::ClearCaptured();
    auto* d = Make<Wenx_DissolveOverTime>([&](engine::GameObject& o, Wenx_DissolveOverTime& b) {
      o.AddComponent<engine::SpriteRenderer>();
      b.disappear = c.disappear;
      b.speed = c.speed;
    });
    engine::Ref<engine::GameObject> o = &d->gameObject();
    auto* sprite = d->GetComponent<engine::SpriteRenderer>();
    // Checked before any frame runs: the warning comes from the hooks that run on creation.
    EXPECT_EQ(Logged("never ends"), c.warned);
    Seconds(1);
    ASSERT_TRUE(o);
    // At 0.5 per second the cutoff is at 0.5 after 1 s in both directions: appearing takes it down
    // from 1, disappearing takes it up from 0. Either way it ends after 2 s.
    EXPECT_NEAR(sprite->GetFloat("_Cutoff"), 0.5f, 0.03f);
    Seconds(1.1f);
    // The sprite went with its object, so this case must leave the loop before the pointer is read
    // again.
    if (c.disappear) {
      EXPECT_FALSE(o);
      continue;
    }
    ASSERT_TRUE(o);
    const float cutoff = sprite->GetFloat("_Cutoff");
    EXPECT_LE(cutoff, 0);
    // The last step may carry the cutoff below 0, but by no more than one frame's change, 0.5 *
    // kFrame, plus a little for rounding.
    EXPECT_GT(cutoff, -0.5f * kFrame - 1e-4f);
    EXPECT_FALSE(d->enabled());
    e->DestroyImmediate(o.get());
  }
}

// MoveToTarget stores the item's place in position and sets defaultPosition, which means that a
// place to go back to is held. Deactivating the item puts it back there and clears the flag.
TEST_F(EffectBehavioursTest, MoveablePullsTowardsAMovingTargetAndGoesBackWhenDeactivated) {
  auto* fish = e->CreateObject("fish");
  auto* item = Make<Moveable>([](engine::GameObject& o, Moveable&) {
    o.transform().SetPosition({6, 0, 0});
  });
  engine::Transform& at = item->transform();
  Frames(1);
  item->MoveToTarget(fish->transform());
  EXPECT_TRUE(item->defaultPosition);
  EXPECT_EQ(item->position, (engine::Vec3{6, 0, 0}));
  Seconds(0.5f);
  const float early = at.position().x;
  EXPECT_LT(early, 6);
  EXPECT_GT(early, 0);
  // The target moves in the middle of the pull. The item must end at (0, 4), so the pull follows
  // where the target is now and not where it was at the start.
  fish->transform().SetPosition({0, 4, 0});
  Seconds(1.6f);
  EXPECT_NEAR(at.position().x, 0, 1e-4f);
  EXPECT_NEAR(at.position().y, 4, 1e-4f);

  item->gameObject().SetActive(false);  // eaten
  EXPECT_EQ(at.position(), (engine::Vec3{6, 0, 0}));
  EXPECT_FALSE(item->defaultPosition);
  item->MoveToTarget(fish->transform());  // a hidden item is not pulled
  EXPECT_FALSE(item->defaultPosition);
  item->gameObject().SetActive(true);  // back in the field: it stays at its place
  // Time for a leftover pull to show itself: showing the item again must not resume the one that
  // hiding it ended.
  Seconds(0.5f);
  EXPECT_EQ(at.position(), (engine::Vec3{6, 0, 0}));

  // A second pull before it went back keeps the place of the first.
  item->MoveToTarget(fish->transform());
  Seconds(0.5f);
  auto* other = e->CreateObject("other");
  // The item is on its way when the second pull begins. Storing its place again here would make it
  // return to a point along the path instead of (6, 0, 0).
  item->MoveToTarget(other->transform());
  Seconds(0.5f);
  item->gameObject().SetActive(false);
  EXPECT_EQ(at.position(), (engine::Vec3{6, 0, 0}));

  // A target that goes away ends the pull where the item is.
  item->gameObject().SetActive(true);
  item->MoveToTarget(other->transform());
  Seconds(0.5f);
  e->DestroyImmediate(other);
  const engine::Vec3 left = at.position();
  Seconds(0.5f);
  EXPECT_EQ(at.position(), left);
  // The sequence has ended, and does not idle on with no target to follow.
  EXPECT_EQ(item->RunningSequenceCount(), 0u);
}

TEST_F(EffectBehavioursTest, TimeStopOnEnablePutsBackTheScaleItFound) {
  // 0 is among the values because a panel may open while time is already stopped. Closing it must
  // leave time stopped, which simply setting the scale to 1 would not do.
  for (float before : {1.0f, 0.0f, 0.5f}) {
    SCOPED_TRACE(before);
    e->time().timeScale = before;
    auto* stop = Make<TimeStopOnEnable>();
    EXPECT_EQ(e->time().timeScale, 0);
    Frames(2);
    stop->gameObject().SetActive(false);
    EXPECT_EQ(e->time().timeScale, before);
    e->DestroyImmediate(&stop->gameObject());
  }
}

TEST_F(EffectBehavioursTest, TimeStopPanelsOverEachOtherFreezeUntilTheLastOneCloses) {
  struct Case {
    bool firstClosesFirst;
  } cases[] = {{true}, {false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstClosesFirst);
    e->time().timeScale = 1;
    engine::GameObject& first = Make<TimeStopOnEnable>()->gameObject();
    // The second panel finds the 0 that the first one set. If each put back just what it found,
    // closing the first one first would start time under the open second, and closing the second
    // would then leave the scale at 0. Both closing orders are run for that reason.
    engine::GameObject& second = Make<TimeStopOnEnable>()->gameObject();
    (c.firstClosesFirst ? first : second).SetActive(false);
    EXPECT_EQ(e->time().timeScale, 0);
    (c.firstClosesFirst ? second : first).SetActive(false);
    EXPECT_EQ(e->time().timeScale, 1);
    e->DestroyImmediate(&first);
    e->DestroyImmediate(&second);
  }
  // A panel destroyed while shown counts as closed.
  engine::GameObject& shown = Make<TimeStopOnEnable>()->gameObject();
  e->DestroyImmediate(&shown);
  EXPECT_EQ(e->time().timeScale, 1);
}

TEST_F(EffectBehavioursTest, StoredFlagsShowOrHideTheirObjects) {
  e->RegisterScene("MainMenu", [](engine::Engine&) {});
  ASSERT_TRUE(e->LoadSceneNow("MainMenu"));
  // Both objects start active, so true also covers an object that is left alone. 0 and a missing
  // key give the same result, 1 reverses it, and 2 leaves both shown.
  struct Case {
    const char* stored;  // nullptr: no key
    bool enabledisableShown;
    bool trueenablerShown;
  } cases[] = {{nullptr, false, true}, {"0", false, true}, {"1", true, false}, {"2", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "missing");
    // The key is removed first, so that the case without a value reads a missing key and not what
    // was stored before.
    store().DeleteKey("Flag");
    if (c.stored) store().SetInt("Flag", std::stoi(c.stored));
    auto* a = Make<enabledisable>([](engine::GameObject&, enabledisable& b) { b.name = "Flag"; });
    auto* t = Make<trueenabler>([](engine::GameObject&, trueenabler& b) { b.name = "Flag"; });
    EXPECT_EQ(a->gameObject().activeSelf(), c.enabledisableShown);
    EXPECT_EQ(t->gameObject().activeSelf(), c.trueenablerShown);
  }
  store().SetInt("Flag", 1);
  // The stored 1 would show the object each time. Naming the active scene, MainMenu, hides it all
  // the same, while the name of another scene has no effect.
  for (const char* scene : {"MainMenu", "IOMode", ""}) {
    SCOPED_TRACE(scene);
    auto* a = Make<enabledisable>([&](engine::GameObject&, enabledisable& b) {
      b.name = "Flag";
      b.disableInScene = scene;
    });
    EXPECT_EQ(a->gameObject().activeSelf(), std::string(scene) != "MainMenu");
  }
}

TEST_F(EffectBehavioursTest, TurnOffCountsRealTimeFromEachShowing) {
  e->time().timeScale = 0;
  auto* off = Make<TurnOff>([](engine::GameObject&, TurnOff& b) { b.time = 0.5f; });
  engine::GameObject& o = off->gameObject();
  Seconds(0.3f);
  o.SetActive(false);
  o.SetActive(true);
  // 0.3 s of the first showing and 0.46 s of this one make 0.76 s, past the 0.5 s limit. Still
  // being open shows that the count began again; it closes once this showing alone reaches 0.5 s.
  Seconds(0.46f);
  EXPECT_TRUE(o.activeSelf());
  Seconds(0.1f);
  EXPECT_FALSE(o.activeSelf());
}

TEST_F(EffectBehavioursTest, VisibilitySwitchRunsTheAnimatorOnlyWhileSeen) {
  e->CreateObject("camera")->AddComponent<engine::Camera>();
  auto* v = Make<VisibilitySwitch>([](engine::GameObject& o, VisibilitySwitch&) {
    o.transform().SetPosition({30, 0, 0});
    o.AddComponent<engine::SpriteRenderer>()->sprite = EffectSprite("fish");
    o.AddComponent<engine::Animator>();
  });
  auto* animator = v->GetComponent<engine::Animator>();
  Frames(2);
  EXPECT_FALSE(animator->enabled());
  v->transform().SetPosition({0, 0, 0});
  Frames(1);
  EXPECT_TRUE(animator->enabled());
  // Out of view again, now on the other side, so the switch has to work both on entering and on
  // leaving.
  v->transform().SetPosition({-30, 0, 0});
  Frames(1);
  EXPECT_FALSE(animator->enabled());
}

TEST_F(EffectBehavioursTest, FreezeRotationHoldsTheFirstWorldPoseUnderAMovingParent) {
  engine::GameObject* fish = e->CreateObject("fish");
  fish->transform().SetPosition({2, 1, 0});
  auto* label = Make<FreezeRotation>(
      [](engine::GameObject& o, FreezeRotation&) {
        o.transform().SetLocalPosition({0, 1, 0});
      },
      fish);
  Frames(1);
  fish->transform().SetPosition({7, -3, 0});
  fish->transform().SetRotation(engine::Quat::AroundZ(90));
  Frames(1);
  // The label began at (2, 1) + (0, 1) = (2, 2) in the world and must still be there, unrotated.
  // Simply carried along, it would be at (6, -3): the parent's (7, -3) plus the offset (0, 1)
  // turned by 90 degrees to (-1, 0).
  const engine::Vec3 p = label->transform().position();
  EXPECT_NEAR(p.x, 2, 1e-4f);
  EXPECT_NEAR(p.y, 2, 1e-4f);
  EXPECT_NEAR(engine::Quat::Angle(label->transform().rotation(), engine::Quat::Identity()), 0,
              1e-2f);
}

TEST_F(EffectBehavioursTest, LoadingCoverShowsOnRequestAndHidesItselfInRealTime) {
  EXPECT_FALSE(AdsManager::LoadingCoverShown());  // no service, no cover
  // A request made before there is a service must simply return; the cover made later starts
  // hidden.
  AdsManager::ShowLoadingCover();

  engine::GameObject* service = e->CreateObject("Ads");
  AdsManager::instance = service->AddComponent<AdsManager>();
  EXPECT_FALSE(AdsManager::LoadingCoverShown());  // a service without a cover
  // Deactivated while the construction scope is still open, so the cover is not on show before it
  // is asked for.
  auto* cover = Make<LoadingGameplay>(
      [](engine::GameObject& o, LoadingGameplay&) { o.SetActive(false); }, service);
  AdsManager::instance->gameplayLoading = cover;
  EXPECT_FALSE(AdsManager::LoadingCoverShown());

  e->time().timeScale = 0;
  AdsManager::ShowLoadingCover();
  EXPECT_TRUE(AdsManager::LoadingCoverShown());
  // Shown at 0.9 s and gone at 1.02 s with the time scale at 0: the cover hides itself after about
  // a second of real time.
  Seconds(0.9f);
  EXPECT_TRUE(AdsManager::LoadingCoverShown());
  Seconds(0.12f);
  EXPECT_FALSE(AdsManager::LoadingCoverShown());

  // Switched directly, without the service's request. LoadingCoverShown has to report the cover's
  // present state, not remember who asked for it.
  cover->SetActive(true);
  EXPECT_TRUE(AdsManager::LoadingCoverShown());
  cover->DeActivate();
  EXPECT_FALSE(AdsManager::LoadingCoverShown());
}

TEST_F(EffectBehavioursTest, TransitionEndUncoversTheSpriteAndRemovesItself) {
  engine::GameObject* picture = e->CreateObject("picture");
  picture->AddComponent<engine::SpriteRenderer>()->sortingOrder = -4;
  engine::Ref<engine::GameObject> temp = e->CreateObject("temp");
  // The script sits on a child of the picture. Its end raises the parent's sorting order from -4
  // to 1 and removes the script's own object and temp, while the picture itself stays.
  auto* t = Make<TransitionScript>([&](engine::GameObject&, TransitionScript& b) { b.temp = temp; },
                                   picture);
  engine::Ref<engine::GameObject> self = &t->gameObject();
  t->TransitionEnd();
  Frames(1);
  EXPECT_EQ(picture->GetComponent<engine::SpriteRenderer>()->sortingOrder, 1);
  EXPECT_FALSE(self);
  EXPECT_FALSE(temp);
  EXPECT_FALSE(picture->destroyed());
}

TEST_F(EffectBehavioursTest, LoadNextSceneReloadsTheActiveScene) {
  int builds = 0;
  // A second scene, so that the name checked at the end tells a reload of the active scene from a
  // load of another one.
  e->RegisterScene("Start", [](engine::Engine&) {});
  e->RegisterScene("IOMode", [&](engine::Engine& en) {
    ++builds;
    en.CreateObject("retry")->AddComponent<LoadNextScene>();
  });
  ASSERT_TRUE(e->LoadSceneNow("IOMode"));
  e->Find("retry")->GetComponent<LoadNextScene>()->NextScene();
  Frames(1);
  EXPECT_EQ(e->activeSceneName(), "IOMode");
  // One build from LoadSceneNow and one from NextScene. The name alone could not show a reload, as
  // it was IOMode before the call too.
  EXPECT_EQ(builds, 2);
}

TEST_F(EffectBehavioursTest, OffsetMoverScrollsWithinOneTextureRepeat) {
  auto* m = Make<OffsetMover>([](engine::GameObject& o, OffsetMover& b) {
    o.AddComponent<engine::SpriteRenderer>();
    b.offsetX = 0.25f;
    b.offsetY = -0.1f;
  });
  Seconds(5);
  const auto* r = m->GetComponent<engine::SpriteRenderer>();
  // 5 s at 0.25 gives 1.25, which wraps to 0.25. 5 s at -0.1 gives -0.5, which wraps to 0.5:
  // negative offsets come back into the range from 0 to 1 as well.
  EXPECT_NEAR(r->GetFloat("_OffsetX"), 0.25f, 0.01f);
  EXPECT_NEAR(r->GetFloat("_OffsetY"), 0.5f, 0.01f);
}

TEST_F(EffectBehavioursTest, FirstFramePushAndPictureDraws) {
  auto* push = Make<AddRandomForceAtStart>([](engine::GameObject& o, AddRandomForceAtStart& b) {
    o.AddComponent<engine::Rigidbody2D>();
    b.power = {3, 3};
  });
  Frames(1);
  // The behaviour finds the body itself, as rb is not set above. A push of 3 shows in full as a
  // velocity of 3 after one frame; a steady force would have added just 3 * 0.02 = 0.06 to a body
  // of mass 1.
  EXPECT_NEAR(push->rb->velocity().x, 3, 1e-3f);
  EXPECT_NEAR(push->rb->velocity().y, 3, 1e-3f);

  const engine::Sprite kept = EffectSprite("kept");
  // With sprites to choose from, one of them replaces the picture; with an empty list the picture
  // stays as it was.
  struct Case {
    std::vector<engine::Sprite> enemies;
  } cases[] = {{{EffectSprite("a"), EffectSprite("b"), EffectSprite("c")}}, {{}}};
  for (const Case& c : cases) {
    auto* rc = Make<RandomColor>([&](engine::GameObject& o, RandomColor& b) {
      o.AddComponent<engine::SpriteRenderer>()->sprite = kept;
      b.enemies = c.enemies;
    });
    Frames(1);
    const engine::Sprite shown = rc->GetComponent<engine::SpriteRenderer>()->sprite;
    if (c.enemies.empty()) {
      EXPECT_EQ(shown, kept);
    } else {
      // The choice is random, so any member will do. The sprite called kept is not in the list, so
      // a renderer left unchanged fails here.
      EXPECT_NE(std::find(c.enemies.begin(), c.enemies.end(), shown), c.enemies.end());
    }
  }
}

}  // namespace
}  // namespace deepfin
