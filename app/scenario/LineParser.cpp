/*
 * Turns one line of a scenario script into a Command without evaluating anything. command() reads
 * the verb and then the operands in written order, handing the larger forms to expectCommand,
 * letCommand, tagOrChain and serviceCommand. All of them advance the shared position pos_; where a
 * word may be either a keyword or the start of a chain or value, they save pos_, read the word and
 * rewind if it was no keyword. The code after a fail() call counts on fail() not returning.
 */
#include "app/scenario/LineParser.h"

#include <utility>

namespace app {

namespace {

/// "YYYY-MM-DDTHH:MM:SS" with plausible field ranges.
bool isClockTime(std::string_view s) {
  // The length is settled first, so the fixed positions used below all exist.
  if (s.size() != 19) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Gives the character wanted at each position, where '0' stands for any digit: position 4
    // wants '-', position 10 'T', position 13 ':' and position 0 a digit.
    char want = i == 4 || i == 7 ? '-' : i == 10 ? 'T' : i == 13 || i == 16 ? ':' : '0';
    if (want == '0' ? !(s[i] >= '0' && s[i] <= '9') : s[i] != want) return false;
  }
  // Reads `len` digits from `at`; the loop above has already proved them digits. For
  // "2024-05-17T08:30:00", num(5, 2) goes 0, then 5, giving month 5.
  auto num = [&](std::size_t at, std::size_t len) {
    int v = 0;
    for (std::size_t i = at; i < at + len; ++i) v = v * 10 + (s[i] - '0');
    return v;
  };
  int month = num(5, 2), day = num(8, 2);
  // Each field is tested by itself, so the day is held to 1..31 in every month. Hour 24 and second
  // 60 are refused.
  return month >= 1 && month <= 12 && day >= 1 && day <= 31 && num(11, 2) < 24 && num(14, 2) < 60 &&
         num(17, 2) < 60;
}

}  // namespace

// Each branch sets the kind and reads exactly its own operands, because the one end() after the
// branches closes the line for every verb. A new verb needs its branch ahead of the final else,
// which reports the word as unknown.
Command LineParser::command() {
  Command c;
  std::string verb = word();
  if (verb == "settings") {
    requireWord({"clear"}, "settings clear");
    c.kind = CommandKind::SettingsClear;
  } else if (verb == "setting") {
    c.kind = CommandKind::Setting;
    c.word = name("a setting key");
    c.value = value();
  } else if (verb == "expect") {
    expectCommand(c);
  } else if (verb == "start") {
    c.kind = CommandKind::Start;
  } else if (verb == "load") {
    c.kind = CommandKind::Load;
    c.word = name("a scene name");
  } else if (verb == "load-index") {
    c.kind = CommandKind::LoadIndex;
    c.value = number();
  } else if (verb == "await") {
    c.kind = CommandKind::AwaitScene;
    requireWord({"scene"}, "await scene SCENE within S");
    c.word = name("a scene name");
    requireWord({"within"}, "await scene SCENE within S");
    c.value = number();
  } else if (verb == "frames" || verb == "seconds" || verb == "frame-step") {
    c.kind = verb == "frames"    ? CommandKind::Frames
             : verb == "seconds" ? CommandKind::Seconds
                                 : CommandKind::FrameStep;
    c.value = number();
  } else if (verb == "call") {
    c.kind = CommandKind::Call;
    c.chain = callChain(c);
  } else if (verb == "set") {
    c.kind = CommandKind::Set;
    c.chain = chain();
    // The empty test guards back(). The three kinds accepted are those ChainEval::write can handle
    // as a last step; whether an index really follows a field is left for write to decide.
    if (c.chain.steps.empty() || (c.chain.steps.back().kind != ChainStep::Kind::Field &&
                                  c.chain.steps.back().kind != ChainStep::Kind::Index &&
                                  c.chain.steps.back().kind != ChainStep::Kind::Parameter))
      fail("set writes a field: set CHAIN.field VALUE");
    c.value = value();
  } else if (verb == "activate" || verb == "deactivate" || verb == "show" || verb == "destroy" ||
             verb == "click") {
    c.kind = verb == "activate"     ? CommandKind::Activate
             : verb == "deactivate" ? CommandKind::Deactivate
             : verb == "show"       ? CommandKind::Show
             : verb == "destroy"    ? CommandKind::Destroy
                                    : CommandKind::Click;
    c.chain = chain();
  } else if (verb == "clone") {
    c.kind = CommandKind::Clone;
    c.chain = chain();
    requireWord({"as"}, "clone CHAIN as NAME");
    c.word = name("a name for the clone");
  } else if (verb == "subscribe") {
    c.kind = CommandKind::Subscribe;
    c.chain = chain();
    // The event name is parsed as an ordinary last field step, so the steps before it lead to the
    // object that has the event.
    if (c.chain.steps.empty() || c.chain.steps.back().kind != ChainStep::Kind::Field)
      fail("subscribe names an event: subscribe CHAIN.EVENT ACTION");
    c.value = value();
  } else if (verb == "let") {
    letCommand(c);
  } else if (verb == "log") {
    requireWord({"mark"}, "log mark");
    c.kind = CommandKind::LogMark;
  } else if (verb == "key") {
    c.kind = CommandKind::Key;
    // requireWord returns the word it matched, so one comparison turns the pair into a flag; the
    // same idiom serves touch, pointer, trigger and collision.
    c.on = requireWord({"down", "up"}, "key down|up KEY") == "down";
    std::string k = name("a key");
    auto key = engine::keyFromName(k);
    if (!key) fail("unknown key '" + excerpt(k) + "'");
    c.key = *key;
  } else if (verb == "virtual") {
    std::string w = name("a virtual button name");
    // `hold` and `release` count as keywords only if something follows. `virtual hold Fire` holds
    // the button Fire, while `virtual hold` alone taps a button named hold.
    if ((w == "hold" || w == "release") && !restEmpty()) {
      c.kind = CommandKind::VirtualHold;
      c.on = w == "hold";
      c.word = name("a virtual button name");
    } else {
      c.kind = CommandKind::VirtualTap;
      c.word = w;
    }
  } else if (verb == "touch") {
    c.kind = CommandKind::Touch;
    c.on = requireWord({"down", "up"}, "touch down|up NAME") == "down";
    c.word = name("a touch button or key");
    // Flight keys are held under their canonical key name, whichever way the script names them.
    if (auto key = engine::keyFromName(c.word)) c.word = engine::keyName(*key);
  } else if (verb == "pointer") {
    c.kind = CommandKind::Pointer;
    c.on = requireWord({"down", "up"}, "pointer down|up") == "down";
  } else if (verb == "trigger" || verb == "collision") {
    bool trigger = verb == "trigger";
    c.kind = trigger ? CommandKind::Trigger : CommandKind::Collision;
    // `enter` and `begin` both set the flag and `exit` and `end` clear it, so the two commands
    // share the rest of the branch.
    c.on = trigger
               ? requireWord({"enter", "exit"}, "trigger enter|exit CHAIN TAG-OR-CHAIN") == "enter"
               : requireWord({"begin", "end"}, "collision begin|end CHAIN TAG-OR-CHAIN") == "begin";
    c.chain = chain();
    tagOrChain(c);
  } else if (verb == "app") {
    std::string w = requireWord({"pause", "resume", "quit"}, "app pause|resume|quit");
    c.kind = w == "pause"    ? CommandKind::AppPause
             : w == "resume" ? CommandKind::AppResume
                             : CommandKind::AppQuit;
  } else if (verb == "background-load") {
    c.kind = CommandKind::BackgroundLoad;
    c.word = requireWord({"normal", "instant", "step"}, "background-load normal|instant|step F");
    // Only `step` is followed by a number; for the other modes the command's value stays at its
    // default.
    if (c.word == "step") c.value = number();
  } else if (verb == "ads" || verb == "iap" || verb == "clock" || verb == "platform" ||
             verb == "development-build" || verb == "random-seed") {
    serviceCommand(c, verb);
  } else {
    fail("unknown command '" + excerpt(verb) + "'");
  }
  end();
  return c;
}

