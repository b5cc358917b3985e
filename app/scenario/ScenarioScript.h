#pragma once
// A parsed scenario script: the commands of a plain-text script that drives the game headless and
// checks what it shows. `ScenarioScript::parse` reads the whole text up front, so a script with a
// syntax error is refused before the game runs; `ScenarioDriver` then executes the commands, each
// parsed again from the kept text as it comes (so a script's memory stays near its text's size).
// Names (classes, fields, operations, scenes, keys) are only checked for form here; the driver
// resolves them against the type registry and the running game.
//
// Chosen details of the language:
//  - `#` starts a comment at the start of a line or after a space or tab (so `Type#2` and
//    `/#2` are not comments); inside a string it is text.
//  - A chain is written without spaces; object names with spaces or odd characters are quoted:
//    `/Canvas/"Main Menu"/Play`.
//  - Inside an arithmetic expression a `/` after an operand divides, and object names in paths
//    there must not start with a digit or contain `+ - *`; write `($a / 2)`.
//  - Dividing two ints gives an int when it divides exactly, else a float.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Input.h"
#include "engine/reflect/Value.h"

namespace app {

struct Expr;

/// One step of a chain after its target.
struct ChainStep {
  enum class Kind {
    /// `.name`: a registered field (script fields included).
    Field,
    /// `[expr]`: an element of an array.
    Index,
    /// `/name`: the child of that name.
    Child,
    /// `/#N`: the child at index N.
    ChildAt,
    /// `:Type`: the component of that class on the object reached.
    Component,
    /// `^Type`: the component of that class on the object or one of its parents.
    ComponentInParent,
    /// `.int:NAME`, `.bool:NAME`, `.float:NAME`, `.tag:NAME` of an animator.
    Parameter,
  };
  /// Which step it is.
  Kind kind = Kind::Field;
  /// Field, child or class name; for Parameter the kind word ("int", "bool", "float", "tag").
  std::string name;
  /// Parameter: the parameter or tag name.
  std::string param;
  /// ChildAt: the child index.
  int at = 0;
  /// Index: the index expression.
  std::shared_ptr<const Expr> index;
};

/// A target followed by steps through fields, children and components.
struct Chain {
  enum class Start {
    /// `Type`, `Type#N` or `Type@/Path`.
    Class,
    /// `/Path/To/Object`.
    Path,
    /// `$NAME`.
    Variable,
  };
  /// How the chain starts.
  Start start = Start::Class;
  /// Class name or variable name.
  std::string name;
  /// `Type#N`: N; -1 when not given.
  int ordinal = -1;
  /// `/Path` or `Type@/Path`: the absolute object path; empty when not given.
  std::string path;
  /// The steps after the target, in order.
  std::vector<ChainStep> steps;
  /// The chain as written, for messages.
  std::string text;
};

/// A value as written: a literal, a vector, array or record of values, an action, a chain, a
/// variable, or arithmetic over them.
struct Expr {
  enum class Kind {
    /// null, bool, int, float or string in `literal`.
    Literal,
    /// `(a, b)` or `(a, b, c)`: components in `items`.
    Vector,
    /// `[a, b]`: elements in `items`.
    Array,
    /// `{Key: a}`: keys in `keys`, values in `items`.
    Record,
    /// A chain (variables are chains that start at `$NAME`).
    Chain,
    /// `&Target.op`: `chain` is the target, `name` the operation.
    Action,
    /// `&probe.NAME`: `name` is the counter.
    ProbeAction,
    /// `a OP b` with OP in `op` (+ - * /), operands in `items`.
    Binary,
    /// `-a`, the operand in `items`.
    Negate,
  };
  /// Which form it is.
  Kind kind = Kind::Literal;
  /// Literal: the value.
  engine::Value literal;
  /// Vector components, array elements, record values, operands.
  std::vector<Expr> items;
  /// Record: the entry names, one per item.
  std::vector<std::string> keys;
  /// Chain, Action: the chain.
  Chain chain;
  /// Action: the operation; ProbeAction: the counter.
  std::string name;
  /// Binary: the operator.
  char op = 0;
  /// The value as written, for messages.
  std::string text;
};

/// The comparison operators of `expect`.
enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Near };

