/*
 * Keeps one list of all attached components and one list per requested kind, each with remembered
 * slots so that removal needs no search. A component carries a bit mask of its kinds, worked out
 * once per dynamic type from the matchers. Lists are built on the first request for a kind and
 * kept current by add and remove.
 */
#include "engine/ComponentIndex.h"

#include <atomic>
#include <typeinfo>

#include "engine/Component.h"

namespace engine {

namespace {
std::atomic<int> kindCount{0};
}

int ComponentIndex::nextKindId() {
  return kindCount.fetch_add(1, std::memory_order_relaxed);
}

ComponentIndex::~ComponentIndex() {
  // Whatever is still attached outlives the index only during teardown; it must not call back.
  for (Component* c : all_) c->index_ = nullptr;
}

std::uint64_t ComponentIndex::kindsOf(const Component& component) {
  auto [it, inserted] = kindsOfType_.try_emplace(std::type_index(typeid(component)), 0);
  if (inserted) {
    for (std::size_t k = 0; k < kinds_.size(); ++k)
      if (kinds_[k].made && matchers_[k](component)) it->second |= std::uint64_t{1} << k;
  }
  return it->second;
}

void ComponentIndex::join(Component& component, int kind) {
  Kind& entry = kinds_[static_cast<std::size_t>(kind)];
  entry.slots[&component] = static_cast<std::uint32_t>(entry.members.size());
  entry.members.push_back(&component);
}

void ComponentIndex::add(Component& component) {
  if (component.index_) return;
  component.index_ = this;
  component.allSlot_ = static_cast<std::uint32_t>(all_.size());
  all_.push_back(&component);
  component.kinds_ = kindsOf(component);
  // Each round takes the lowest set bit and clears it: a mask of 0b1010 joins kind 1, then kind 3.
  for (std::uint64_t bits = component.kinds_; bits; bits &= bits - 1)
    join(component, __builtin_ctzll(bits));
}

void ComponentIndex::remove(Component& component) {
  if (component.index_ != this) return;
  component.index_ = nullptr;
  // The last entry fills the gap: removing A from [A, B, C] leaves [C, B], with C's slot now 0.
  // List order is therefore not attachment order.
  Component* last = all_.back();
  all_[component.allSlot_] = last;
  last->allSlot_ = component.allSlot_;
  all_.pop_back();
  // Relies on the stored mask because this runs from the base destructor, when the derived type
  // can no longer be matched.
  for (std::uint64_t bits = component.kinds_; bits; bits &= bits - 1) {
    Kind& entry = kinds_[static_cast<std::size_t>(__builtin_ctzll(bits))];
    auto at = entry.slots.find(&component);
    if (at == entry.slots.end()) continue;
    const std::uint32_t slot = at->second;
    entry.slots.erase(at);
    Component* moved = entry.members.back();
    entry.members.pop_back();
    if (moved != &component) {
      entry.members[slot] = moved;
      entry.slots[moved] = slot;
    }
  }
  component.kinds_ = 0;
}

const std::vector<Component*>* ComponentIndex::members(int kind, Matcher matches) {
  if (kind < 0 || kind >= kMaxKinds) return nullptr;
  const auto k = static_cast<std::size_t>(kind);
  if (kinds_.size() <= k) {
    // Growing may relocate the entries, so a list pointer from an earlier call must not be kept
    // across a request for a new kind.
    kinds_.resize(k + 1);
    matchers_.resize(k + 1, nullptr);
  }
  Kind& entry = kinds_[k];
  if (!entry.made) {
    entry.made = true;
    matchers_[k] = matches;
    // Types seen before this kind existed learn again which kinds they belong to.
    kindsOfType_.clear();
    for (Component* c : all_) {
      if (!matches(*c)) continue;
      c->kinds_ |= std::uint64_t{1} << k;
      join(*c, kind);
    }
  }
  return &entry.members;
}

}  // namespace engine