// Reads the first word as a keyword and, if it is none, rewinds and parses the line as a general
// chain comparison. The keywords therefore win over a chain that begins with the same word.
void LineParser::expectCommand(Command& c) {
  skipSpace();
  std::size_t save = pos_;
  std::string w = word();
  if (w == "setting") {
    c.word = name("a setting key");
    skipSpace();
    // The word is read ahead to see whether it is `absent`; anything else is rewound and parsed as
    // the expected value.
    std::size_t at = pos_;
    if (word() == "absent") {
      c.kind = CommandKind::ExpectSettingAbsent;
      return;
    }
    pos_ = at;
    c.kind = CommandKind::ExpectSetting;
    c.value = value();
  } else if (w == "call") {
    c.kind = CommandKind::ExpectCall;
    c.chain = callChain(c);
    c.op = compareOp();
    c.value = value();
  } else if (w == "active" || w == "inactive") {
    c.kind = w == "active" ? CommandKind::ExpectActive : CommandKind::ExpectInactive;
    c.chain = chain();
  } else if (w == "count") {
    c.kind = CommandKind::ExpectCount;
    c.chain = className();
    c.op = compareOp();
    c.value = number();
  } else if (w == "log" || w == "no-log" || w == "log-count") {
    c.kind = w == "log"      ? CommandKind::ExpectLog
             : w == "no-log" ? CommandKind::ExpectNoLog
                             : CommandKind::ExpectLogCount;
    skipSpace();
    // The quote is checked before parsing so that the message can name the form used, such as
    // `log` or `no-log`.
    if (peek() != '"') fail("expect " + excerpt(w) + " takes a quoted text");
    c.word = stringLiteral();
    if (c.kind == CommandKind::ExpectLogCount) {
      c.op = compareOp();
      c.value = number();
    }
  } else if (w == "scene") {
    c.kind = CommandKind::ExpectScene;
    c.word = name("a scene name");
  } else if (w == "time-scale") {
    c.kind = CommandKind::ExpectTimeScale;
    c.op = compareOp();
    c.value = number();
  } else {
    // Back to before the first word, which now has to be read as the beginning of the chain. The
    // empty case is caught first to give the usage instead of an error from the chain parser.
    pos_ = save;
    if (w.empty()) fail("incomplete command: expect CHAIN OP VALUE");
    c.kind = CommandKind::Expect;
    c.chain = chain();
    c.op = compareOp();
    c.value = value();
  }
}

