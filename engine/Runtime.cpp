/*
 * Takes behaviours from creation to destruction and runs the frame that calls them. refresh()
 * compares the state a behaviour should have with the one it has and fires the hooks between them.
 * A newly enabled behaviour waits in the start queue until runFirstFrames() moves it to the tick
 * lists that dispatch() walks. Hooks may disable, destroy or create things, so loops here work on
 * collected handles, fixed counts or slots that can turn null. Requested destroys wait in queues
 * for endOfFrame(), which handles them before scene changes.
 */
#include "engine/Runtime.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/settings/Settings.h"

namespace engine {

namespace {
// Passes over the start queue in one frame: passes 0 to 15 run, and what is queued after that
// stays for the next frame.
constexpr int kMaxStartPasses = 16;
}  // namespace

Runtime::Runtime()
    : assets_(std::make_unique<Assets>()),
      loader_(*this),
      active_(std::make_unique<Scene>(*this, "", -1)),
      persistent_(std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1)),
      scheduler_(*this),
      settings_(std::make_unique<Settings>()),
      previous_(current_) {
  // Runtimes can nest: previous_ keeps the one that was current, and the destructor puts it back
  // if this one is still current.
  current_ = this;
  for (auto& t : ticks_) t.items.reserve(256);
  startQueue_.reserve(256);
  startBatch_.reserve(256);
}

Runtime::~Runtime() {
  // Objects go first, with their hooks, while every list they touch is still alive.
  for (Scene* scene : {active_.get(), persistent_.get()}) {
    while (!scene->roots_.empty()) destroyNow(*scene->roots_.back());
  }
  loader_.abandon();
  // The scenes are empty by now, but the scheduler and the settings still exist while these hooks
  // run.
  for (auto& hook : shutdownHooks_) hook();
  shutdownHooks_.clear();
  scheduler_.clear();
  if (settings_) settings_->flush();
  if (current_ == this) current_ = previous_;
}

void Runtime::setSettings(std::unique_ptr<Settings> settings) {
  // The outgoing settings are flushed before they are replaced. Null installs a default Settings,
  // so settings_ stays non-null, which endOfFrame() and settings() rely on.
  if (settings_) settings_->flush();
  settings_ = settings ? std::move(settings) : std::make_unique<Settings>();
}

// ---------------------------------------------------------------- lifecycle

void Runtime::refresh(Behaviour& b) {
  if (!b.attached()) return;
  GameObject& o = b.gameObject();
  // Creation happens once, when the object is first active in the hierarchy. enabled_ is not asked
  // for, so a disabled behaviour still gets onCreate, without onEnable.
  if (!b.destroyed_ && o.activeInHierarchy() && !b.created_) {
    b.created_ = true;
    b.onCreate();
  }
  // Worked out after onCreate, because that hook may have changed enabled_ or the object's active
  // state.
  bool shouldLive = !b.destroyed_ && b.enabled_ && b.created_ && o.activeInHierarchy();
  if (shouldLive && !b.live_) {
    // The flag changes before the hook runs, so a nested refresh() from onEnable does not enable
    // the behaviour twice.
    b.live_ = true;
    enlist(b);
    b.onEnable();
  } else if (!shouldLive && b.live_) {
    b.live_ = false;
    delist(b);
    b.onDisable();
  }
}

/// The list of the current depth while it lives, emptied when it ends.
class Runtime::ScratchList {
 public:
  explicit ScratchList(Runtime& rt) : rt_(rt) {
    // A new list is made only when nesting goes deeper than before. scratch_ is a deque, so adding
    // at its end leaves the pointers held by outer ScratchLists valid.
    if (rt.scratchDepth_ == rt.scratch_.size()) rt.scratch_.emplace_back();
    list_ = &rt.scratch_[rt.scratchDepth_++];
    list_->clear();
  }
  ~ScratchList() {
    list_->clear();
    --rt_.scratchDepth_;
  }
  ScratchList(const ScratchList&) = delete;
  ScratchList& operator=(const ScratchList&) = delete;
  std::vector<Handle<Behaviour>>& operator*() { return *list_; }

