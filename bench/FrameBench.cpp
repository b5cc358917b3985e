// Frame-loop benchmarks: what the runtime's per-frame dispatch costs next to a bare loop of
// virtual calls, and whether a steady frame touches the heap. Run with
// `build/robots-bench --benchmark_filter=Frame`; each benchmark also prints one summary line.

#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/AllocationCount.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Sequence.h"

// ------------------------------------------------------------------ counting allocator
//
// Every global allocation form goes through malloc/free; while `gCounting` is on, each
// allocation is counted and the first few have their call stacks kept, so a non-zero count
// says where it came from.

namespace {

std::atomic<bool> gCounting{false};
std::atomic<std::uint64_t> gAllocations{0};

constexpr int kKeptTraces = 4;
constexpr int kTraceDepth = 32;
void* gTraces[kKeptTraces][kTraceDepth];
int gTraceDepths[kKeptTraces];
std::atomic<int> gTracesKept{0};
// Call stacks are kept for the steady-frame benchmark only; other counts keep just the number.
std::atomic<bool> gKeepTraces{false};
// `backtrace` may allocate the first time it unwinds; that allocation must not recurse.
thread_local bool tInTrace = false;

void noteAllocation() {
  if (!gCounting.load(std::memory_order_relaxed) || tInTrace) return;
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (!gKeepTraces.load(std::memory_order_relaxed)) return;
  int slot = gTracesKept.load(std::memory_order_relaxed);
  if (slot >= kKeptTraces || !gTracesKept.compare_exchange_strong(slot, slot + 1)) return;
  tInTrace = true;
  gTraceDepths[slot] = backtrace(gTraces[slot], kTraceDepth);
  tInTrace = false;
}

void* allocate(std::size_t size) {
  noteAllocation();
  for (;;) {
    if (void* p = std::malloc(size ? size : 1)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
  noteAllocation();
  const auto a = static_cast<std::size_t>(align);
  const std::size_t rounded = ((size ? size : 1) + a - 1) / a * a;
  for (;;) {
    if (void* p = std::aligned_alloc(a, rounded)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void* allocateNoThrow(std::size_t size) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}

void* allocateAlignedNoThrow(std::size_t size, std::align_val_t align) noexcept {
  try {
    return allocateAligned(size, align);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new[](std::size_t size) {
  return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return allocateNoThrow(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocateNoThrow(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
  return allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return allocateAligned(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return allocateAlignedNoThrow(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return allocateAlignedNoThrow(size, align);
}

void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace {

/// Counts heap allocations made on any thread while alive (scopes must not nest).
class AllocationScope {
 public:
  AllocationScope() { gCounting.store(true, std::memory_order_relaxed); }
  ~AllocationScope() { gCounting.store(false, std::memory_order_relaxed); }
  AllocationScope(const AllocationScope&) = delete;
  AllocationScope& operator=(const AllocationScope&) = delete;
};

/// Summary lines printed once, after Google Benchmark's own report.
struct Summary {
  bool haveRatio = false;
  double ratio = 0, runtimeUs = 0, bareUs = 0;
  int behaviours = 0;
  bool haveAllocations = false;
  std::uint64_t allocations = 0;
  int frames = 0;

  ~Summary() {
    if (haveRatio)
      std::printf(
          "frame dispatch ratio: %.2f (runtime %.1f us, bare loop %.1f us per %d behaviours)\n",
          ratio, runtimeUs, bareUs, behaviours);
    if (haveAllocations) {
      std::printf("steady-state frame allocations: %llu over %d frames\n",
                  static_cast<unsigned long long>(allocations), frames);
      std::fflush(stdout);
      const int kept = gTracesKept.load();
      if (kept > 0)
        std::fprintf(stderr,
                     "(resolve the +offsets with: addr2line -C -f -p -e build/robots-bench ...)\n");
      for (int i = 0; i < kept; ++i) {
        std::fprintf(stderr, "allocation %d during a steady frame:\n", i + 1);
        backtrace_symbols_fd(gTraces[i], gTraceDepths[i], STDERR_FILENO);
      }
    }
    std::fflush(stdout);
  }
};
Summary gSummary;

// ------------------------------------------------------------------ dispatch ratio

/// A behaviour whose per-frame work can also be reached by a plain public virtual call, for the
/// bare loop. Deriving from Behaviour keeps one vtable pointer, so both paths load the same
/// word and bump the same counter.
class Tickable : public engine::Behaviour {
 public:
  /// One frame's work, as the bare loop calls it.
  virtual void tick() = 0;

 protected:
  Tickable() = default;
  Tickable(const Tickable& other) : engine::Behaviour(other) {}
};

/// Bumps a counter once a frame, whichever way it is called.
class FrameCounter final : public Tickable {
 public:
  FrameCounter() = default;
  FrameCounter(const FrameCounter& other) : Tickable(other) {}
  std::unique_ptr<engine::Component> clone() const override {
    return std::make_unique<FrameCounter>(*this);
  }
  void tick() override { ++count_; }
  /// Frames counted by either path.
  std::uint64_t count() const { return count_; }

 protected:
  void onFrame() override { ++count_; }

 private:
  std::uint64_t count_ = 0;
};

// The runtime calls onFrame from another translation unit, through the vtable. Here the compiler
// sees that FrameCounter is the only Tickable and would inline tick() into the loop, so
// devirtualization is turned off to keep one real indirect call per object on both sides.
[[gnu::noinline, gnu::optimize("no-devirtualize", "no-devirtualize-speculatively")]] void tickAll(
    const std::vector<Tickable*>& all) {
  for (Tickable* t : all) t->tick();
}

// One runtime frame and one bare loop per iteration, over the very same 10,000 objects, so the
// difference is the runtime's dispatch and fixed per-frame work, not memory layout.
void BM_FrameDispatchRatio(benchmark::State& state) {
  constexpr int kBehaviours = 10000;
  constexpr float kStep = 1.0f / 60;
  engine::Runtime rt;
  std::vector<FrameCounter*> counters;
  std::vector<Tickable*> bare;
  counters.reserve(kBehaviours);
  bare.reserve(kBehaviours);
  for (int i = 0; i < kBehaviours; ++i) {
    auto& go = rt.createObject("Counter");
    auto& c = go.addComponent<FrameCounter>();
    counters.push_back(&c);
    bare.push_back(&c);
  }
  // The first frames run first-frame calls and drop the unused tick kinds.
  for (int i = 0; i < 3; ++i) rt.runFrame(kStep);
  const std::uint64_t before = counters.front()->count();

  using Clock = std::chrono::steady_clock;
  Clock::duration runtimeTotal{}, bareTotal{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    rt.runFrame(kStep);
    auto t1 = Clock::now();
    tickAll(bare);
    auto t2 = Clock::now();
    runtimeTotal += t1 - t0;
    bareTotal += t2 - t1;
  }
  if (counters.front()->count() - before != 2 * static_cast<std::uint64_t>(state.iterations()) ||
      counters.back()->count() != counters.front()->count()) {
    state.SkipWithError("a behaviour missed frames");
    return;
  }

  const double n = static_cast<double>(state.iterations());
  const double runtimeNs = std::chrono::duration<double, std::nano>(runtimeTotal).count() / n;
  const double bareNs = std::chrono::duration<double, std::nano>(bareTotal).count() / n;
  state.counters["dispatch_ns"] = runtimeNs;
  state.counters["bare_ns"] = bareNs;
  state.counters["ratio"] = runtimeNs / bareNs;
  gSummary.haveRatio = true;
  gSummary.ratio = runtimeNs / bareNs;
  gSummary.runtimeUs = runtimeNs / 1000;
  gSummary.bareUs = bareNs / 1000;
  gSummary.behaviours = kBehaviours;
}
BENCHMARK(BM_FrameDispatchRatio)->Unit(benchmark::kMicrosecond);

// ------------------------------------------------------------------ steady-state allocations

/// Ticks in onFrame.
class FrameWorker final : public engine::Behaviour {
 public:
  FrameWorker() = default;
  FrameWorker(const FrameWorker& other) : engine::Behaviour(other) {}
  std::unique_ptr<engine::Component> clone() const override {
    return std::make_unique<FrameWorker>(*this);
  }

 protected:
  void onFrame() override { transform().translate({0, 0, 0.01f}); }
};

/// Ticks in onLateFrame.
class LateWorker final : public engine::Behaviour {
 public:
  LateWorker() = default;
  LateWorker(const LateWorker& other) : engine::Behaviour(other) {}
  std::unique_ptr<engine::Component> clone() const override {
    return std::make_unique<LateWorker>(*this);
  }

 protected:
  void onLateFrame() override { transform().rotate(engine::Vec3::up(), 1.0f); }
};

/// Ticks in onPhysicsTick.
class PhysicsWorker final : public engine::Behaviour {
 public:
  PhysicsWorker() = default;
  PhysicsWorker(const PhysicsWorker& other) : engine::Behaviour(other) {}
  std::unique_ptr<engine::Component> clone() const override {
    return std::make_unique<PhysicsWorker>(*this);
  }

 protected:
  void onPhysicsTick() override { velocity_ += 9.81f * runtime().delta(); }

 private:
  float velocity_ = 0;
};

/// Runs a timed sequence that wakes every half second forever.
class Pulser final : public engine::Behaviour {
 public:
  Pulser() = default;
  Pulser(const Pulser& other) : engine::Behaviour(other) {}
  std::unique_ptr<engine::Component> clone() const override {
    return std::make_unique<Pulser>(*this);
  }
  /// Times the sequence has woken.
  int pulses() const { return pulses_; }

 protected:
  void onFirstFrame() override { start(pulse()); }

 private:
  engine::Sequence pulse() {
    for (;;) {
      co_await engine::wait(0.5f);
      ++pulses_;
    }
  }
  int pulses_ = 0;
};

// A scene of 1,000 live behaviours of every tick kind, warmed up, then 1,000 counted frames.
void BM_FrameSteadyAllocations(benchmark::State& state) {
  constexpr int kGroups = 250;  // each: a root with three children, one behaviour per object
  constexpr int kWarmUpFrames = 100;
  constexpr float kStep = 1.0f / 60;
  engine::Runtime rt;
  std::vector<Pulser*> pulsers;
  for (int g = 0; g < kGroups; ++g) {
    auto& root = rt.createObject("Group");
    root.transform().setLocalPosition({static_cast<float>(g), 0, 0});
    root.addComponent<FrameWorker>();
    auto& a = rt.createObject("A", &root);
    a.addComponent<LateWorker>();
    auto& b = rt.createObject("B", &a);
    auto& c = rt.createObject("C", &root);
    if (g % 10 == 0) {
      pulsers.push_back(&b.addComponent<Pulser>());
      c.addComponent<PhysicsWorker>();
    } else {
      b.addComponent<FrameWorker>();
      c.addComponent<LateWorker>();
    }
  }
  for (int i = 0; i < kWarmUpFrames; ++i) rt.runFrame(kStep);
  const int pulsesBefore = pulsers.front()->pulses();

  gAllocations.store(0);
  gTracesKept.store(0);
  gKeepTraces.store(true);
  for (auto _ : state) {
    AllocationScope counting;
    rt.runFrame(kStep);
  }
  gKeepTraces.store(false);
  const std::uint64_t allocations = gAllocations.load();
  if (pulsers.front()->pulses() == pulsesBefore) {
    state.SkipWithError("the timed sequences never woke");
    return;
  }
  state.counters["allocations"] = static_cast<double>(allocations);
  gSummary.haveAllocations = true;
  gSummary.allocations = allocations;
  gSummary.frames = static_cast<int>(state.iterations());
}
BENCHMARK(BM_FrameSteadyAllocations)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

void bench::startCountingAllocations() {
  gAllocations.store(0);
  gCounting.store(true);
}

std::uint64_t bench::stopCountingAllocations() {
  gCounting.store(false);
  return gAllocations.load();
}

void bench::keepAllocationTraces() {
  gTracesKept.store(0);
  gKeepTraces.store(true);
}

void bench::printAllocationTraces(const char* when) {
  gKeepTraces.store(false);
  std::fflush(stdout);
  const int kept = gTracesKept.exchange(0);
  if (kept > 0)
    std::fprintf(stderr,
                 "(resolve the +offsets with: addr2line -C -f -p -e build/robots-bench ...)\n");
  for (int i = 0; i < kept; ++i) {
    std::fprintf(stderr, "allocation %d %s:\n", i + 1, when);
    backtrace_symbols_fd(gTraces[i], gTraceDepths[i], STDERR_FILENO);
  }
}