// Wraps a bare class name in a chain without steps, so the count commands can carry it in the same
// member as other commands. A character that would continue the chain right after the name is
// refused, since only whole classes are counted.
Chain LineParser::className() {
  skipSpace();
  Chain ch;
  ch.start = Chain::Start::Class;
  ch.name = identifier("a class name");
  if (continuesChain(peek())) fail("count takes a class name");
  ch.text = ch.name;
  return ch;
}

void LineParser::letCommand(Command& c) {
  skipSpace();
  c.word = identifier("a variable name");
  expectChar('=', "after the variable name");
  skipSpace();
  // `count` directly after the equals sign selects the counting form, as in `let n = count Enemy`.
  // Any other word is rewound and belongs to the value.
  std::size_t save = pos_;
  if (word() == "count") {
    c.kind = CommandKind::LetCount;
    c.chain = className();
    return;
  }
  pos_ = save;
  c.kind = CommandKind::Let;
  c.value = value();
}

// The second operand of trigger and collision is either a tag or an object. Quoted text is only a
// tag and sets `word`; a start of '/' or '$' is only a chain and sets `other`.
void LineParser::tagOrChain(Command& c) {
  skipSpace();
  char ch = peek();
  if (ch == '"') {
    c.word = stringLiteral();
    return;
  }
  if (ch == '/' || ch == '$') {
    c.other = chain();
    return;
  }
  std::size_t save = pos_;
  std::string id = identifier("a tag or an object");
  // An identifier with a chain continuation cannot be a tag, so it is parsed again from its first
  // character as a chain.
  if (continuesChain(peek())) {
    pos_ = save;
    c.other = chain();
    return;
  }
  // A bare identifier is ambiguous at this point, so both readings are stored: the tag in `word`
  // and a class chain in `other`. Whoever runs the command has to choose between them.
  c.word = id;
  Chain bare;
  bare.start = Chain::Start::Class;
  bare.name = id;
  bare.text = id;
  c.other = std::move(bare);
}

Expr LineParser::stringExpr(std::string s) {
  Expr e;
  // The literal is built before the string is moved into `text`; the other order would leave the
  // literal with a moved-from string.
  e.literal = engine::Value(s);
  e.text = std::move(s);
  return e;
}

// The service verbs share one command kind: `word` holds the verb and `args` the operands in
// written order. `ads rewarded available` gives the args `rewarded` and `available`, while `ads
// close` gives just one, so a reader must look at the first before expecting a second.
void LineParser::serviceCommand(Command& c, const std::string& verb) {
  c.kind = CommandKind::Service;
  c.word = verb;
  auto add = [&](std::string s) { c.args.push_back(stringExpr(std::move(s))); };
  if (verb == "ads") {
    const char* usage =
        "ads interstitial ready|not-ready, ads rewarded available|unavailable, ads reward, "
        "ads close";
    std::string w = requireWord({"interstitial", "rewarded", "reward", "close"}, usage);
    add(w);
    if (w == "interstitial") add(requireWord({"ready", "not-ready"}, usage));
    if (w == "rewarded") add(requireWord({"available", "unavailable"}, usage));
  } else if (verb == "iap") {
    const char* usage = "iap catalogue SKU..., iap complete SKU, iap fail SKU";
    std::string w = requireWord({"catalogue", "complete", "fail"}, usage);
    add(w);
    // One product id is read for all three forms, so a catalogue cannot be empty; only the
    // catalogue goes on reading ids to the end of the line.
    add(name("a product id"));
    if (w == "catalogue")
      while (!restEmpty()) add(name("a product id"));
  } else if (verb == "clock") {
    const char* usage = "clock set \"YYYY-MM-DDTHH:MM:SS\" or clock advance S";
    std::string w = requireWord({"set", "advance"}, usage);
    add(w);
    if (w == "set") {
      skipSpace();
      if (peek() != '"') fail(std::string("expected a quoted time: ") + usage);
      std::string t = stringLiteral();
      // The time is checked during parsing, so a malformed one fails before the command can run.
      if (!isClockTime(t)) fail("bad time \"" + excerpt(t) + "\": " + usage);
      add(t);
    } else {
      c.args.push_back(number());
    }
  } else if (verb == "platform") {
    add(requireWord({"android", "desktop"}, "platform android|desktop"));
  } else if (verb == "development-build") {
    Expr e;
    // Stored as a real bool and not as the word, unlike the other fixed choices, which are kept as
    // strings.
    e.literal =
        engine::Value(requireWord({"true", "false"}, "development-build true|false") == "true");
    e.text = e.literal.asBool() ? "true" : "false";
    c.args.push_back(std::move(e));
  } else {
    // command() passes six verbs here and five are handled above, so this is `random-seed` with
    // its number.
    c.args.push_back(number());
  }
}

}  // namespace app