 private:
  Runtime& rt_;
  std::vector<Handle<Behaviour>>* list_;
};

void Runtime::activateTree(GameObject& root) {
  ScratchList affected(*this);
  // Collected before the first hook runs, so hooks may change the tree during the loop; a
  // behaviour destroyed meanwhile reads as null and is skipped.
  root.collectBehaviours(*affected);
  for (auto& h : *affected)
    if (Behaviour* b = h.get()) refresh(*b);
}

void Runtime::enlist(Behaviour& b) {
  // A behaviour without its first frame is queued once, however often it is switched on and off.
  // It joins the tick lists when runFirstFrames() sets started_ and calls enlist() again.
  if (!b.started_) {
    if (!b.startQueued_) {
      b.startQueued_ = true;
      startQueue_.emplace_back(&b);
    }
    return;
  }
  // Bit n of ticks_ asks for tick kind n: a value of 5 (binary 101) joins lists 0 and 2.
  for (int kind = 0; kind < Behaviour::kTickKinds; ++kind)
    if (b.ticks_ & (1u << kind)) ticks_[kind].add(&b, kind);
}

void Runtime::delist(Behaviour& b) {
  // remove() ignores lists the behaviour is not in, so the ticks_ bits need no check. An entry in
  // the start queue stays and is passed over there while live_ is false.
  for (int kind = 0; kind < Behaviour::kTickKinds; ++kind) ticks_[kind].remove(&b, kind);
}

void Runtime::optOut(Behaviour& b, int kind) {
  // Clearing the bit as well keeps a later enlist() from adding the behaviour back: 7 without kind
  // 1 becomes 5.
  b.ticks_ = static_cast<std::uint8_t>(b.ticks_ & ~(1u << kind));
  ticks_[kind].remove(&b, kind);
}

void Runtime::TickList::add(Behaviour* b, int kind) {
  assert(b && "only live behaviours tick");
  if (!b || b->tickIndex_[kind] >= 0) return;
  // Comparing with the last item is enough to notice disorder: order 3 after 5 marks the list, 5
  // after 5 does not. An empty last slot has no order to compare, so it marks the list too.
  if (!items.empty() && (!items.back() || items.back()->order_ > b->order_)) unsorted = true;
  b->tickIndex_[kind] = static_cast<std::int32_t>(items.size());
  items.push_back(b);
}

void Runtime::TickList::remove(Behaviour* b, int kind) {
  std::int32_t i = b->tickIndex_[kind];
  if (i < 0) return;
  const auto slot = static_cast<std::size_t>(i);
  assert(slot < items.size() && items[slot] == b && "a tick index names its own slot");
  // With asserts compiled out, an index that does not match is forgotten instead of emptying
  // another behaviour's slot.
  if (slot >= items.size() || items[slot] != b) {
    b->tickIndex_[kind] = -1;
    return;
  }
  // Emptied, not erased: a dispatch() under way keeps its positions and skips the null.
  items[slot] = nullptr;
  b->tickIndex_[kind] = -1;
  holes = true;
}

void Runtime::TickList::tidy(int kind) {
  // Indices change only when slots are dropped or reordered; a steady list is left alone.
  if (!holes && !unsorted) return;
  if (holes) {
    // Holes must go before the sort, which reads order_ through each pointer.
    std::erase(items, nullptr);
    holes = false;
  }
  if (unsorted) {
    // Insertion sort: stable, in place, allocation-free, and the list is nearly sorted.
    for (std::size_t i = 1; i < items.size(); ++i) {
      Behaviour* b = items[i];
      std::size_t j = i;
      // Strictly greater keeps equal orders in their order of arrival: 0, 5, 5, 2 becomes 0, 2, 5,
      // 5 by shifting the two fives.
      while (j > 0 && items[j - 1]->order_ > b->order_) {
        items[j] = items[j - 1];
        --j;
      }
      items[j] = b;
    }
    unsorted = false;
  }
  // Each behaviour's stored index must match its new slot, or remove() would not find it.
  for (std::size_t i = 0; i < items.size(); ++i)
    items[i]->tickIndex_[kind] = static_cast<std::int32_t>(i);
}

