#pragma once
// Reads the values, chains and arithmetic of one scenario-script line, with the cursor over the
// line that `LineParser` (which reads the commands) shares. Used only while a script is parsed;
// a syntax error raises `SyntaxError`, which `ScenarioScript::parse` turns into the script's
// error with its file and line.

#include <cstddef>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/scenario/ScenarioScript.h"

namespace app {

/// A syntax error in the line being parsed.
struct SyntaxError {
  std::string reason;
  /// 0-based offset in the parsed text where the offending part begins.
  std::size_t at = 0;
};

/// The cursor over one line and the readers of its values.
class ValueParser {
 public:
  /// How deeply values may nest (parentheses, arrays, records, negations, indices); deeper is a
  /// syntax error, not a stack overflow.
  static constexpr int kMaxDepth = 64;
  /// At most this much of a written word or number is quoted in a message.
  static constexpr std::size_t kExcerpt = 40;
  /// `text` as messages quote it: cut to `kExcerpt` characters with "..." after.
  static std::string excerpt(std::string_view text);

  /// Reads `text` (comment removed, trimmed); names of `&probe.NAME` actions go into `probes`.
  ValueParser(std::string_view text, std::set<std::string>& probes) : s_(text), probes_(probes) {}

 protected:
  /// Space or tab (or the CR of a CRLF line end).
  static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
  /// An ASCII digit.
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }
  /// A letter or underscore.
  static bool isIdentStart(char c);
  /// A letter, digit or underscore.
  static bool isIdentChar(char c);
  /// Characters that continue a chain after a name.
  static bool continuesChain(char c);

  // Cursor.
  /// The character `ahead` places on, or '\0' past the end.
  char peek(std::size_t ahead = 0) const;
  /// True at the end of the line.
  bool atEnd() const;
  /// Moves past spaces.
  void skipSpace();
  /// Moves past spaces; true when nothing else is left.
  bool restEmpty();
  /// Raises a syntax error at the start of the token being read.
  [[noreturn]] void fail(std::string reason) const;
  /// Counts one level of nesting for its lifetime; past `kMaxDepth` raises a syntax error.
  class Nesting {
   public:
    explicit Nesting(ValueParser& parser);
    ~Nesting() { --parser_.depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    ValueParser& parser_;
  };
  /// What is left of the line, shortened for messages.
  std::string restForMessage() const;
  /// The next run of non-space characters ("" at the end of the line).
  std::string word();
  /// Consumes the next word, which must be one of `allowed`; `usage` says the command's form.
  std::string requireWord(std::initializer_list<std::string_view> allowed, const char* usage);
  /// Consumes `c` after spaces; `context` says what it is for in the message.
  void expectChar(char c, const char* context);
  /// Nothing but spaces may be left.
  void end();
  /// A name of letters, digits and underscores; `what` names it in the message.
  std::string identifier(const std::string& what);
  /// A run of digits as an int.
  int digits(const char* what);
  /// A quoted string, or a bare word.
  std::string name(const std::string& what);

  // Literals.
  /// A quoted string with its escapes.
  std::string stringLiteral();
  /// An int or float literal.
  engine::Value numberLiteral();

  // Chains.
  /// Can `c` start an object name in a path inside arithmetic (where `/` otherwise divides)?
  static bool startsNameInArithmetic(char c);
  /// One object name of a path, quoted or bare.
  std::string segment();
  /// `/A/B/C` up to (not including) a `/#N` step.
  std::string leadingPath();
  /// A chain; with `call` set, it must end in `.op(ARGS)`, stored into `call`.
  Chain chain(Command* call = nullptr);
  /// The steps after a chain's target.
  void steps(Chain& ch, Command* call);
  /// A chain that ends in `.op(ARGS)`.
  Chain callChain(Command& c);
  /// `(a, b, ...)`.
  std::vector<Expr> arguments();

  // Values and arithmetic.
  /// A value in any position: literal, vector, array, record, action, chain or arithmetic.
  Expr value();
  /// `true`, `false`, `null`, or a chain that starts with a class name.
  Expr keywordOrChain();
  /// `(expr)` or a vector `(a, b[, c])`.
  Expr paren();
  /// `[a, b, ...]`.
  Expr array();
  /// `{Key: a, ...}`.
  Expr record();
  /// `&Target.op` or `&probe.NAME`.
  Expr action();
  /// A number argument: a number, a variable, or arithmetic in parentheses.
  Expr number();
  /// expression = term {(+|-) term}.
  Expr expression();
  /// term = factor {(*|/) factor}.
  Expr term();
  /// A number, a variable, a chain, a parenthesis, or a negated factor.
  Expr factor();
  /// `left op right`, written from `begin` to here.
  Expr binary(char op, Expr left, Expr right, std::size_t begin);
  /// `==`, `!=`, `<`, `<=`, `>`, `>=` or `~=`.
  CompareOp compareOp();

  std::string_view s_;
  std::size_t pos_ = 0;
  /// Where the `.op(` of the last call chain began.
  std::size_t callAt_ = 0;
  /// Depth of parentheses and indices: inside, `/` can divide.
  int arith_ = 0;
  /// Values being read inside each other.
  int depth_ = 0;
  /// Where the token being read began (after its leading spaces).
  std::size_t tokenAt_ = 0;
  std::set<std::string>& probes_;
};

}  // namespace app
