#pragma once
// The engine: owns the objects of the loaded scenes and runs one frame at a time.
//
// Frame order (Step): platform input already fed -> the frame tap (a recorder or a playback)
// -> Start of new behaviours -> fixed steps for
// the scaled time that passed (each: FixedUpdate, physics step, trigger dispatch) -> Update ->
// timed sequences -> LateUpdate -> presentation, in a drawn frame only (PresentUpdate,
// particles, visibility) -> posted actions -> render -> end-of-frame destroys, scene load,
// profile flush.

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"

namespace engine {

class ProfileStore;
class Physics2D;
class Input;
class RenderWorld;
class ParticleField;
class Audio;
class Collider2D;
class UiInput;

// The value an engine holds for one EngineStatic field (engine/core/EngineStatic.h).
struct StaticSlot {
  virtual ~StaticSlot() = default;
};

class Engine {
 public:
  struct Options {
    std::uint64_t seed = 1;
    // The profile; an in-memory one is made when none is given.
    std::unique_ptr<ProfileStore> store;
    // No window and no sound (the platform's audio is replaced by silent output).
    bool headless = true;
    // Platform services; unset ones are test doubles.
    Platform platform;
    // Every frame is taken as drawn, with a frame renderer or without (see frameDrawn): for
    // tests and tools that look at what would be drawn. Off, only the frames a frame renderer
    // draws are, and a run that draws nothing does none of the presentation.
    bool presentEveryFrame = true;
  };
  explicit Engine(Options options);
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine static game helpers reach (the latest one created or stepped, and never one
  // already destroyed). Engine code and behaviours use the engine they belong to instead.
  static Engine* Current();

  // Runs one frame for `unscaledSeconds` of real time.
  void Step(float unscaledSeconds);
  // Called at the start of every frame, once the input fed since the last one has been applied
  // and before the frame's clocks move: a recorder reads what comes into the frame from outside
  // (the real seconds, the window's focus, the input), and a playback replaces it. Unset: none.
  void SetFrameTap(std::function<void(float& unscaledSeconds)> tap) { frameTap_ = std::move(tap); }

  // The frame clocks and the part of a fixed step carried to the next frame: with the random
  // generator, what the next frames' timing depends on. A playback puts back a recorded one.
  struct ClockState {
    Time time;
    double fixedCarry = 0;  // game seconds
  };
  ClockState clockState() const { return {time_, fixedAccumulator_}; }
  void SetClockState(const ClockState& c) {
    time_ = c.time;
    fixedAccumulator_ = c.fixedCarry;
  }

  Time& time() { return time_; }
  Random& random() { return random_; }
  ProfileStore& store() { return *store_; }
  Physics2D& physics() { return *physics_; }
  Input& input() { return *input_; }
  RenderWorld& render() { return *render_; }
  ParticleField& particles() { return *particles_; }
  Audio& audio() { return *platform_.audio; }
  UiInput& ui() { return *ui_; }
  Resources& resources() { return resources_; }
  MainThreadQueue& queue() { return queue_; }
  Platform& platform() { return platform_; }
  bool headless() const { return headless_; }

  // Objects. New objects go into the active scene, or under `parent`.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Builds a copy of `t` with the template's own pose, then runs the copy's hooks.
  GameObject* Instantiate(const Template& t, GameObject* parent = nullptr);
  // The same, placed at a world position and rotation.
  GameObject* Instantiate(const Template& t, Vec3 position, Quat rotation,
                          GameObject* parent = nullptr);
  // Takes effect at the end of the frame.
  void Destroy(GameObject* o);
  void Destroy(Component* c);
  // Takes effect at once.
  void DestroyImmediate(GameObject* o);
  void DestroyImmediate(Component* c);
  // Moves the root of `o` to the scene that survives loads.
  void DontDestroyOnLoad(GameObject* o);
  // For an object kept to be shown again instead of built anew: `b` gets its Start again, as a
  // fresh copy would, in the start pass after it is next enabled.
  void RearmStart(Behaviour& b);

  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& r : roots_) {
      if (r->destroyed()) continue;
      if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& r : roots_)
      if (!r->destroyed()) r->GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  // First active object with this tag, or nullptr.
  GameObject* FindWithTag(const std::string& tag) const;
  // First active object with this name, or nullptr.
  GameObject* Find(const std::string& name) const;
  const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }

  // Scenes, in build order.
  void RegisterScene(std::string name, std::function<void(Engine&)> build);
  // Loads at the end of the frame: every object not kept across loads is destroyed first.
  // Unknown names and indices are logged and ignored.
  void LoadScene(const std::string& name);
  void LoadScene(int buildIndex);
  // Loads at once (before the first frame, or from tests).
  bool LoadSceneNow(const std::string& name);
  const std::string& activeSceneName() const { return activeSceneName_; }
  int activeSceneIndex() const { return activeSceneIndex_; }
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  int SceneIndex(const std::string& name) const;

