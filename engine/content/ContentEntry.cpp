/*
 * Implements typed reads that do not stop at a problem: a bad member is recorded through `fail`
 * and the caller gets a fallback or an empty value. Callers can therefore read a whole entry and
 * judge the result afterwards by its or the file's errors.
 */
#include "engine/content/ContentEntry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

namespace engine {

// Keeps references to `file` and `json`, so both must outlive the entry. Unknown keys are reported
// one by one, but the known members can still be read.
ContentEntry::ContentEntry(ContentFile& file, std::string where, const ContentJson& json,
                           std::initializer_list<std::string_view> allowed)
    : file_(file), where_(std::move(where)), json_(json) {
  if (!json.is_object()) {
    fail("", "expected an object, got " + describeJson(json));
    return;
  }
  for (auto it = json.begin(); it != json.end(); ++it)
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
      std::string list;
      for (std::string_view k : allowed) list += (list.empty() ? "" : ", ") + std::string(k);
      fail("", fmt::format("unknown key '{}' (allowed: {})", it.key(), list));
    }
}

const ContentJson* ContentEntry::get(std::string_view key) const {
  // Lets an entry that is not an object be read like an empty one.
  if (!json_.is_object()) return nullptr;
  auto it = json_.find(key);
  return it == json_.end() ? nullptr : &*it;
}

std::string ContentEntry::string(std::string_view key, bool required) {
  const ContentJson* v = get(key);
  if (!v) {
    if (required) fail(key, "missing");
    return {};
  }
  // An optional member may be an explicit "", which reads the same as an absent one.
  if (!v->is_string() || (required && v->get<std::string>().empty())) {
    fail(key, "expected a non-empty string, got " + describeJson(*v));
    return {};
  }
  return v->get<std::string>();
}

double ContentEntry::number(std::string_view key, double fallback, double min, double max) {
  const ContentJson* v = get(key);
  if (!v) return fallback;
  if (!v->is_number()) {
    fail(key, "expected a number, got " + describeJson(*v));
    return fallback;
  }
  double d = v->get<double>();
  // An out-of-range value is not clamped: a weight of 1.5 with range 0 to 1 is reported and gives
  // the fallback.
  if (!std::isfinite(d) || d < min || d > max) {
    fail(key, fmt::format("{} is out of range ({} to {})", v->dump(), min, max));
    return fallback;
  }
  return d;
}

int ContentEntry::integer(std::string_view key, int fallback, int min, int max) {
  const ContentJson* v = get(key);
  if (!v) return fallback;
  if (!v->is_number_integer()) {
    fail(key, "expected an int, got " + describeJson(*v));
    return fallback;
  }
  // Unsigned values are compared as unsigned, because 18446744073709551615 read as a signed 64-bit
  // number would be -1 and could pass. `min` is not compared in that branch, so callers need min
  // <= 0 <= max.
  bool fits = v->is_number_unsigned()
                  ? v->get<std::uint64_t>() <= static_cast<std::uint64_t>(max)
                  : v->get<std::int64_t>() >= min && v->get<std::int64_t>() <= max;
  if (!fits) {
    fail(key, fmt::format("{} is out of range ({} to {})", v->dump(), min, max));
    return fallback;
  }
  return v->get<int>();
}

bool ContentEntry::boolean(std::string_view key, bool fallback) {
  const ContentJson* v = get(key);
  if (!v) return fallback;
  if (!v->is_boolean()) {
    fail(key, "expected bool, got " + describeJson(*v));
    return fallback;
  }
  return v->get<bool>();
}

bool ContentEntry::colour(std::string_view key, bool withAlpha, Vec3& rgb, float& alpha) {
  const ContentJson* v = get(key);
  if (!v) return false;
  const char* shape = withAlpha ? "[r, g, b] or [r, g, b, a]" : "[r, g, b]";
  bool usable = v->is_array() && (v->size() == 3 || (withAlpha && v->size() == 4));
  // Starts at 1 so that alpha is 1 when three parts are given: [1, 0.5, 0] gives alpha 1.
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; usable && i < v->size(); ++i) {
    const ContentJson& e = (*v)[i];
    if (!e.is_number() || !(e.get<double>() >= 0 && e.get<double>() <= 1))
      usable = false;
    else
      c[i] = static_cast<float>(e.get<double>());
  }
  if (!usable) {
    fail(key, fmt::format("expected {} with numbers 0..1, got {}", shape, describeJson(*v)));
    return false;
  }
  // Reached on success alone; otherwise the caller's values stay untouched.
  rgb = {c[0], c[1], c[2]};
  alpha = c[3];
  return true;
}

// Clears the flag of this entry but not of the entry enclosing it; the file receives the message
// either way.
void ContentEntry::fail(std::string_view key, std::string_view why) {
  ok_ = false;
  file_.error(where_, key.empty() ? std::string(why) : fmt::format("{}: {}", key, why));
}

}  // namespace engine
