/*
 * Counts the units built by each scene source that a wrapped factory makes, and turns the count
 * into a terminal line rewritten in place. `track` wraps the factory, its `TrackedSource` writes
 * to `Shared`, and `current` and `show` read from there. Sources take ids in the order they are
 * made and just the newest may change the count, so an older one dropped late cannot disturb the
 * load that replaced it.
 */
#include "app/LoadProgress.h"

#include <cstdint>
#include <utility>

namespace app {

/// What the sources report, shared with them (they may outlive the runner).
struct LoadProgress::Shared {
  // Ids start at 1, which leaves 0 in `currentId` free to mean that no load is running.
  std::uint64_t lastId = 0;
  /// The source made last, while it lives.
  std::uint64_t currentId = 0;
  std::string scene;
  std::size_t built = 0;
  std::size_t total = 0;
  /// The last source dropped had built every unit.
  bool finished = false;
};

/// A scene source that reports its building.
class LoadProgress::TrackedSource final : public engine::SceneSource {
 public:
  TrackedSource(std::unique_ptr<engine::SceneSource> inner, std::shared_ptr<Shared> shared,
                std::string scene)
      : inner_(std::move(inner)), shared_(std::move(shared)), id_(++shared_->lastId) {
    shared_->currentId = id_;
    shared_->scene = std::move(scene);
    shared_->built = 0;
    shared_->total = inner_->unitCount();
    shared_->finished = false;
  }
  ~TrackedSource() override {
    if (shared_->currentId != id_) return;
    // A source without units counts as finished (0 >= 0).
    shared_->finished = shared_->built >= shared_->total;
    shared_->currentId = 0;
  }
  std::size_t unitCount() const override { return inner_->unitCount(); }
  void buildUnit(std::size_t index, engine::Scene& scene) override {
    inner_->buildUnit(index, scene);
    // Counted after the inner call returns, so a unit that throws is not counted.
    if (shared_->currentId == id_) ++shared_->built;
  }

 private:
  std::unique_ptr<engine::SceneSource> inner_;
  std::shared_ptr<Shared> shared_;
  // Must stay declared after `shared_`: members initialise in this order, and the id is taken
  // through `shared_`.
  std::uint64_t id_;
};

LoadProgress::LoadProgress() : shared_(std::make_shared<Shared>()) {}

engine::SceneCatalogue::Factory LoadProgress::track(std::string scene,
                                                    engine::SceneCatalogue::Factory factory) {
  return [shared = shared_, scene = std::move(scene),
          factory = std::move(factory)]() -> std::unique_ptr<engine::SceneSource> {
    std::unique_ptr<engine::SceneSource> inner = factory ? factory() : nullptr;
    if (!inner) return nullptr;
    return std::make_unique<TrackedSource>(std::move(inner), shared, scene);
  };
}

std::optional<LoadProgress::State> LoadProgress::current() const {
  if (shared_->currentId == 0) return std::nullopt;
  State s;
  s.scene = shared_->scene;
  s.progress = shared_->total == 0
                   ? 0.9f
                   : 0.9f * static_cast<float>(shared_->built) / static_cast<float>(shared_->total);
  return s;
}

std::string LoadProgress::line(const State& state) {
  // The small addend keeps a product that lands just under a whole number from losing a percent.
  // With 9 of 20 units built the progress is 0.405, shown as 40%.
  int percent = static_cast<int>(state.progress * 100.0f + 1e-3f);
  return "Loading " + state.scene + "\u2026 " + std::to_string(percent) + "%";
}

void LoadProgress::show(std::FILE* terminal) {
  if (!terminal) return;
  auto write = [&](const std::string& text) {
    // Pad over the end of a longer line shown before.
    std::string out = text;
    if (out.size() < shown_.size()) out.append(shown_.size() - out.size(), ' ');
    std::fprintf(terminal, "\r%s", out.c_str());
  };
  std::optional<State> now = current();
  if (!now) {
    if (shown_.empty()) return;
    // `current` has no state left by now, so the name comes from the last line shown.
    if (shared_->finished) write(line({shownScene_, 1.0f}));
    std::fputc('\n', terminal);
    std::fflush(terminal);
    shown_.clear();
    return;
  }
  std::string text = line(*now);
  shownScene_ = now->scene;
  if (text == shown_) return;
  write(text);
  std::fflush(terminal);
  shown_ = text;
}

}  // namespace app