void Runtime::callDestroyHooks(Behaviour& b) {
  if (b.destroyed_) return;
  // Set before the hooks, so they run once even if one leads back here, and refresh() cannot bring
  // the behaviour to life again.
  b.destroyed_ = true;
  if (b.live_) {
    b.live_ = false;
    delist(b);
    b.onDisable();
  }
  // A behaviour whose object was never active had no onCreate, and so gets no onDestroy.
  if (b.created_) b.onDestroy();
}

void Runtime::callDestroyHooks(GameObject& object) {
  object.destroying_ = true;
  std::vector<Handle<Behaviour>> all;
  object.collectBehaviours(all);
  for (auto& h : all)
    if (Behaviour* b = h.get()) callDestroyHooks(*b);
}

void Runtime::destroyNow(GameObject& object) {
  // Hooks for the whole tree run before the object is freed.
  callDestroyHooks(object);
  // Hooks may have destroyed or moved things; free the object wherever it now is.
  if (auto owned = object.detach()) owned.reset();
  destroyedThisFrame_ = true;
}

void Runtime::destroyComponentNow(Component& component) {
  if (Behaviour* b = component.asBehaviour()) callDestroyHooks(*b);
  GameObject& owner = component.gameObject();
  auto& list = owner.components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &component) {
      // Ownership moves out and the slot is erased before the component is freed, so its
      // destructor runs with the list already consistent.
      auto owned = std::move(*it);
      list.erase(it);
      owned.reset();
      break;
    }
  }
  destroyedThisFrame_ = true;
}

// ---------------------------------------------------------------- objects

GameObject& Runtime::createObject(std::string name, GameObject* parent) {
  Scene& scene = parent ? *parent->scene() : *active_;
  return scene.createObject(std::move(name), parent);
}

std::unique_ptr<GameObject> Runtime::copyTree(const GameObject& original, Scene& scene,
                                              GameObject* parent) {
  std::unique_ptr<GameObject> copy(new GameObject(original.name(), scene));
  copy->parent_ = parent;
  copy->tag_ = original.tag_;
  copy->layer_ = original.layer_;
  copy->activeSelf_ = original.activeSelf_;
  // Stays false while the copy is built; instantiate() settles it once the copy is a root of the
  // scene.
  copy->activeInHierarchy_ = false;
  copy->transform_.setLocalPosition(original.transform_.localPosition());
  copy->transform_.setLocalRotation(original.transform_.localRotation());
  copy->transform_.setLocalScale(original.transform_.localScale());
  for (auto& c : original.components_) {
    auto cloned = c->clone();
    if (!cloned) {
      log("instantiate: component '" + c->name() + "' on '" + original.path() +
          "' cannot be copied; the clone goes without it");
      continue;
    }
    cloned->owner_ = copy.get();
    cloned->setName(c->name());
    index_.add(*cloned);
    copy->components_.push_back(std::move(cloned));
  }
  for (auto& child : original.children_)
    copy->children_.push_back(copyTree(*child, scene, copy.get()));
  return copy;
}

GameObject* Runtime::instantiate(const GameObject& original, Vec3 position, Quat rotation) {
  auto copy = copyTree(original, *active_, nullptr);
  copy->setName(original.name() + "(Clone)");
  copy->transform_.setLocalPosition(position);
  copy->transform_.setLocalRotation(rotation);
  // The copy has no parent to contribute scaling, so the original's lossyScale() becomes its local
  // scale.
  copy->transform_.setLocalScale(original.transform_.lossyScale());
  GameObject* out = copy.get();
  active_->roots_.push_back(std::move(copy));
  if (cloneHook_) cloneHook_(original, *out);
  // This comes after the clone hook, because activateTree() then runs onCreate and onEnable, which
  // should find references already redirected. For a scene still staging the argument is false;
  // activateScene() passes true later.
  out->refreshHierarchy(!active_->staging_);
  activateTree(*out);
  return out;
}