  // Focus: the app has it while its window has it (SetFocus) and no full-screen content of the
  // platform, such as a rewarded video, has taken it (SetFocusTaken). Behaviours get
  // OnApplicationFocus on every change of the two together; losing it flushes the profile.
  // No game time passes without it (the time scale is left alone).
  void SetFocus(bool windowHasFocus);
  void SetFocusTaken(bool taken);
  bool hasFocus() const { return windowFocus_ && !focusTaken_; }
  // The window has the focus, whatever a video did (a loss of the focus with this still true
  // was the platform's content taking it).
  bool windowHasFocus() const { return windowFocus_; }
  // Asks the app to end after this frame; the profile is flushed.
  void Quit();
  bool quitRequested() const { return quitRequested_; }

  // Runs `action` at the posted-actions point of the first frame after this one whose game
  // time has reached `due` (game seconds), also if the owner's object is inactive by then;
  // never once the owner is gone. The action's storage is reused: no allocation per frame.
  void AtGameTime(double due, Lifetime owner, std::function<void()> action);

  // Values of the engine's statics (EngineStatic) by the field's number: nullptr before the
  // field is first reached. Adopting gives the field its value for this engine.
  StaticSlot* StaticSlotAt(std::size_t index) const {
    return index < statics_.size() ? statics_[index].get() : nullptr;
  }
  StaticSlot* AdoptStaticSlot(std::size_t index, std::unique_ptr<StaticSlot> slot);
  // How many statics hold a value in this engine: 0 on a new engine and after ResetStatics.
  std::size_t staticsHeld() const;
  // Drops every static's value, so each starts again from its start value: the app calls it
  // where a game starts. The values also go with the engine.
  void ResetStatics();

  // Room for `n` more behaviours running timed sequences at once than do now, so a busy moment
  // that starts them by the hundred (a crowd's pulls) grows no list: for a quiet moment before.
  void ReserveSequenceHolders(std::size_t n);

  // Called in the render phase of each frame.
  void SetFrameRenderer(std::function<void()> r) { frameRenderer_ = std::move(r); }

  // Presentation: the work whose only effect is what is drawn (the PresentUpdate hooks, the
  // particles and the visibility pass with its OnBecameVisible / OnBecameInvisible, and with
  // them the animators that visibility switches). It runs in the frames that are drawn: every
  // frame while a frame renderer is set or presentEveryFrame is on, else none. Game state
  // never depends on it, so a run plays the same whether its frames are drawn or not.
  //
  // Whether the frame being stepped is drawn.
  bool frameDrawn() const { return presentEveryFrame_ || frameRenderer_ != nullptr; }
  // Runs the presentation now: a drawn frame does it after LateUpdate, and a picture taken of
  // the state between frames (a screenshot) calls it first. After undrawn frames it catches
  // up at once: labels are written for the state as it is, particles are aged and refilled
  // over the game time that passed, visibility changes are raised.
  void Present();
  // Seconds since the presentation last ran (game time, and real time): the frame's own
  // deltaTime and unscaledDeltaTime while every frame is drawn, longer after undrawn ones, 0
  // when it runs again in the same frame. Read by PresentUpdate hooks.
  float presentDeltaTime() const { return presentDeltaTime_; }
  float presentUnscaledDeltaTime() const { return presentUnscaledDeltaTime_; }
  // Flushes the profile now (also done at the end of every frame that changed it).
  void FlushStore();

  // Hook dispatch for the engine's subsystems: every active, enabled behaviour of `o`.
  void SendTriggerEnter(GameObject& o, Collider2D& other);
  void SendVisibility(GameObject& o, bool visible);

  // Runs hooks for everything built inside it once the outermost scope ends.
  class ConstructionScope {
   public:
    explicit ConstructionScope(Engine& e);
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

   private:
    Engine& engine_;
  };

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class Transform;
  void Reparent(GameObject& o, GameObject* newParent);
  // A transform that reports its changes changed; an object's layer changed.
  void PoseTouched(Transform& t);
  void LayerChanged(GameObject& o);
  // A behaviour that hears of visibility was first added to `o`.
  void VisibilityHeard(GameObject& o);
  void OnComponentAttached(GameObject& o, Component& c);
  void Activate(GameObject& o);
  void Deactivate(GameObject& o);
  void AwakeAndEnable(Behaviour& b);
  void DisableBehaviour(Behaviour& b);
  void DestroyNow(GameObject& o);
  void DestroyComponentNow(Component& c);
  void CallOnDestroy(GameObject& o);
  void Unregister(Behaviour& b);
  void RunStarts();
  void RunFixedSteps();
  void RunPendingDestroys();
  void DoSceneLoad(int index);
  std::shared_ptr<GameObject> DetachFromParent(GameObject& o);
  void EndConstruction();
  GameObject* Build(const Template& t, GameObject* parent, const Vec3* position,
                    const Quat* rotation);
  GameObject* FindFirst(const std::function<bool(const GameObject&)>& match) const;
  GameObject* FindFirstBelow(GameObject& o,
                             const std::function<bool(const GameObject&)>& match) const;

