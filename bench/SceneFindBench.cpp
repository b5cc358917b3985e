// Finds by type at load: behaviours that look up a one-of-a-kind component when they are enabled
// (a car's camera, the shooter's display) ask the runtime for the first one in the hierarchy.
// The runtime answers from its index of components by kind, so the cost stays the same however
// many objects the scene holds. Run with `build/robots-bench --benchmark_filter=FindByType`;
// the time per find should not grow from 1,000 to 16,000 objects.

#include <benchmark/benchmark.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace {

class Camera final : public engine::Component {};
class Unused final : public engine::Component {};

/// `objects` objects in blocks of 16 under parents, one camera among the last.
void fillCity(engine::Runtime& rt, int objects) {
  for (int b = 0; b < objects / 16; ++b) {
    auto& block = rt.createObject("Block");
    for (int i = 0; i < 15; ++i) rt.createObject("Building", &block);
  }
  rt.createObject("CarCamera").addComponent<Camera>();
}

void BM_FindByType(benchmark::State& state) {
  engine::Runtime rt;
  fillCity(rt, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(rt.findObjectOfType<Camera>(true));
    benchmark::DoNotOptimize(rt.findObjectOfType<Unused>(true));
  }
  state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FindByType)->Arg(1000)->Arg(16000)->Unit(benchmark::kNanosecond);

}  // namespace
