#include "engine/content/ContentFile.h"

#include <fmt/format.h>

namespace engine {

namespace {
// Line and column (both from 1) of byte `offset` (from 0) in `text`.
std::pair<std::size_t, std::size_t> lineAndColumn(std::string_view text, std::size_t offset) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

// The parser's reason without its own prefix ("[json.exception...] parse error at ...: ").
std::string parseReason(const std::string& what) {
  auto at = what.find("column ");
  if (at == std::string::npos) at = what.find("parse error");
  if (at != std::string::npos) {
    auto colon = what.find(": ", at);
    if (colon != std::string::npos) return what.substr(colon + 2);
  }
  return what;
}

std::string clip(std::string s, std::size_t max) {
  if (s.size() > max) s = s.substr(0, max) + "...";
  return s;
}

// How much of the parser's reason a message keeps: it quotes the text it last read, which may be
// a whole line of garbage.
constexpr std::size_t kMaxReason = 160;

// Finds where a parse that failed for another reason than the syntax (a number too large for a
// double) stopped, by reading the text again with every value ignored.
class ErrorLocator : public nlohmann::json_sax<ContentJson> {
 public:
  bool null() override { return true; }
  bool boolean(bool /*val*/) override { return true; }
  bool number_integer(number_integer_t /*val*/) override { return true; }
  bool number_unsigned(number_unsigned_t /*val*/) override { return true; }
  bool number_float(number_float_t /*val*/, const string_t& /*s*/) override { return true; }
  bool string(string_t& /*val*/) override { return true; }
  bool binary(binary_t& /*val*/) override { return true; }
  bool start_object(std::size_t /*elements*/) override { return true; }
  bool key(string_t& /*val*/) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t /*elements*/) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string& lastToken,
                   const nlohmann::detail::exception& /*ex*/) override {
    offset = position > 0 ? position - 1 : 0;
    token = lastToken;
    return false;
  }

  std::size_t offset = 0;
  std::string token;
};
}  // namespace

ContentFile::ContentFile(std::string label, std::string_view text)
    : label_(std::move(label)), text_(text) {
  try {
    json_ = ContentJson::parse(text.begin(), text.end());
    parsed_ = true;
  } catch (const ContentJson::parse_error& e) {
    // `byte` counts from 1 and points at the character that broke the parse.
    std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    auto [line, column] = lineAndColumn(text, offset);
    error(fmt::format("line {}, column {}", line, column),
          "malformed JSON: " + clip(parseReason(e.what()), kMaxReason));
    json_ = nullptr;
  } catch (const ContentJson::exception& e) {
    // A number too large for a double: the parser says only which.
    ErrorLocator locator;
    ContentJson::sax_parse(text.begin(), text.end(), &locator);
    const std::size_t start =
        locator.offset >= locator.token.size() ? locator.offset + 1 - locator.token.size() : 0;
    auto [line, column] = lineAndColumn(text, start);
    error(fmt::format("line {}, column {}", line, column),
          locator.token.empty() ? "malformed JSON: " + clip(e.what(), kMaxReason)
                                : "number out of range: " + clip(locator.token, 40));
    json_ = nullptr;
  }
}

ContentFile ContentFile::unreadable(std::string label, std::string_view why) {
  ContentFile file;
  file.label_ = std::move(label);
  file.error("", why);
  return file;
}

void ContentFile::error(std::string_view where, std::string_view why) {
  ++count_;
  if (count_ > kMaxErrors) {
    if (count_ == kMaxErrors + 1)
      errors_.push_back(
          fmt::format("{}: more problems not shown (at most {} per file)", label_, kMaxErrors));
    return;
  }
  if (where.empty())
    errors_.push_back(fmt::format("{}: {}", label_, why));
  else if (const std::size_t line = where.starts_with('/') ? lineOf(where) : 0; line > 0)
    errors_.push_back(fmt::format("{}: line {}: {}: {}", label_, line, where, why));
  else
    errors_.push_back(fmt::format("{}: {}: {}", label_, where, why));
}

std::size_t ContentFile::lineOf(std::string_view path) const {
  // Each name of the path in turn, each after the one before: `"name": "<segment>"`. Unnamed
  // steps ("[2]") keep the place of the step before them.
  std::size_t at = std::string_view::npos;
  std::size_t from = 0;
  while (!path.empty()) {
    path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash);
    if (segment.empty() || segment.starts_with('[')) continue;
    const std::string quoted = ContentJson(std::string(segment)).dump();
    std::size_t found = std::string::npos;
    for (std::size_t key = text_.find("\"name\"", from); key != std::string::npos;
         key = text_.find("\"name\"", key + 6)) {
      std::size_t v = key + 6;
      while (v < text_.size() && (text_[v] == ' ' || text_[v] == '\n' || text_[v] == '\t' ||
                                  text_[v] == '\r' || text_[v] == ':'))
        ++v;
      if (text_.compare(v, quoted.size(), quoted) == 0) {
        found = key;
        break;
      }
    }
    if (found == std::string::npos) break;
    at = found;
    from = found + 6;
  }
  if (at == std::string_view::npos) return 0;
  return lineAndColumn(text_, at).first;
}

std::string describeJson(const ContentJson& value) {
  switch (value.type()) {
    case ContentJson::value_t::null:
      return "null";
    case ContentJson::value_t::boolean:
      return value.get<bool>() ? "bool true" : "bool false";
    case ContentJson::value_t::number_integer:
      return "int " + std::to_string(value.get<std::int64_t>());
    case ContentJson::value_t::number_unsigned:
      return "int " + std::to_string(value.get<std::uint64_t>());
    case ContentJson::value_t::number_float:
      return fmt::format("float {}", value.get<double>());
    case ContentJson::value_t::string: {
      std::string out = "string \"";
      for (char c : clip(value.get<std::string>(), 40)) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
      }
      return out + "\"";
    }
    case ContentJson::value_t::array:
      return fmt::format("array of {}", value.size());
    case ContentJson::value_t::object:
      return "object";
    default:
      return "value";
  }
}

}  // namespace engine