  Time time_;
  Random random_;
  bool headless_ = true;
  bool presentEveryFrame_ = true;
  std::unique_ptr<ProfileStore> store_;
  std::unique_ptr<Physics2D> physics_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<RenderWorld> render_;
  std::unique_ptr<ParticleField> particles_;
  std::unique_ptr<UiInput> ui_;
  Resources resources_;
  MainThreadQueue queue_;
  Platform platform_;
  std::vector<std::unique_ptr<StaticSlot>> statics_;

  // Copies of component and child lists being walked, one range per walk in progress (hooks may
  // change the lists and start walks of their own); the storage is kept, so walks in a frame
  // allocate nothing once it has grown.
  std::vector<std::shared_ptr<Component>> componentWalks_;
  std::vector<std::shared_ptr<GameObject>> childWalks_;

  // Game-time actions (AtGameTime) in the order they were posted, and the ones being run.
  struct TimedAction {
    double due;
    Lifetime owner;
    std::function<void()> action;
  };
  std::vector<TimedAction> timedActions_;
  std::vector<TimedAction> dueActions_;
  void RunTimedActions();

  // Objects not destroyed, by name: a search for a name no object has ends at once.
  std::unordered_map<std::string, int> namedObjects_;
  void NameTaken(const std::string& name) { ++namedObjects_[name]; }
  void NameLeft(const std::string& name);

  std::vector<std::shared_ptr<GameObject>> roots_;
  std::vector<Behaviour*> behaviours_;  // creation order; null entries are compacted per frame
  bool behaviourHoles_ = false;
  std::size_t holeCount_ = 0;

  // A list per frame hook of the behaviours it is called on, each in the order of behaviours_
  // (`order` is the place there): every behaviour until its class is seen not to use the hook
  // (the base hook ran), and for sequences the behaviours that run some. Pickups and other
  // behaviours without per-frame work then cost nothing per frame. Null entries are compacted
  // at the frame's end with behaviours_.
  struct HookEntry {
    Behaviour* b;
    std::size_t order;
  };
  // The present list holds only the behaviours whose class has PresentUpdate of its own.
  enum Hook {
    kFixedUpdateHook,
    kUpdateHook,
    kLateUpdateHook,
    kPresentHook,
    kSequenceHook,
    kHookCount
  };
  std::array<std::vector<HookEntry>, kHookCount> hooks_;
  bool hookHoles_ = false;
  // The sequence walk in progress: the entry being ticked, and the end of the walk as a place
  // in behaviours_ (behaviours made during the walk wait for the next frame).
  static constexpr std::size_t kNoWalk = static_cast<std::size_t>(-1);
  std::size_t sequenceWalkAt_ = kNoWalk;
  std::size_t sequenceWalkEnd_ = 0;
  template <typename Call>
  void RunHook(Hook hook, bool Behaviour::*skip, Call call);
  void RunSequences();
  // `b` has started a sequence: it joins the sequence walk, in its place.
  void HoldSequences(Behaviour& b);
  // Drops the null entries; after behaviours_ was compacted (`reindexed`) or re-sorted
  // (`reordered`), takes its new places.
  // Merges the behaviours made out of execution order into the list.
  void MergeTail();
  void CompactHooks(bool reindexed, bool reordered);
  bool orderChanged_ = false;  // behaviours_ is re-sorted by execution order at the frame's end
  // Behaviours made since the last frame's end came in out of execution order: only they are
  // sorted and merged into the rest, which is in order up to sortedCount_.
  bool tailOutOfOrder_ = false;
  std::size_t sortedCount_ = 0;
  int highestOrder_ = std::numeric_limits<int>::min();  // of the behaviours in the list
  void OrderBehaviours();
  std::vector<Ref<Behaviour>> startQueue_;
  std::vector<Ref<Behaviour>> startsRunning_;
  std::vector<Ref<Behaviour>> constructed_;
  int constructionDepth_ = 0;
  std::vector<Ref<GameObject>> pendingDestroyObjects_;
  std::vector<Ref<Component>> pendingDestroyComponents_;
  std::vector<Ref<GameObject>> destroyingObjects_;
  std::vector<Ref<Component>> destroyingComponents_;
  double fixedAccumulator_ = 0;

  struct SceneEntry {
    std::string name;
    std::function<void(Engine&)> build;
  };
  std::vector<SceneEntry> scenes_;
  std::string activeSceneName_;
  int activeSceneIndex_ = -1;
  int activeSceneHandle_ = 1;
  int pendingSceneLoad_ = -1;

  void FocusChanged(bool hadFocus);
  bool windowFocus_ = true;
  bool focusTaken_ = false;
  bool quitRequested_ = false;
  std::function<void()> frameRenderer_;
  std::function<void(float&)> frameTap_;

  // The frame and the clocks of the last presentation (frame 0: before the first frame).
  long presentedFrame_ = 0;
  double presentedTime_ = 0, presentedUnscaledTime_ = 0;
  float presentDeltaTime_ = 0, presentUnscaledDeltaTime_ = 0;
};

}  // namespace engine
