#pragma once
// One content file under check: its label for messages, its parsed JSON and the problems found in
// it. The content loader, the asset loader and the content library use it so that every message
// reads "<file>: <where>: <why>", and so that a file stops collecting after `kMaxErrors`. A
// problem at an object path ("/Canvas/Play") also names the line of the file where that object
// is written ("<file>: line 12: /Canvas/Play: <why>"), found by its names in the text.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

/// JSON as content files hold it; objects keep the file's key order, so fields are set in the
/// order the file gives them (a property setter may depend on one set before it).
using ContentJson = nlohmann::ordered_json;

/// A content file's text parsed as JSON, with the errors found while checking it.
class ContentFile {
 public:
  /// Messages kept per file; one more line says that the rest were left out.
  static constexpr std::size_t kMaxErrors = 20;

  /// Parses `text`; malformed JSON is recorded as an error with its line and column.
  ContentFile(std::string label, std::string_view text);
  /// A file that could not be read: records `why` as its only error.
  static ContentFile unreadable(std::string label, std::string_view why);

  /// The name messages give the file ("content/scenes/MainMenu.json").
  const std::string& label() const { return label_; }
  /// The parsed document; null when the text was not JSON.
  const ContentJson& json() const { return json_; }
  /// True when the text parsed as JSON.
  bool parsed() const { return parsed_; }

  /// Records a problem at `where` (an object path, an entry name; empty for the whole file).
  void error(std::string_view where, std::string_view why);
  /// True while no problem has been recorded.
  bool ok() const { return errors_.empty(); }
  /// The messages recorded so far, each "<file>: <where>: <why>".
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  // The JSON value's default constructor is not marked noexcept; nothing here throws.
  ContentFile() = default;  // NOLINT(bugprone-exception-escape)
  /// The line (from 1) where the object at `path` is written, or 0 when it cannot be found.
  std::size_t lineOf(std::string_view path) const;

  std::string label_;
  std::string text_;
  ContentJson json_;
  bool parsed_ = false;
  std::size_t count_ = 0;
  std::vector<std::string> errors_;
};

/// Short description of a JSON value for messages: `string "yes"`, `int 12`, `array of 2`.
std::string describeJson(const ContentJson& value);

}  // namespace engine