GameObject* Runtime::instantiate(const GameObject& original) {
  return instantiate(original, original.transform().position(), original.transform().rotation());
}

void Runtime::destroy(GameObject* object, float delay) {
  if (!object) return;
  if (delay > 0) {
    // The delayed call keeps a handle, not the pointer: if the object is gone by then, get() gives
    // null and destroy() returns. The second call has no delay, so it queues the object.
    Handle<GameObject> target(object);
    invoke(
        nullptr, [this, target] { destroy(target.get()); }, delay);
    return;
  }
  if (object->destroying_) return;
  // Marked now although the object is freed at the end of the frame, so a repeated request is not
  // queued again.
  object->destroying_ = true;
  destroyQueue_.emplace_back(object);
}

void Runtime::destroy(Component* component) {
  if (!component) return;
  // Duplicates may be queued: the first entry destroys the component and the handle in the second
  // then reads empty.
  componentDestroyQueue_.emplace_back(component);
}

void Runtime::dontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* root = object;
  while (root->parent_) root = root->parent_;
  if (root->scene_ == persistent_.get()) return;
  auto owned = root->detach();
  if (!owned) return;
  owned->setSceneRecursive(persistent_.get());
  persistent_->roots_.push_back(std::move(owned));
}

void Runtime::forEachObject(const std::function<void(GameObject&)>& fn) const {
  active_->forEachObject(fn);
  persistent_->forEachObject(fn);
}

bool Runtime::hierarchyKey(const Component& c, HierarchyKey& key) const {
  // The key is gathered from the object up to its root and then reversed. The third component of
  // child 2 under root 4 in the active scene gets {0, 4, 2} and 2. A parent's {0, 4} is a prefix
  // of that, so it compares lower and comes before its children.
  key.first.clear();
  const GameObject* o = &c.gameObject();
  for (; o->parent(); o = o->parent()) key.first.push_back(o->siblingIndex());
  std::size_t scene = 0;
  if (o->scene() == persistent_.get())
    scene = 1;
  else if (o->scene() != active_.get())
    return false;
  const auto& roots = o->scene()->roots();
  std::size_t root = 0;
  while (root < roots.size() && roots[root].get() != o) ++root;
  if (root == roots.size()) return false;  // a clone not yet placed, or an object on its way out
  key.first.push_back(root);
  key.first.push_back(scene);
  std::reverse(key.first.begin(), key.first.end());
  const auto& list = c.gameObject().components();
  key.second = 0;
  while (key.second < list.size() && list[key.second].get() != &c) ++key.second;
  return true;
}

bool Runtime::inLoadedScene(const GameObject& object) const {
  const GameObject* root = &object;
  while (root->parent()) root = root->parent();
  return root->scene() == active_.get() || root->scene() == persistent_.get();
}

Component* Runtime::firstInHierarchy(const std::vector<Component*>& members,
                                     bool includeInactive) const {
  // The active ones win; only when there are none do inactive ones count. A lone candidate needs
  // no ordering, which is the usual case (one camera, one display).
  int active = 0, inactive = 0;
  Component* lastActive = nullptr;
  Component* lastInactive = nullptr;
  // The first pass only counts candidates and remembers the last of each sort; keys are built
  // below when several compete.
  for (Component* c : members) {
    if (!inLoadedScene(c->gameObject())) continue;
    if (c->gameObject().activeInHierarchy()) {
      ++active;
      lastActive = c;
    } else if (includeInactive) {
      ++inactive;
      lastInactive = c;
    }
  }
  if (active == 1) return lastActive;
  // With no active candidate, lastInactive is the answer for a count of one and null for a count
  // of zero.
  if (active == 0 && inactive <= 1) return lastInactive;
  const bool wantActive = active > 0;
  Component* best = nullptr;
  HierarchyKey bestKey, key;
  for (Component* c : members) {
    if (c->gameObject().activeInHierarchy() != wantActive || !hierarchyKey(*c, key)) continue;
    if (!best || key < bestKey) {
      best = c;
      // Swapping instead of copying lets the next key reuse the old vector's storage.
      std::swap(bestKey, key);
    }
  }
  return best;
}

