#include "engine/Object.h"

#include <atomic>

namespace engine {

namespace {
std::uint64_t nextId() {
  static std::atomic<std::uint64_t> counter{1};
  return counter.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

Object::Object() : Object(std::string{}) {}

Object::Object(std::string name)
    : block_(std::make_shared<detail::HandleBlock>()), name_(std::move(name)), id_(nextId()) {
  block_->object = this;
}

Object::Object(const Object& other) : Object(other.name_) {}

Object::~Object() {
  block_->object = nullptr;
}

}  // namespace engine
