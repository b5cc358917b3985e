#include "app/scenario/ScenarioScript.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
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

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

/// The line without its comment: `#` at the start or after a space or tab, outside strings.
std::string_view stripComment(std::string_view line) {
  bool inString = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (inString) {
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
  int line = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view raw = text.substr(pos, nl - pos);
    pos = nl + 1;
    ++line;
    std::string_view body = trim(stripComment(raw));
    if (body.empty()) continue;
    try {
      LineParser parser(body, script.probes_);
      Command c = parser.command();
      c.line = line;
      c.text = std::string(body);
      script.commands_.push_back(std::move(c));
    } catch (const SyntaxError& e) {
      script.error_ = script.file_ + ":" + std::to_string(line) + ": " + e.reason;
      script.commands_.clear();
      script.probes_.clear();
      return script;
    }
  }
  return script;
}

ScenarioScript ScenarioScript::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ScenarioScript script;
    script.file_ = path;
    script.error_ = path + ": cannot read the scenario file (" + std::strerror(errno) + ")";
    return script;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str(), path);
}

}  // namespace app