std::vector<Component*> Runtime::inHierarchyOrder(const std::vector<Component*>& members,
                                                  bool includeInactive) const {
  std::vector<std::pair<HierarchyKey, Component*>> found;
  HierarchyKey key;
  for (Component* c : members) {
    if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
    if (hierarchyKey(*c, key)) found.emplace_back(key, c);
  }
  // Keys are built once per component, not in each comparison. Two components never share a
  // position, so the sort need not be stable.
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Component*> out;
  out.reserve(found.size());
  for (auto& [k, c] : found) out.push_back(c);
  return out;
}

GameObject* Runtime::find(std::string_view path) const {
  if (GameObject* o = active_->find(path)) return o;
  return persistent_->find(path);
}

int Runtime::sendMessage(GameObject& object, std::string_view name, const std::any* payload) {
  if (!router_) return 0;
  // Receivers are gathered first, because an operation may add or remove components of this
  // object.
  ScratchList receivers(*this);
  for (auto& c : object.components_)
    if (Behaviour* b = c->asBehaviour()) (*receivers).emplace_back(b);
  int received = 0;
  for (auto& h : *receivers)
    if (Behaviour* b = h.get(); b && router_(*b, name, payload)) ++received;
  return received;
}

// ---------------------------------------------------------------- frame

void Runtime::runFrame(float unscaledStep) {
  ++frameCount_;
  realTime_ += std::clamp(unscaledStep, 0.0f, maxDelta_);
  if (suspended_) {
    runSuspendedFrame(std::clamp(unscaledStep, 0.0f, maxDelta_));
    return;
  }
  input_.beginFrame();
  // With the default maxDelta_ of 0.25, a step of 1 s counts as 0.25 s, and a timeScale_ of 0.5
  // makes delta_ 0.125. A negative step counts as 0.
  unscaledDelta_ = std::clamp(unscaledStep, 0.0f, maxDelta_);
  delta_ = unscaledDelta_ * timeScale_;
  unscaledTime_ += unscaledDelta_;
  time_ += delta_;

  // Runs ahead of physics and onFrame, so a behaviour's first tick comes after its onFirstFrame.
  runFirstFrames();
  runPhysics();
  dispatch(Behaviour::kFrame);
  scheduler_.resume();
  runFrameTasks(FramePhase::Animation);
  dispatch(Behaviour::kLateFrame);
  runFrameTasks(FramePhase::Late);
  endOfFrame();
}

void Runtime::runSuspendedFrame(float unscaledStep) {
  delta_ = unscaledDelta_ = 0;
  for (FramePhase phase : {FramePhase::Animation, FramePhase::Late}) {
    // The count is fixed and slots are read by index, since a task may add others and make tasks_
    // reallocate. Removed tasks leave null slots, which the next runFrameTasks() erases.
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n; ++i)
      if (FrameTask* task = tasks_[i].task;
          task && tasks_[i].phase == phase && task->runsWhileSuspended())
        task->advance(0, unscaledStep);
  }
  // Scene changes wait for the game to resume (which a delivery above may have done); destroys
  // and stored settings go on as usual.
  endOfFrame(!suspended_);
}