/// The operator as written ("==", "~=", ...).
std::string_view toString(CompareOp op);

/// Every command of the language.
enum class CommandKind {
  SettingsClear,
  Setting,
  ExpectSetting,
  ExpectSettingAbsent,
  Start,
  Load,
  LoadIndex,
  AwaitScene,
  Frames,
  Seconds,
  FrameStep,
  Call,
  ExpectCall,
  Set,
  Activate,
  Deactivate,
  Show,
  Clone,
  Destroy,
  Subscribe,
  Expect,
  ExpectActive,
  ExpectInactive,
  ExpectCount,
  Let,
  LetCount,
  LogMark,
  ExpectLog,
  ExpectNoLog,
  ExpectLogCount,
  ExpectScene,
  ExpectTimeScale,
  Key,
  VirtualTap,
  VirtualHold,
  Touch,
  Pointer,
  Click,
  Trigger,
  Collision,
  AppPause,
  AppResume,
  AppQuit,
  BackgroundLoad,
  /// A command handled by a registered service (`ads`, `iap`, `clock`, `platform`,
  /// `development-build`, `random-seed`): `word` is the command, `args` its arguments.
  Service,
};

/// One parsed line. Which members are used depends on the kind.
struct Command {
  /// Which command it is.
  CommandKind kind = CommandKind::Start;
  /// 1-based line in the file.
  int line = 0;
  /// The line as written, without its comment.
  std::string text;
  /// Setting key, scene, variable, clone name, class, log text, tag, input name, mode or
  /// service command.
  std::string word;
  /// The target: for `set` and `subscribe` it ends with the field or event; for `count` it is
  /// the class, without steps.
  Chain chain;
  /// `call`: the operation.
  std::string member;
  /// `call` arguments; service arguments (bare words are strings).
  std::vector<Expr> args;
  /// The value: compared, written, stored, waited for, or the number argument.
  Expr value;
  /// The comparison of expectations.
  CompareOp op = CompareOp::Equal;
  /// down / hold / enter / begin (true) against up / release / exit / end (false).
  bool on = false;
  /// `key`: the key.
  engine::Key key = engine::Key::None;
  /// `trigger` / `collision`: the other object. Without it `word` is the stand-in's tag; with
  /// both (a bare name) the name is a class when one is registered by it, else a tag.
  std::optional<Chain> other;
};

/// A scenario script parsed in full, or the reason it could not be.
class ScenarioScript {
 public:
  /// Parses `text`; `file` names it in messages. On failure `ok()` is false and `error()`
  /// reads "FILE:LINE: reason".
  static ScenarioScript parse(std::string_view text, std::string file);
  /// Reads and parses the file at `path` (named by `path` in messages).
  static ScenarioScript load(const std::string& path);

  /// True when the whole text parsed.
  bool ok() const { return error_.empty(); }
  /// "FILE:LINE: reason" for a script that did not parse.
  const std::string& error() const { return error_; }
  /// The name messages give the script.
  const std::string& file() const { return file_; }
  /// How many commands the script has (one per line that is not blank or a comment).
  std::size_t size() const { return lines_.size(); }
  /// Command `i` in file order. The script keeps its text, not its parsed commands (those take
  /// tens of times the text's size), and parses the command's line again: it parsed before.
  Command command(std::size_t i) const;
  /// Every command in file order, parsed (for tests and short scripts).
  std::vector<Command> commands() const;
  /// Every counter named by a `&probe.NAME` action.
  const std::set<std::string>& probes() const { return probes_; }

 private:
  /// Where a command's line is in `text_`: its text without comment and surrounding spaces.
  struct LineRef {
    std::size_t offset = 0;
    std::uint32_t length = 0;
    /// 1-based line in the file.
    int number = 0;
  };

  std::string file_;
  std::string error_;
  std::string text_;
  std::vector<LineRef> lines_;
  std::set<std::string> probes_;
};

}  // namespace app
