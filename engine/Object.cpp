#include "engine/Object.h"

#include <atomic>
#include <cassert>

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
  // Every handle to this object shares this block; once it is cleared they all read empty.
  assert(block_ && block_->object == this && "an object's handle block names the object");
  if (block_) block_->object = nullptr;
}

}  // namespace engine