void Runtime::runFirstFrames() {
  for (int pass = 0; !startQueue_.empty(); ++pass) {
    if (pass == kMaxStartPasses) {
      // Behaviours that keep enabling others in their first frame: the rest wait a frame.
      ++warnings_;
      log("runtime: first-frame calls keep enabling more behaviours; the rest run next frame");
      break;
    }
    // The swap leaves startQueue_ empty to take behaviours enabled by the hooks below; the next
    // pass handles them. Both vectors keep their capacity.
    startBatch_.swap(startQueue_);
    for (auto& h : startBatch_)
      if (Behaviour* b = h.get()) b->order_ = b->executionOrder();
    // Lower orders run first and equal ones keep the order in which they were enabled. Handles
    // that have gone empty sort as 0 and are skipped later.
    std::stable_sort(startBatch_.begin(), startBatch_.end(), [](const auto& a, const auto& b) {
      Behaviour* x = a.get();
      Behaviour* y = b.get();
      return (x ? x->order_ : 0) < (y ? y->order_ : 0);
    });
    for (auto& h : startBatch_) {
      Behaviour* b = h.get();
      if (!b) continue;
      // Cleared before the live check, so a behaviour disabled while waiting can be queued again
      // when it is re-enabled.
      b->startQueued_ = false;
      if (!b->live_ || b->started_) continue;
      b->started_ = true;
      b->onFirstFrame();
      // The handle is read again because onFirstFrame may have destroyed the behaviour, or
      // disabled it. With started_ set, enlist() now adds it to the tick lists.
      if (h && b->live_) enlist(*b);
    }
    startBatch_.clear();
  }
}

void Runtime::runPhysics() {
  if (delta_ <= 0) return;
  physicsBacklog_ += delta_;
  int steps = 0;
  // A delta of 0.05 runs two steps of 0.02 and leaves 0.01 for the next frame.
  while (physicsBacklog_ + kTimeEpsilon >= kFixedDelta) {
    if (steps == kMaxPhysicsSteps) {
      // At the limit, whole steps are dropped and the fraction is kept: a backlog of 0.25 runs
      // eight steps (0.16), and of the remaining 0.09 only 0.01 stays.
      physicsBacklog_ = std::fmod(physicsBacklog_, static_cast<double>(kFixedDelta));
      break;
    }
    inPhysics_ = true;
    dispatch(Behaviour::kPhysics);
    if (physics_) physics_->step(kFixedDelta);
    inPhysics_ = false;
    physicsBacklog_ -= kFixedDelta;
    ++steps;
  }
  // kTimeEpsilon can let a step start slightly early, which leaves the backlog just below zero.
  if (physicsBacklog_ < 0) physicsBacklog_ = 0;
}

namespace {
// Behaviours and their objects lie apart on the heap: while one runs, the next but one is
// fetched, and the next one's object, so a long list does not wait on memory at every call.
void fetchAhead(const std::vector<Behaviour*>& items, std::size_t i) {
  // A prefetch is a hint and does not fault on a null pointer. The item at i + 1 was requested one
  // call earlier, so reading its object below should be cheap.
  if (i + 2 < items.size()) __builtin_prefetch(items[i + 2]);
  if (i + 1 < items.size())
    if (const Behaviour* next = items[i + 1]; next && next->attached())
      __builtin_prefetch(&next->gameObject().transform());
}
}  // namespace

void Runtime::dispatch(int kind) {
  TickList& list = ticks_[kind];
  list.tidy(kind);
  // Behaviours added by a hook land past n and wait for the next dispatch of this kind. Indexing
  // stays valid if such an add reallocates the list.
  const std::size_t n = list.items.size();
  switch (kind) {
    case Behaviour::kFrame:
      for (std::size_t i = 0; i < n; ++i) {
        fetchAhead(list.items, i);
        if (Behaviour* b = list.items[i]) b->onFrame();
      }
      break;
    case Behaviour::kLateFrame:
      for (std::size_t i = 0; i < n; ++i) {
        fetchAhead(list.items, i);
        if (Behaviour* b = list.items[i]) b->onLateFrame();
      }
      break;
    case Behaviour::kPhysics:
      for (std::size_t i = 0; i < n; ++i) {
        fetchAhead(list.items, i);
        if (Behaviour* b = list.items[i]) b->onPhysicsTick();
      }
      break;
    default:
      break;
  }
}

void Runtime::addFrameTask(FramePhase phase, FrameTask* task) {
  if (!task) return;
  // A task that is already listed keeps its first phase; adding it again changes nothing.
  for (auto& slot : tasks_)
    if (slot.task == task) return;
  tasks_.push_back({phase, task});
}

