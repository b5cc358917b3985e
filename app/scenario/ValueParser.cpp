/*
 * Turns script text into Expr and Chain trees by recursive descent, with one cursor, pos_, that
 * moves on as each reader consumes its part. value() picks a reader by the next character; inside
 * parentheses and indices expression(), term() and factor() take over and come back to value() for
 * operands. The readers share some state: arith_ decides whether a slash divides or leads to a
 * child, depth_ limits recursion, and tokenAt_ tells fail() where to place an error. A syntax
 * error is thrown without restoring arith_, so parsing cannot go on with the same object after
 * one.
 */
#include "app/scenario/ValueParser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <utility>

namespace app {

bool ValueParser::isIdentStart(char c) {
  // The cast matters: std::isalpha is undefined for a negative char, which a UTF-8 byte becomes
  // where char is signed.
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool ValueParser::isIdentChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Lets keywordOrChain() tell a bare keyword from a name with more to come: null is the literal,
// null.x is a chain.
bool ValueParser::continuesChain(char c) {
  return c == '.' || c == '/' || c == ':' || c == '^' || c == '[' || c == '#' || c == '@' ||
         c == '(';
}

// The zero past the end is no digit, letter or underscore, so loops on those tests stop there by
// themselves. Loops that use std::strchr must test atEnd() first, since strchr also finds the zero
// that ends its string.
char ValueParser::peek(std::size_t ahead) const {
  return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0';
}

bool ValueParser::atEnd() const {
  return pos_ >= s_.size();
}

void ValueParser::skipSpace() {
  while (!atEnd() && isSpace(s_[pos_])) ++pos_;
  tokenAt_ = pos_;
}

bool ValueParser::restEmpty() {
  skipSpace();
  return atEnd();
}

void ValueParser::fail(std::string reason) const {
  // For $9 the cursor is already at 1 when identifier() fails, but the error is placed at 0, where
  // the token began.
  throw SyntaxError{std::move(reason), std::min(tokenAt_, pos_)};
}

std::string ValueParser::excerpt(std::string_view text) {
  if (text.size() > kExcerpt) return std::string(text.substr(0, kExcerpt)) + "...";
  return std::string(text);
}

ValueParser::Nesting::Nesting(ValueParser& parser) : parser_(parser) {
  // Level 64 passes and the 65th fails. A parenthesis adds one level through value(), so ((1))
  // reaches depth 3: two parentheses and the number.
  if (++parser_.depth_ > kMaxDepth)
    parser_.fail("values nested more than " + std::to_string(kMaxDepth) + " levels deep");
}

std::string ValueParser::restForMessage() const {
  return excerpt(s_.substr(pos_));
}

std::string ValueParser::word() {
  skipSpace();
  std::size_t begin = pos_;
  while (!atEnd() && !isSpace(s_[pos_])) ++pos_;
  return std::string(s_.substr(begin, pos_ - begin));
}

std::string ValueParser::requireWord(std::initializer_list<std::string_view> allowed,
                                     const char* usage) {
  std::string w = word();
  for (std::string_view a : allowed)
    if (w == a) return w;
  if (w.empty()) fail(std::string("incomplete command: ") + usage);
  fail("unexpected '" + excerpt(w) + "': " + usage);
}

void ValueParser::expectChar(char c, const char* context) {
  skipSpace();
  if (peek() != c) {
    if (atEnd())
      fail(std::string("expected '") + c + "' " + context + " before the end of the line");
    fail(std::string("expected '") + c + "' " + context + ", found '" + restForMessage() + "'");
  }
  ++pos_;
}

void ValueParser::end() {
  skipSpace();
  if (!atEnd()) fail("unexpected '" + restForMessage() + "' at the end of the line");
}

// Skips no spaces first, which is what keeps a chain free of them: a space after the dot of a
// field step is an error.
std::string ValueParser::identifier(const std::string& what) {
  if (!isIdentStart(peek())) {
    if (atEnd()) fail("expected " + what + " before the end of the line");
    fail("expected " + what + ", found '" + restForMessage() + "'");
  }
  std::size_t begin = pos_;
  while (isIdentChar(peek())) ++pos_;
  return std::string(s_.substr(begin, pos_ - begin));
}

int ValueParser::digits(const char* what) {
  std::size_t begin = pos_;
  while (isDigit(peek())) ++pos_;
  if (begin == pos_) fail(std::string("expected ") + what);
  int n = 0;
  auto [p, ec] = std::from_chars(s_.data() + begin, s_.data() + pos_, n);
  // The range holds nothing but digits, so the one possible failure is a number too large for int,
  // such as 2147483648.
  if (ec != std::errc{}) fail("index out of range");
  return n;
}

std::string ValueParser::name(const std::string& what) {
  skipSpace();
  if (peek() == '"') return stringLiteral();
  std::string w = word();
  if (w.empty()) fail("expected " + what + " before the end of the line");
  return w;
}

std::string ValueParser::stringLiteral() {
  expectChar('"', "to open a string");
  std::string out;
  for (;;) {
    if (atEnd()) fail("unterminated string");
    char c = s_[pos_++];
    if (c == '"') return out;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (atEnd()) fail("unterminated string");
    char n = s_[pos_++];
    // An escape yields its second character; a backslash before anything but a quote or a
    // backslash is refused rather than kept as text.
    if (n != '"' && n != '\\')
      fail(std::string("unknown escape '\\") + n + "' (strings take \\\" and \\\\)");
    out += n;
  }
}

engine::Value ValueParser::numberLiteral() {
  std::size_t begin = pos_;
  if (peek() == '-') ++pos_;
  if (!isDigit(peek())) fail("expected a number, found '" + restForMessage() + "'");
  while (isDigit(peek())) ++pos_;
  bool isFloat = false;
  // The dot belongs to the number only when a digit follows; in 5. or 5.x it stays unread and the
  // next check rejects it.
  if (peek() == '.' && isDigit(peek(1))) {
    isFloat = true;
    ++pos_;
    while (isDigit(peek())) ++pos_;
  }
  // Takes in the remainder so that the message shows the whole word: for 1.2.3 the digits stop
  // after 1.2, and the scan adds .3 up to a space, comma or closing parenthesis.
  if (isIdentChar(peek()) || peek() == '.') {
    while (!atEnd() && !isSpace(peek()) && peek() != ',' && peek() != ')') ++pos_;
    tokenAt_ = begin;
    fail("bad number '" + excerpt(s_.substr(begin, pos_ - begin)) + "'");
  }
  const char* first = s_.data() + begin;
  const char* last = s_.data() + pos_;
  if (isFloat) {
    float f = 0;
    auto [p, ec] = std::from_chars(first, last, f);
    if (ec != std::errc{} || p != last)
      fail("number out of range: " + excerpt(s_.substr(begin, pos_ - begin)));
    return engine::Value(f);
  }
  // The sign is part of the converted range, so -2147483648 is accepted while 2147483648 is out of
  // range.
  int i = 0;
  auto [p, ec] = std::from_chars(first, last, i);
  if (ec != std::errc{} || p != last)
    fail("number out of range: " + excerpt(s_.substr(begin, pos_ - begin)));
  return engine::Value(i);
}

// Separates $a/2 and $a/$b, which divide, from $a/Gun and $a/#2, which step to a child.
bool ValueParser::startsNameInArithmetic(char c) {
  return isIdentStart(c) || c == '"' || c == '#';
}

std::string ValueParser::segment() {
  if (peek() == '"') return stringLiteral();
  std::size_t begin = pos_;
  while (!atEnd()) {
    char c = peek();
    if (isSpace(c) || std::strchr("/.:^[](),{}\"", c)) break;
    // In arithmetic Gun-1 is the name Gun followed by a subtraction; elsewhere it is one name.
    if (arith_ > 0 && std::strchr("+-*", c)) break;
    // These four characters are refused only at the start, so Enemy#2 is a whole object name.
    if (pos_ == begin && (c == '#' || c == '@' || c == '&' || c == '$')) break;
    ++pos_;
  }
  if (begin == pos_) fail("expected an object name after '/'");
  return std::string(s_.substr(begin, pos_ - begin));
}

std::string ValueParser::leadingPath() {
  std::string path;
  // Stops before /#N, which steps() reads as a ChildAt step. In arithmetic it also stops at a
  // dividing slash: (/A/2) gives the path /A and leaves /2 for term().
  while (peek() == '/' && peek(1) != '#') {
    if (arith_ > 0 && !startsNameInArithmetic(peek(1))) break;
    ++pos_;
    path += '/';
    path += segment();
  }
  if (path.empty()) fail("a path starts with an object name: /Name");
  return path;
}

// With call set, its member must be empty on entry: a member that is still empty after steps() is
// how a missing operation is noticed.
Chain ValueParser::chain(Command* call) {
  skipSpace();
  Chain ch;
  std::size_t begin = pos_;
  char c = peek();
  if (c == '$') {
    ++pos_;
    ch.start = Chain::Start::Variable;
    ch.name = identifier("a variable name after '$'");
  } else if (c == '/') {
    ch.start = Chain::Start::Path;
    ch.path = leadingPath();
  } else if (isIdentStart(c)) {
    ch.start = Chain::Start::Class;
    ch.name = identifier("a class name");
    if (peek() == '#') {
      ++pos_;
      ch.ordinal = digits("an index after '#'");
    }
    if (peek() == '@') {
      ++pos_;
      if (peek() != '/') fail("expected an object path after '@'");
      ch.path = leadingPath();
    }
  } else if (atEnd()) {
    fail("expected a target before the end of the line");
  } else {
    fail("expected a target (a class name, /Path or $variable), found '" + restForMessage() + "'");
  }
  steps(ch, call);
  // For a call the text ends before the dot of the operation, so Door.open(1) gives Door. Without
  // an operation callAt_ was not set for this chain, hence the test on member.
  std::size_t stop = call && !call->member.empty() ? callAt_ : pos_;
  ch.text = std::string(s_.substr(begin, stop - begin));
  if (call && call->member.empty()) fail("expected CHAIN.operation(ARGUMENTS)");
  return ch;
}

// Adds steps until it meets a character that cannot begin one, which stays unread for the caller.
// No spaces are skipped between steps, so a space ends the chain.
void ValueParser::steps(Chain& ch, Command* call) {
  for (;;) {
    char c = peek();
    ChainStep step;
    if (c == '.') {
      std::size_t dot = pos_++;
      std::string id = identifier("a field name after '.'");
      // The four words are special only with a colon after them, so a field that is itself called
      // int can still be reached as .int.
      if ((id == "int" || id == "bool" || id == "float" || id == "tag") && peek() == ':') {
        ++pos_;
        step.kind = ChainStep::Kind::Parameter;
        step.name = id;
        step.param = identifier("a parameter name after '" + id + ":'");
      } else if (peek() == '(') {
        if (!call)
          fail("unexpected '(' after '." + excerpt(id) + "': operations are run with call");
        // Chains inside the arguments are read without a call, so they cannot overwrite this
        // offset before chain() uses it.
        callAt_ = dot;
        call->member = id;
        call->args = arguments();
        return;
      } else {
        step.kind = ChainStep::Kind::Field;
        step.name = id;
      }
    } else if (c == '[') {
      ++pos_;
      // Makes a slash divide inside the index, as in [$n/2]; after the expression it gets its
      // outer meaning back.
      ++arith_;
      step.kind = ChainStep::Kind::Index;
      step.index = std::make_shared<Expr>(expression());
      --arith_;
      expectChar(']', "to close the index");
    } else if (c == '/') {
      // A dividing slash stays unread, for term() to take as its operator.
      if (arith_ > 0 && !startsNameInArithmetic(peek(1))) return;
      ++pos_;
      if (peek() == '#') {
        ++pos_;
        step.kind = ChainStep::Kind::ChildAt;
        step.at = digits("a child index after '/#'");
      } else {
        step.kind = ChainStep::Kind::Child;
        step.name = segment();
      }
    } else if (c == ':' || c == '^') {
      ++pos_;
      step.kind = c == ':' ? ChainStep::Kind::Component : ChainStep::Kind::ComponentInParent;
      step.name = identifier(std::string("a class name after '") + c + "'");
    } else {
      return;
    }
    ch.steps.push_back(std::move(step));
  }
}

Chain ValueParser::callChain(Command& c) {
  Chain ch = chain(&c);
  return ch;
}

std::vector<Expr> ValueParser::arguments() {
  expectChar('(', "to open the arguments");
  std::vector<Expr> args;
  skipSpace();
  if (peek() == ')') {
    ++pos_;
    return args;
  }
  for (;;) {
    // A comma must be followed by another value, so (1,) fails here at the closing parenthesis.
    args.push_back(value());
    skipSpace();
    if (peek() == ',') {
      ++pos_;
      continue;
    }
    if (peek() == ')') {
      ++pos_;
      return args;
    }
    if (atEnd()) fail("expected ')' to close the arguments before the end of the line");
    fail("expected ',' or ')' in the arguments, found '" + restForMessage() + "'");
  }
}

// Looks for no operator after the value: of 1 + 2 outside parentheses only 1 is read, and the rest
// is left to the caller. A minus must have a digit right after it here, so -$a has to be written
// (-$a).
Expr ValueParser::value() {
  const Nesting nesting(*this);
  skipSpace();
  std::size_t begin = pos_;
  Expr e;
  char c = peek();
  if (atEnd()) fail("expected a value before the end of the line");
  if (c == '"') {
    e.literal = engine::Value(stringLiteral());
  } else if (c == '(') {
    e = paren();
  } else if (c == '[') {
    e = array();
  } else if (c == '{') {
    e = record();
  } else if (c == '&') {
    e = action();
  } else if (c == '$' || c == '/') {
    e.kind = Expr::Kind::Chain;
    e.chain = chain();
  } else if (c == '-' || isDigit(c)) {
    e.literal = numberLiteral();
  } else if (isIdentStart(c)) {
    e = keywordOrChain();
  } else {
    fail("expected a value, found '" + restForMessage() + "'");
  }
  e.text = std::string(s_.substr(begin, pos_ - begin));
  return e;
}

Expr ValueParser::keywordOrChain() {
  std::size_t save = pos_;
  std::string id = identifier("a value");
  Expr e;
  if (!continuesChain(peek())) {
    if (id == "true" || id == "false") {
      e.literal = engine::Value(id == "true");
      return e;
    }
    // A default Expr is a Literal holding a default Value, which serves as null.
    if (id == "null") return e;
  }
  // Goes back to the start of the name, because chain() reads it again together with what follows
  // it.
  pos_ = save;
  e.kind = Expr::Kind::Chain;
  e.chain = chain();
  return e;
}

// Only a comma makes a Vector, which therefore has at least two components. Without one the inner
// expression itself is returned, its text widened to include the parentheses: (1 + 2) stays a
// Binary.
Expr ValueParser::paren() {
  std::size_t begin = pos_;
  expectChar('(', "");
  ++arith_;
  Expr first = expression();
  skipSpace();
  Expr out;
  if (peek() == ',') {
    out.kind = Expr::Kind::Vector;
    out.items.push_back(std::move(first));
    while (peek() == ',') {
      ++pos_;
      out.items.push_back(expression());
      skipSpace();
    }
    if (out.items.size() > 3) fail("a vector has 2 or 3 components");
  } else {
    out = std::move(first);
  }
  expectChar(')', "to close the parenthesis");
  --arith_;
  out.text = std::string(s_.substr(begin, pos_ - begin));
  return out;
}

Expr ValueParser::array() {
  expectChar('[', "");
  Expr e;
  e.kind = Expr::Kind::Array;
  skipSpace();
  if (peek() == ']') {
    ++pos_;
    return e;
  }
  for (;;) {
    e.items.push_back(value());
    skipSpace();
    if (peek() == ',') {
      ++pos_;
      continue;
    }
    if (peek() == ']') {
      ++pos_;
      return e;
    }
    if (atEnd()) fail("expected ']' to close the array before the end of the line");
    fail("expected ',' or ']' in the array, found '" + restForMessage() + "'");
  }
}

Expr ValueParser::record() {
  expectChar('{', "");
  Expr e;
  e.kind = Expr::Kind::Record;
  skipSpace();
  if (peek() == '}') {
    ++pos_;
    return e;
  }
  for (;;) {
    skipSpace();
    std::string key = identifier("a record entry name");
    // A repeated key is refused before its value is read. Keys and items then grow together, so
    // keys[i] names items[i].
    for (const std::string& k : e.keys)
      if (k == key) fail("record entry '" + excerpt(key) + "' given twice");
    expectChar(':', "after the record entry name");
    e.keys.push_back(key);
    e.items.push_back(value());
    skipSpace();
    if (peek() == ',') {
      ++pos_;
      continue;
    }
    if (peek() == '}') {
      ++pos_;
      return e;
    }
    if (atEnd()) fail("expected '}' to close the record before the end of the line");
    fail("expected ',' or '}' in the record, found '" + restForMessage() + "'");
  }
}

Expr ValueParser::action() {
  expectChar('&', "");
  Expr e;
  // Must be tested before chain(), which would read probe as a class name and the counter as a
  // field.
  if (s_.substr(pos_, 6) == "probe.") {
    pos_ += 6;
    e.kind = Expr::Kind::ProbeAction;
    e.name = identifier("a counter name after '&probe.'");
    if (continuesChain(peek())) fail("a probe action is &probe.NAME");
    probes_.insert(e.name);
    return e;
  }
  // The operation is read as an ordinary last field step and then taken off again: &Door.open
  // gives the chain Door and the name open.
  Chain ch = chain();
  if (ch.steps.empty() || ch.steps.back().kind != ChainStep::Kind::Field)
    fail("an action names an operation: &Target.op or &probe.NAME");
  e.kind = Expr::Kind::Action;
  e.name = ch.steps.back().name;
  ch.steps.pop_back();
  // Cuts the name and its dot from the text: Door.open has 9 characters, and taking off 4 and 1
  // leaves Door.
  ch.text.resize(ch.text.size() - e.name.size() - 1);
  e.chain = std::move(ch);
  return e;
}

Expr ValueParser::number() {
  skipSpace();
  char c = peek();
  if (c == '$' || c == '(' || c == '-' || isDigit(c)) return value();
  if (atEnd()) fail("expected a number before the end of the line");
  fail("expected a number, found '" + restForMessage() + "'");
}

Expr ValueParser::expression() {
  skipSpace();
  std::size_t begin = pos_;
  Expr left = term();
  for (;;) {
    skipSpace();
    char c = peek();
    if (c != '+' && c != '-') return left;
    ++pos_;
    // Folding into left groups operators from the left: 10 - 4 - 3 is (10 - 4) - 3 = 3. As begin
    // stays at the first operand, each new text covers all operands so far.
    left = binary(c, std::move(left), term(), begin);
  }
}

// Finishes a product before expression() sees the next sign, so 2 + 3 * 4 becomes 2 + (3 * 4).
// Equal operators group from the left: 8 / 4 / 2 is 1.
Expr ValueParser::term() {
  skipSpace();
  std::size_t begin = pos_;
  Expr left = factor();
  for (;;) {
    skipSpace();
    char c = peek();
    if (c != '*' && c != '/') return left;
    ++pos_;
    left = binary(c, std::move(left), factor(), begin);
  }
}

Expr ValueParser::factor() {
  skipSpace();
  std::size_t begin = pos_;
  char c = peek();
  // A minus right before a digit is left to numberLiteral(), so -2 is a literal while -$a becomes
  // a Negate. In 5 -2 the minus still subtracts, because expression() consumes it before asking
  // for the next operand.
  if (c == '-' && !isDigit(peek(1))) {
    // A run of minus signs recurses through factor() without passing value(), so it has to be
    // counted here to stay within kMaxDepth.
    const Nesting nesting(*this);
    ++pos_;
    Expr e;
    e.kind = Expr::Kind::Negate;
    e.items.push_back(factor());
    e.text = std::string(s_.substr(begin, pos_ - begin));
    return e;
  }
  if (c == '(' || c == '-' || isDigit(c) || c == '$' || c == '/' || c == '"' || isIdentStart(c))
    return value();
  if (atEnd()) fail("expected a number or a variable before the end of the line");
  fail("expected a number or a variable, found '" + restForMessage() + "'");
}

Expr ValueParser::binary(char op, Expr left, Expr right, std::size_t begin) {
  Expr e;
  e.kind = Expr::Kind::Binary;
  e.op = op;
  e.items.push_back(std::move(left));
  e.items.push_back(std::move(right));
  // Both operands have been read by now, so the cursor marks where the text ends.
  e.text = std::string(s_.substr(begin, pos_ - begin));
  return e;
}

CompareOp ValueParser::compareOp() {
  skipSpace();
  std::size_t begin = pos_;
  while (!atEnd() && std::strchr("=!<>~", peek())) ++pos_;
  // The whole run of operator characters has to match, so => is refused rather than read in part,
  // and the order of the list below does not matter.
  std::string_view op = s_.substr(begin, pos_ - begin);
  for (CompareOp o : {CompareOp::Equal, CompareOp::NotEqual, CompareOp::Less, CompareOp::LessEqual,
                      CompareOp::Greater, CompareOp::GreaterEqual, CompareOp::Near})
    if (op == toString(o)) return o;
  // Moves back so that the message quotes the unknown operator itself, and so that atEnd() is true
  // only if nothing was left to read.
  pos_ = begin;
  if (atEnd()) fail("expected a comparison (==, !=, <, <=, >, >=, ~=) before the end of the line");
  fail("expected a comparison (==, !=, <, <=, >, >=, ~=), found '" + restForMessage() + "'");
}

}  // namespace app
