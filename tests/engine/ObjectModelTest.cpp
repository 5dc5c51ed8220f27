// Hook order and counts across creation, activation, deactivation and destroy; templates;
// lookups; scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using engine::Behaviour;
using engine::Engine;
using engine::GameObject;

namespace {

// The tests record lifecycle hooks as "id.Hook" strings in a journal and compare the sequence
// after each step. Recorder behaviours write through this global pointer, which the fixture aims
// at its own log for the length of a test. Hooks that run inside a call, such as Awake on
// AddComponent, show up at once, while Start and the updates need a Step, and a deferred destroy
// or scene load takes effect at the end of that Step. The later tests cover templates, references,
// lookups, scenes and the world poses of nested transforms.
std::vector<std::string>* journal = nullptr;

class Recorder : public Behaviour {
 public:
  explicit Recorder(std::string name = "r") : id(std::move(name)) {}
  std::string id;
  void Log(const char* hook) {
    // The journal is null outside a test body, so hooks that run while the engine is being torn
    // down are dropped.
    if (journal) journal->push_back(id + "." + hook);
  }

 protected:
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void Update() override { Log("Update"); }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
};

class ObjectModel : public ::testing::Test {
 protected:
  void SetUp() override { journal = &log; }
  // The engine is a member and outlives this call, so the pointer is cleared before the engine's
  // destructor can run further hooks.
  void TearDown() override { journal = nullptr; }
  Recorder* Add(GameObject* o, std::string id) { return o->AddComponent<Recorder>(std::move(id)); }
  // Hands over the log and leaves it empty, so each check sees just the hooks since the previous
  // one.
  std::vector<std::string> Take() { return std::exchange(log, {}); }
  std::vector<std::string> log;
  Engine e;
};

using Hooks = std::vector<std::string>;

TEST_F(ObjectModel, HooksAcrossALifetime) {
  GameObject* o = e.CreateObject("fish");
  Add(o, "a");
  EXPECT_EQ(Take(), (Hooks{"a.Awake", "a.OnEnable"}));

  e.Step(0.02f);
  EXPECT_EQ(Take(), (Hooks{"a.Start", "a.Update", "a.LateUpdate"}));
  e.Step(0.02f);
  EXPECT_EQ(Take(), (Hooks{"a.Update", "a.LateUpdate"}));

  // The step while inactive adds no Update, and coming back runs OnEnable alone: Awake and Start
  // happen once in a lifetime.
  o->SetActive(false);
  e.Step(0.02f);
  o->SetActive(true);
  EXPECT_EQ(Take(), (Hooks{"a.OnDisable", "a.OnEnable"}));

  e.Destroy(o);
  EXPECT_FALSE(o->destroyed());  // only at the end of the frame
  // An object marked for destruction still gets its updates in this frame, and then OnDisable
  // before OnDestroy.
  e.Step(0.02f);
  EXPECT_EQ(Take(), (Hooks{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(ObjectModel, CreatedInactiveAwakesAtFirstActivation) {
  GameObject* o = e.CreateObject("pickup");
  // Deactivated before the recorder is added. On an active object AddComponent would run Awake at
  // once.
  o->SetActive(false);
  Add(o, "a");
  e.Step(0.02f);
  EXPECT_TRUE(Take().empty());
  o->SetActive(true);
  EXPECT_EQ(Take(), (Hooks{"a.Awake", "a.OnEnable"}));
  e.Step(0.02f);
  EXPECT_EQ(Take(), (Hooks{"a.Start", "a.Update", "a.LateUpdate"}));
  // Destroying an object that never woke calls nothing.
  GameObject* sleeper = e.CreateObject("sleeper");
  sleeper->SetActive(false);
  Add(sleeper, "s");
  e.DestroyImmediate(sleeper);
  EXPECT_TRUE(Take().empty());
}

TEST_F(ObjectModel, DisabledBehaviourAwakesButDoesNotStartOrUpdate) {
  GameObject* o = e.CreateObject("fish");
  e.Step(0.02f);
  {
    // The scope holds the hooks back until it closes, so the behaviour is already disabled when
    // they run. Without it, AddComponent on this active object would call OnEnable before
    // SetEnabled(false) could take effect.
    Engine::ConstructionScope scope(e);
    Recorder* r = Add(o, "a");
    r->SetEnabled(false);
  }
  e.Step(0.02f);
  EXPECT_EQ(Take(), (Hooks{"a.Awake"}));
  o->GetComponent<Recorder>()->SetEnabled(true);
  e.Step(0.02f);
  EXPECT_EQ(Take(), (Hooks{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(ObjectModel, DeactivatingAParentReachesActiveChildrenOnly) {
  GameObject* root = e.CreateObject("root");
  GameObject* child = e.CreateObject("child", root);
  GameObject* off = e.CreateObject("off", root);
  off->SetActive(false);
  Add(root, "root");
  Add(child, "child");
  Add(off, "off");
  // Drops the hooks from the setup, so the checks below see the deactivation alone.
  Take();
  root->SetActive(false);
  EXPECT_EQ(Take(), (Hooks{"root.OnDisable", "child.OnDisable"}));
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own flag stays set while its parent is off, and that is what lets the parent's
  // return enable it again. The child switched off by itself stays silent both times.
  EXPECT_TRUE(child->activeSelf());
  root->SetActive(true);
  EXPECT_EQ(Take(), (Hooks{"root.OnEnable", "child.OnEnable"}));
}

TEST_F(ObjectModel, InstantiateRunsHooksAfterTheWholeCopyIsBuilt) {
  // Starts at -1 so that an Awake that never ran differs from one that saw no children.
  int childrenSeenInAwake = -1;
  class Counter : public Behaviour {
   public:
    int* out = nullptr;

   protected:
    void Awake() override { *out = gameObject().transform().childCount(); }
  };
  auto t = engine::MakeTemplate("Shark", [&](GameObject& o) {
    // The pointer is set after AddComponent returns and the children come later still. An Awake
    // run right here would write through null, so building from a template has to delay it until
    // the whole body has run.
    o.AddComponent<Counter>()->out = &childrenSeenInAwake;
    e.CreateObject("body", &o);
    e.CreateObject("fin", &o);
    o.transform().SetLocalScale({2, 2, 1});
  });
  GameObject* copy = e.Instantiate(t, {3, 4, 0}, engine::Quat::AroundZ(90));
  EXPECT_EQ(childrenSeenInAwake, 2);
  EXPECT_EQ(copy->name(), "Shark");
  EXPECT_EQ(copy->sourceTemplate(), t);
  EXPECT_EQ(copy->transform().position(), (engine::Vec3{3, 4, 0}));
  EXPECT_EQ(copy->transform().localScale(), (engine::Vec3{2, 2, 1}));
  // The child's world position follows the parent's pose.
  GameObject* body = copy->FindChild("body");
  // Local (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees to (0, 2, 0) and moved by (3, 4,
  // 0), which gives (3, 6, 0).
  body->transform().SetLocalPosition({1, 0, 0});
  engine::Vec3 p = body->transform().position();
  EXPECT_NEAR(p.x, 3, 1e-5);
  EXPECT_NEAR(p.y, 6, 1e-5);  // rotated 90 degrees, scaled by 2
}

TEST_F(ObjectModel, BehaviourAddedDuringAFrameStartsNextFrame) {
  GameObject* o = e.CreateObject("spawner");
  class Spawner : public Behaviour {
   protected:
    void Update() override {
      // Spawns once, so the second step shows the new object's hooks alone.
      if (done) return;
      done = true;
      GameObject* n = engine().CreateObject("new");
      n->AddComponent<Recorder>("new");
    }
    bool done = false;
  };
  o->AddComponent<Spawner>();
  e.Step(0.02f);
  EXPECT_EQ(Take(), (Hooks{"new.Awake", "new.OnEnable"}));
  e.Step(0.02f);
  EXPECT_EQ(Take(), (Hooks{"new.Start", "new.Update", "new.LateUpdate"}));
}

TEST_F(ObjectModel, RefsReadEmptyOnceDestroyed) {
  GameObject* o = e.CreateObject("fish");
  Recorder* r = Add(o, "a");
  engine::Ref<GameObject> ro = o;
  engine::Ref<Recorder> rr = r;
  engine::Ref<engine::Transform> rt = &o->transform();
  e.Destroy(o);
  // Destroy has only marked the object so far, so the references to it, its behaviour and its
  // transform still read as alive.
  EXPECT_TRUE(ro && rr && rt);
  e.Step(0.02f);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rr);
  EXPECT_FALSE(rt);
}

TEST_F(ObjectModel, DestroyingAComponentLeavesTheObject) {
  GameObject* o = e.CreateObject("fish");
  Recorder* r = Add(o, "a");
  Take();
  e.DestroyImmediate(r);
  EXPECT_EQ(Take(), (Hooks{"a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  EXPECT_FALSE(o->destroyed());
}

TEST_F(ObjectModel, LookupsAndTags) {
  GameObject* root = e.CreateObject("root");
  GameObject* child = e.CreateObject("child", root);
  GameObject* hidden = e.CreateObject("hidden", root);
  child->SetTag("Player");
  Recorder* inHidden = Add(hidden, "h");
  hidden->SetActive(false);
  // Lookups skip inactive objects unless true is passed.
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), inHidden);
  EXPECT_EQ(e.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(e.FindObjectOfType<Recorder>(true), inHidden);
  EXPECT_EQ(e.FindWithTag("Player"), child);
  Recorder* onRoot = Add(root, "root");
  EXPECT_EQ(child->GetComponentInParent<Recorder>(), onRoot);
  EXPECT_EQ(hidden->transform().GetSiblingIndex(), 1);
  // The hidden object was created second and so has index 1. Index 0 moves it ahead of its
  // sibling.
  hidden->transform().SetSiblingIndex(0);
  EXPECT_EQ(root->transform().GetChild(0), &hidden->transform());
}

// Find by name follows renames and destroys, and with several objects of a name finds the
// first active one depth first.
TEST_F(ObjectModel, FindByNameFollowsRenamesAndDestroys) {
  GameObject* first = e.CreateObject("fish");
  GameObject* holder = e.CreateObject("holder");
  GameObject* second = e.CreateObject("fish", holder);
  EXPECT_EQ(e.Find("fish"), first);
  // The inactive first fish is passed over, and the search goes on to the one under the holder.
  first->SetActive(false);
  EXPECT_EQ(e.Find("fish"), second);
  second->SetName("shark");
  EXPECT_EQ(e.Find("fish"), nullptr);
  EXPECT_EQ(e.Find("shark"), second);
  // Destroying the holder takes its child along, so the shark can no longer be found by name
  // either.
  e.DestroyImmediate(holder);
  EXPECT_EQ(e.Find("shark"), nullptr);
  first->SetActive(true);
  EXPECT_EQ(e.Find("fish"), first);
  e.Destroy(first);
  e.Step(0.02f);
  EXPECT_EQ(e.Find("fish"), nullptr);
  // The name must work again for a new object after its earlier holder is gone.
  GameObject* again = e.CreateObject("fish");
  EXPECT_EQ(e.Find("fish"), again);
}

TEST_F(ObjectModel, SceneLoadsKeepOnlySurvivors) {
  e.RegisterScene("Start", [this](Engine& en) { Add(en.CreateObject("a"), "a"); });
  e.RegisterScene("Menu", [this](Engine& en) { Add(en.CreateObject("b"), "b"); });
  ASSERT_TRUE(e.LoadSceneNow("Start"));
  GameObject* keeper = e.CreateObject("keeper");
  Add(keeper, "k");
  e.DontDestroyOnLoad(keeper);
  Take();
  // Scenes are numbered from 0 in the order they were registered, so 1 is "Menu".
  e.LoadScene(1);
  EXPECT_EQ(e.activeSceneName(), "Start");  // at the end of the frame
  e.Step(0.02f);
  EXPECT_EQ(e.activeSceneName(), "Menu");
  Hooks h = Take();
  // Searched by entry instead of compared as a whole, so the order of hooks between the two scenes
  // is left open.
  EXPECT_NE(std::find(h.begin(), h.end(), "a.OnDestroy"), h.end());
  EXPECT_EQ(std::find(h.begin(), h.end(), "k.OnDestroy"), h.end());
  EXPECT_NE(std::find(h.begin(), h.end(), "b.Awake"), h.end());
  EXPECT_NE(e.Find("keeper"), nullptr);
  EXPECT_EQ(e.Find("a"), nullptr);
  e.LoadScene("Nowhere");  // logged and ignored
  e.Step(0.02f);
  EXPECT_EQ(e.activeSceneName(), "Menu");
}

}  // namespace

namespace {

// Compares with a tolerance, because rotations leave small rounding errors.
void ExpectNear(engine::Vec3 got, engine::Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-5f);
  EXPECT_NEAR(got.y, want.y, 1e-5f);
  EXPECT_NEAR(got.z, want.z, 1e-5f);
}

}  // namespace

// World poses are kept, not worked out on every read: every change above a transform, read
// in between or not, must still reach it, and its world version must change with it.
TEST_F(ObjectModel, AChildsWorldPoseFollowsEveryChangeAboveIt) {
  GameObject* top = e.CreateObject("top");
  GameObject* mid = e.CreateObject("mid", top);
  GameObject* leaf = e.CreateObject("leaf", mid);
  mid->transform().SetLocalPosition({1, 0, 0});
  leaf->transform().SetLocalPosition({0, 1, 0});
  const engine::Transform& t = leaf->transform();
  std::uint64_t seen = t.WorldVersion();
  ExpectNear(t.position(), {1, 1, 0});
  EXPECT_EQ(t.WorldVersion(), seen) << "reading changes nothing";

  // Moved twice with no read in between.
  top->transform().SetPosition({10, 0, 0});
  // The second move comes while the leaf's stored pose is already out of date from the first. The
  // leaf must end at 20 + 1 and not keep the position from the first move.
  top->transform().SetPosition({20, 0, 0});
  EXPECT_NE(t.WorldVersion(), seen);
  seen = t.WorldVersion();
  ExpectNear(t.position(), {21, 1, 0});

  // Scaled, then the middle alone is read, then turned.
  top->transform().SetLocalScale({2, 2, 1});
  // Reading the middle refreshes its pose but not the leaf's, so the turn that follows must reach
  // a middle that is up to date and a leaf that is not.
  ExpectNear(mid->transform().position(), {22, 0, 0});
  top->transform().SetRotation(engine::Quat::AroundZ(90));
  EXPECT_NE(t.WorldVersion(), seen);
  seen = t.WorldVersion();
  // Scaled by 2 and turned by 90 degrees, the middle's (1, 0) becomes (0, 2) and the leaf's (0, 1)
  // becomes (-2, 0). Added to the top's (20, 0), that gives (18, 2).
  ExpectNear(t.position(), {18, 2, 0});
  ExpectNear(t.lossyScale(), {2, 2, 1});

  // Moved under another parent, keeping its local values.
  GameObject* other = e.CreateObject("other");
  other->transform().SetPosition({0, -5, 0});
  // False keeps the local values, so the scale and turn of the old parent drop away: (0, -5) + (1,
  // 0) + (0, 1) = (1, -4).
  mid->transform().SetParent(&other->transform(), false);
  EXPECT_NE(t.WorldVersion(), seen);
  ExpectNear(t.position(), {1, -4, 0});
  seen = t.WorldVersion();
  top->transform().SetPosition({0, 0, 0});
  EXPECT_EQ(t.WorldVersion(), seen) << "its old parent is no longer above it";
}
