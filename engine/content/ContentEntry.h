#pragma once
// Reads the members of one entry of a content file (an asset, a controller's state, ...): checks
// its keys against the allowed ones and reads typed members with defaults, recording each
// problem in the file as "<file>: <entry>: <key>: <why>". Used by `ContentAssetLoader`.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/content/ContentFile.h"

namespace engine {

/// One JSON object entry of a content file, read member by member.
class ContentEntry {
 public:
  /// Checks that `json` is an object with only `allowed` keys; `where` names it in messages.
  ContentEntry(ContentFile& file, std::string where, const ContentJson& json,
               std::initializer_list<std::string_view> allowed);

  /// False once any problem of this entry has been recorded.
  bool ok() const { return ok_; }
  /// How messages name the entry ("textures[0] 'Skin1'").
  const std::string& where() const { return where_; }
  /// Adds the entry's name to how messages name it.
  void named(const std::string& name) { where_ += " '" + name + "'"; }
  /// The file the entry belongs to.
  ContentFile& file() { return file_; }

  /// The member `key`, or null.
  const ContentJson* get(std::string_view key) const;
  /// A string member ("" when absent; an error when absent or empty and `required`).
  std::string string(std::string_view key, bool required);
  /// A finite number in [min, max], or `fallback` when absent.
  double number(std::string_view key, double fallback, double min = -1e30, double max = 1e30);
  /// An integer in [min, max], or `fallback` when absent.
  int integer(std::string_view key, int fallback, int min, int max);
  /// A bool, or `fallback` when absent.
  bool boolean(std::string_view key, bool fallback);
  /// [r, g, b] (or [r, g, b, a] when `withAlpha`) with each part in 0..1; false when absent or
  /// unusable (alpha reads 1 when not given).
  bool colour(std::string_view key, bool withAlpha, Vec3& rgb, float& alpha);

  /// Calls `fn(element, index)` for each element of the array member `key`.
  template <class F>
  void each(std::string_view key, F fn) {
    const ContentJson* v = get(key);
    if (!v) return;
    if (!v->is_array()) {
      fail(key, "expected an array, got " + describeJson(*v));
      return;
    }
    for (std::size_t i = 0; i < v->size(); ++i) fn((*v)[i], i);
  }

  /// Records a problem of member `key` (empty: of the entry).
  void fail(std::string_view key, std::string_view why);

 private:
  ContentFile& file_;
  std::string where_;
  const ContentJson& json_;
  bool ok_ = true;
};

}  // namespace engine