void Runtime::removeFrameTask(FrameTask* task) {
  for (auto& slot : tasks_)
    if (slot.task == task) {
      slot.task = nullptr;
      taskHoles_ = true;
    }
}

void Runtime::runFrameTasks(FramePhase phase) {
  const std::size_t n = tasks_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (tasks_[i].task && tasks_[i].phase == phase) tasks_[i].task->advance(delta_, unscaledDelta_);
  // Holes are erased after the loop, because removing slots during it would shift tasks not yet
  // reached.
  if (taskHoles_) {
    std::erase_if(tasks_, [](const TaskSlot& s) { return s.task == nullptr; });
    taskHoles_ = false;
  }
}

void Runtime::endOfFrame(bool changeScenes) {
  // Destroys first; hooks they run may ask for more, which go in the same pass.
  for (int pass = 0; pass < 64 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty());
       ++pass) {
    while (!componentDestroyQueue_.empty()) {
      // Copied and popped before the destroy, whose hooks may push onto this same vector.
      Handle<Component> h = componentDestroyQueue_.back();
      componentDestroyQueue_.pop_back();
      if (Component* c = h.get()) destroyComponentNow(*c);
    }
    std::size_t i = 0;
    // The size is read afresh each time, so objects queued by hooks are handled in this loop too.
    // What is left after 64 passes stays queued for the next frame.
    while (i < destroyQueue_.size()) {
      Handle<GameObject> h = destroyQueue_[i++];
      if (GameObject* o = h.get()) destroyNow(*o);
    }
    destroyQueue_.erase(destroyQueue_.begin(),
                        destroyQueue_.begin() + static_cast<std::ptrdiff_t>(i));
  }

  if (changeScenes) loader_.endOfFrame();

  // One sweep serves the whole frame, however many objects went.
  if (destroyedThisFrame_) {
    scheduler_.sweep();
    destroyedThisFrame_ = false;
  }
  settings_->endFrame();
}

// ---------------------------------------------------------------- scenes

void Runtime::replaceActiveScene(std::unique_ptr<Scene> scene) {
  // Everything not marked to survive goes, with its hooks, before the new scene goes live.
  while (!active_->roots_.empty()) destroyNow(*active_->roots_.back());
  scheduler_.sweep();
  active_ = std::move(scene);
  activateScene();
}

void Runtime::activateScene() {
  // Cleared before the hooks below, so objects they instantiate go live at once.
  active_->staging_ = false;
  // The activity of the whole scene is settled before the first hook runs, so onCreate can find
  // objects under other roots.
  std::vector<Handle<Behaviour>> all;
  for (auto& root : active_->roots_) {
    root->refreshHierarchy(true);
    root->collectBehaviours(all);
  }
  ++sceneActivations_;
  for (auto& h : all)
    if (Behaviour* b = h.get()) refresh(*b);
}

// ---------------------------------------------------------------- application

void Runtime::suspend(bool suspended) {
  if (suspended_ == suspended) return;
  suspended_ = suspended;
  log(suspended ? "runtime: suspended behind a full-screen screen" : "runtime: resumed");
  applicationPause(suspended);
}

void Runtime::tellApplication(const std::function<void(Behaviour&)>& hook) {
  std::vector<Handle<Behaviour>> all;
  forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    // enabled_ is not checked, so disabled behaviours are told as well once they have been
    // created.
    for (auto& c : o.components_)
      if (Behaviour* b = c->asBehaviour(); b && b->created_) all.emplace_back(b);
  });
  for (auto& h : all)
    if (Behaviour* b = h.get()) hook(*b);
  // Flushed after the hooks, so settings they change are included.
  settings_->flush();
}

void Runtime::applicationPause(bool paused) {
  tellApplication([paused](Behaviour& b) { b.onApplicationPause(paused); });
}

void Runtime::applicationQuit() {
  tellApplication([](Behaviour& b) { b.onApplicationQuit(); });
}

}  // namespace engine
