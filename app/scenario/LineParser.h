#pragma once
// Parses one scenario-script line into a command: the command words and their forms, on top of
// the value readers of `ValueParser`. `ScenarioScript::parse` makes one per non-empty line.

#include <set>
#include <string>
#include <string_view>

#include "app/scenario/ScenarioScript.h"
#include "app/scenario/ValueParser.h"

namespace app {

/// Reads one command.
class LineParser : private ValueParser {
 public:
  using ValueParser::ValueParser;

  /// The command of the line; raises `SyntaxError` when the line is not one.
  Command command();

 private:
  /// The forms after `expect`.
  void expectCommand(Command& c);
  /// A bare class name, as a chain with no steps.
  Chain className();
  /// `let NAME = VALUE` or `let NAME = count Type`.
  void letCommand(Command& c);
  /// The other side of a contact: a quoted tag, a chain, or a bare name that is a class if one
  /// is registered by that name and else a tag (the driver decides).
  void tagOrChain(Command& c);
  /// A string literal as an expression.
  Expr stringExpr(std::string s);
  /// `ads`, `iap`, `clock`, `platform`, `development-build`, `random-seed`, checked for form.
  void serviceCommand(Command& c, const std::string& verb);
};

}  // namespace app
