/*
 * Turns scenario text into a checked list of lines that are parsed again when needed. `parse` runs
 * `LineParser` over each line that is not blank, collects the probe names and stores just the
 * position, length and number of the line within the kept text. `command` rebuilds one command
 * from that record. `load` reads a regular file and hands its contents to `parse`; a failure in
 * either leaves a script that carries an error message and no lines.
 */
#include "app/scenario/ScenarioScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "app/scenario/LineParser.h"

namespace app {

std::string_view toString(CompareOp op) {
  switch (op) {
    case CompareOp::Equal:
      return "==";
    case CompareOp::NotEqual:
      return "!=";
    case CompareOp::Less:
      return "<";
    case CompareOp::LessEqual:
      return "<=";
    case CompareOp::Greater:
      return ">";
    case CompareOp::GreaterEqual:
      return ">=";
    case CompareOp::Near:
      return "~=";
  }
  return "?";
}

namespace {

// Counting `\r` as a space lets files with CRLF line ends parse like the others, as `trim` removes
// it.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// The result points into the same memory as the argument; `parse` relies on this to work out
// offsets by subtracting pointers.
std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

/// The line without its comment: `#` at the start or after a space or tab, outside strings.
std::string_view stripComment(std::string_view line) {
  // In `a#b "c # d" # e` only the last `#` starts a comment: the first follows a letter and the
  // second is inside a string.
  bool inString = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (inString) {
      // Skips the escaped character, so `\"` does not end the string.
      if (c == '\\' && i + 1 < line.size())
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"')
      inString = true;
    else if (c == '#' && (i == 0 || isSpace(line[i - 1])))
      return line.substr(0, i);
  }
  return line;
}

}  // namespace

ScenarioScript ScenarioScript::parse(std::string_view text, std::string file) {
  ScenarioScript script;
  script.file_ = std::move(file);
  script.text_ = std::string(text);
  const std::string_view kept = script.text_;
  int line = 0;
  std::size_t pos = 0;
  // `<=` gives the empty text after a final newline one more pass, which is skipped as blank.
  // Empty text therefore yields a script with no lines and no error.
  while (pos <= kept.size()) {
    std::size_t nl = kept.find('\n', pos);
    if (nl == std::string_view::npos) nl = kept.size();
    std::string_view raw = kept.substr(pos, nl - pos);
    pos = nl + 1;
    ++line;
    std::string_view body = trim(stripComment(raw));
    if (body.empty()) continue;
    try {
      // Checked now, kept as text: `command` parses the line again when it runs.
      LineParser(body, script.probes_).command();
      // Offsets, not views, because copying or moving the script can relocate `text_` and would
      // leave views dangling.
      script.lines_.push_back({static_cast<std::size_t>(body.data() - kept.data()),
                               static_cast<std::uint32_t>(body.size()), line});
    } catch (const SyntaxError& e) {
      // Columns count bytes from 1 in the raw line: with two leading spaces and `e.at` 4, the
      // column is 2 + 4 + 1 = 7.
      const std::size_t column = static_cast<std::size_t>(body.data() - raw.data()) + e.at + 1;
      script.error_ = script.file_ + ":" + std::to_string(line) + ":" + std::to_string(column) +
                      ": " + e.reason;
      script.text_.clear();
      script.lines_.clear();
      script.probes_.clear();
      return script;
    }
  }
  return script;
}

// An index past the end throws `std::out_of_range` from `at`. Each call parses afresh, and the
// line number is the one in the file, with blank and comment lines counted.
Command ScenarioScript::command(std::size_t i) const {
  const LineRef& ref = lines_.at(i);
  const std::string_view body(text_.data() + ref.offset, ref.length);
  std::set<std::string> probes;  // already collected by `parse`
  Command c = LineParser(body, probes).command();
  c.line = ref.number;
  c.text = std::string(body);
  return c;
}

std::vector<Command> ScenarioScript::commands() const {
  std::vector<Command> all;
  all.reserve(lines_.size());
  for (std::size_t i = 0; i < lines_.size(); ++i) all.push_back(command(i));
  return all;
}

ScenarioScript ScenarioScript::load(const std::string& path) {
  ScenarioScript script;
  script.file_ = path;
  const auto refuse = [&script, &path](const std::string& why) {
    script.error_ = path + ": cannot read the scenario file (" + why + ")";
    return script;
  };
  // Not blocking: a pipe with no writer must not hang the run before it is refused.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return refuse(std::strerror(errno));
  // Zeroed because `S_ISDIR` below reads it even when `fstat` fails.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const bool folder = S_ISDIR(st.st_mode);
    ::close(fd);
    return refuse(folder ? "it is a folder" : "it is not a regular file");
  }
  std::string text(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  for (;;) {
    // Growing a full buffer also keeps `read` from being asked for 0 bytes, which would look like
    // the end of the file. A 100-byte file fills the buffer, grows it to 65636, then reads 0 and
    // stops.
    if (got == text.size()) text.resize(got + 65536);  // the file may have grown
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first, since `close` may overwrite `errno`.
      const int error = errno;
      ::close(fd);
      return refuse(std::strerror(error));
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // Cuts off the unused zero bytes, which `parse` would otherwise take as script text.
  text.resize(got);
  return parse(text, path);
}

}  // namespace app
