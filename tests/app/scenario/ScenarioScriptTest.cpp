// The scenario-script parser: literals and escapes, vectors, arrays, records, actions,
// arithmetic and its precedence, chains and their steps, comments, every command's form, and
// errors that name the file and line.
#include <gtest/gtest.h>

#include <string>

#include "app/scenario/ScenarioScript.h"

namespace app {
namespace {

using engine::Value;
using Kind = Expr::Kind;

/// Parses one line and returns its only command (failing the test when it does not parse).
Command one(const std::string& line) {
  // The file name is fixed because callers look only at the command. It appears in error text
  // alone, which the expectation below prints beside the offending line.
  ScenarioScript s = ScenarioScript::parse(line, "t.scenario");
  EXPECT_TRUE(s.ok()) << line << ": " << s.error();
  // EXPECT_TRUE records a failure without leaving the function, so a default Command is returned
  // here. That keeps the index below within a list of exactly one command, and lets a caller run
  // on to its own checks.
  if (!s.ok() || s.commands().size() != 1) return {};
  return s.commands()[0];
}

/// The value of `set X.f VALUE`.
Expr valueOf(const std::string& text) {
  // A value has no parse entry of its own in these tests, so it is wrapped in a set command and
  // only the command's value is kept. Columns in any failure message therefore count from the
  // start of the wrapped line.
  return one("set X.f " + text).value;
}

// Pairs the value as a script writes it with the engine value it must become. A
// default-constructed Value stands for null.
struct LiteralCase {
  const char* text;
  Value expected;
};

class Literals : public testing::TestWithParam<LiteralCase> {};

// The kind is compared apart from the printed text, so 65.0 read as an integer fails even if both
// kinds were printed alike.
TEST_P(Literals, ReadAsTheirKindAndValue) {
  Expr e = valueOf(GetParam().text);
  // The literal is looked at only once the expression is known to be one; a vector or a chain
  // stops the test here.
  ASSERT_EQ(e.kind, Kind::Literal) << GetParam().text;
  EXPECT_EQ(e.literal.kind(), GetParam().expected.kind()) << GetParam().text;
  EXPECT_EQ(e.literal.describe(), GetParam().expected.describe()) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    ScenarioScript, Literals,
    testing::Values(LiteralCase{"\"text with spaces\"", Value("text with spaces")},
                    LiteralCase{R"("say \"hi\" \\ bye")", Value(R"(say "hi" \ bye)")},
                    LiteralCase{"\"# not a comment\"", Value("# not a comment")},
                    LiteralCase{"true", Value(true)}, LiteralCase{"false", Value(false)},
                    LiteralCase{"12", Value(12)}, LiteralCase{"-3", Value(-3)},
                    LiteralCase{"1.5", Value(1.5f)}, LiteralCase{"65.0", Value(65.0f)},
                    LiteralCase{"-0.25", Value(-0.25f)}, LiteralCase{"null", Value()},
                    LiteralCase{"2147483647", Value(2147483647)}));

// The opening bracket selects the kind: round for vectors, square for arrays, curly for records.
// The elements sit in items in written order, and each size is asserted before an element is
// indexed.
TEST(ScenarioScript, CompoundValues) {
  // Components may mix whole and fractional numbers. The third one, -3, is still an integer
  // literal, since the vector does not turn its items into floats while parsing.
  Expr v3 = valueOf("(1, 2.5, -3)");
  ASSERT_EQ(v3.kind, Kind::Vector);
  ASSERT_EQ(v3.items.size(), 3u);
  EXPECT_EQ(v3.items[2].literal.asInt(), -3);
  EXPECT_EQ(valueOf("(1, 2)").items.size(), 2u);

  Expr names = valueOf(R"(["Player", "Enemy"])");
  ASSERT_EQ(names.kind, Kind::Array);
  ASSERT_EQ(names.items.size(), 2u);
  EXPECT_EQ(names.items[1].literal.asString(), "Enemy");
  // Empty brackets are a valid array with no items, not an error.
  EXPECT_EQ(valueOf("[]").items.size(), 0u);

  // Elements are full expressions, so each inner bracket picks its own kind: the outer array holds
  // three items, not the five numbers inside them flattened.
  Expr nested = valueOf("[[1, 2], (0, 1), {A: 1}]");
  ASSERT_EQ(nested.items.size(), 3u);
  EXPECT_EQ(nested.items[0].kind, Kind::Array);
  EXPECT_EQ(nested.items[1].kind, Kind::Vector);
  EXPECT_EQ(nested.items[2].kind, Kind::Record);

  // keys and items run in parallel, so items[1] belongs to keys[1], "Owner". Keys are written
  // without quotes, and an unquoted object path as an entry's value becomes a chain instead of a
  // string.
  Expr rec = valueOf("{Damage: 100, Owner: /City/Shooter}");
  ASSERT_EQ(rec.kind, Kind::Record);
  EXPECT_EQ(rec.keys, (std::vector<std::string>{"Damage", "Owner"}));
  ASSERT_EQ(rec.items[1].kind, Kind::Chain);
  EXPECT_EQ(rec.items[1].chain.path, "/City/Shooter");
}

// Both forms start with '&'. The word probe before the dot makes a counter, and its name is also
// collected in the script's probes() set; another target makes an action on an object.
TEST(ScenarioScript, ActionsNameAnOperationOrAProbeCounter) {
  ScenarioScript s = ScenarioScript::parse(
      "subscribe Game.onScore &probe.scored\nset X.f &GameManager@/Root.BtnPause", "t");
  ASSERT_TRUE(s.ok()) << s.error();
  EXPECT_EQ(s.commands()[0].value.kind, Kind::ProbeAction);
  EXPECT_EQ(s.commands()[0].value.name, "scored");
  EXPECT_EQ(s.probes(), (std::set<std::string>{"scored"}));
  // The copy keeps the commands alive for the reference taken on the next line, whether commands()
  // returns a reference or a temporary.
  const std::vector<Command> commands = s.commands();
  const Expr& op = commands[1].value;
  ASSERT_EQ(op.kind, Kind::Action);
  // The last part after the dot is the operation and is taken off the chain.
  // GameManager@/Root.BtnPause thus splits into name BtnPause and a chain with class GameManager,
  // path /Root and no steps; without the split, BtnPause would show up as a field step.
  EXPECT_EQ(op.name, "BtnPause");
  EXPECT_EQ(op.chain.name, "GameManager");
  EXPECT_EQ(op.chain.path, "/Root");
  EXPECT_TRUE(op.chain.steps.empty());
  // The chain's text covers the target alone, without the '&' or the operation.
  EXPECT_EQ(op.chain.text, "GameManager@/Root");
}

TEST(ScenarioScript, ArithmeticKeepsPrecedenceAndTellsDivisionFromPaths) {
  // The tree must be $v0 + (2.5 * (-$n)): the root is the loosest operator, and items holds the
  // left operand first. Minus before a variable makes a Negate node, unlike -3, which is a
  // literal.
  Expr e = valueOf("($v0 + 2.5 * -$n)");
  ASSERT_EQ(e.kind, Kind::Binary);
  EXPECT_EQ(e.op, '+');
  EXPECT_EQ(e.items[0].chain.name, "v0");
  ASSERT_EQ(e.items[1].kind, Kind::Binary);
  EXPECT_EQ(e.items[1].op, '*');
  EXPECT_EQ(e.items[1].items[1].kind, Kind::Negate);

  // Parentheses override precedence: the subtraction becomes the left operand of the division,
  // where $a - 1 / 2 would have '-' at the root.
  Expr grouped = valueOf("(($a - 1) / 2)");
  EXPECT_EQ(grouped.op, '/');
  EXPECT_EQ(grouped.items[0].op, '-');

  // Inside arithmetic a '/' that cannot start an object name divides, with or without spaces.
  for (const char* text : {"($a/2)", "($a / 2)", "($a/$b)", "(/A/B.x / 2)"}) {
    // In $a/$b the character after the slash is '$', and in $a/2 it is a digit, so neither slash
    // starts a child name.
    Expr d = valueOf(text);
    ASSERT_EQ(d.kind, Kind::Binary) << text;
    EXPECT_EQ(d.op, '/') << text;
  }
  // One text uses the slash in both roles: the leading ones build the path /A/B, and the one
  // followed by a space divides.
  EXPECT_EQ(valueOf("(/A/B.x / 2)").items[0].chain.path, "/A/B");
  // A parenthesised single value is that value.
  EXPECT_EQ(valueOf("(5)").literal.asInt(), 5);
}

TEST(ScenarioScript, ChainsWalkFieldsChildrenAndComponents) {
  // A single chain passes through each step kind but Parameter. After the class and its ordinal,
  // the steps are field pnWait, child Title, child number 1, component Text, component Canvas
  // looked up in the parents, field items, index $i and field length.
  Chain c = one("activate GameManager#2.pnWait/Title/#1:Text^Canvas.items[$i].length").chain;
  EXPECT_EQ(c.start, Chain::Start::Class);
  EXPECT_EQ(c.name, "GameManager");
  // The '#2' directly after the class name is an ordinal of the chain's start, while the '#1'
  // after a slash is a ChildAt step of its own.
  EXPECT_EQ(c.ordinal, 2);
  using K = ChainStep::Kind;
  std::vector<K> kinds;
  for (const ChainStep& s : c.steps) kinds.push_back(s.kind);
  EXPECT_EQ(kinds, (std::vector<K>{K::Field, K::Child, K::ChildAt, K::Component,
                                   K::ComponentInParent, K::Field, K::Index, K::Field}));
  EXPECT_EQ(c.steps[2].at, 1);
  // The index is a nested expression, not a number, so a variable can be used between the
  // brackets.
  EXPECT_EQ(c.steps[6].index->chain.name, "i");
  EXPECT_EQ(c.text, "GameManager#2.pnWait/Title/#1:Text^Canvas.items[$i].length");

  // Quotes let an object name contain a space and are dropped from the stored path. When the chain
  // begins with a slash, the names join into the path instead of becoming Child steps.
  Chain quoted = one(R"(show /Canvas/"Main Menu"/Play)").chain;
  EXPECT_EQ(quoted.start, Chain::Start::Path);
  EXPECT_EQ(quoted.path, "/Canvas/Main Menu/Play");

  // After a field named int, the colon introduces a parameter name, not a component, so the whole
  // of .int:Speed is one step with both halves kept.
  Chain params = one("set Animator@/Robot.int:Speed 3").chain;
  EXPECT_EQ(params.path, "/Robot");
  ASSERT_EQ(params.steps.size(), 1u);
  EXPECT_EQ(params.steps[0].kind, K::Parameter);
  EXPECT_EQ(params.steps[0].name, "int");
  EXPECT_EQ(params.steps[0].param, "Speed");

  // The word tag has two readings: with a colon and a name it is a Parameter step, and without
  // them it is an ordinary field, as the last check here shows.
  Chain tagged = one("expect $robot.anim.tag:Attack == true").chain;
  EXPECT_EQ(tagged.start, Chain::Start::Variable);
  EXPECT_EQ(tagged.steps.back().kind, K::Parameter);
  EXPECT_EQ(one("expect /A.tag == \"Player\"").chain.steps.back().kind, K::Field);
}

TEST(ScenarioScript, CommentsBlankLinesAndLineNumbers) {
  // The script has five physical lines but three commands. It mixes a comment line, an empty line,
  // indentation, a trailing comment and a CRLF ending, none of which may leak into a command.
  ScenarioScript s = ScenarioScript::parse(
      "# a scenario\n\n  start   # launch\r\nexpect Item#2.count == 1 # '#2' is an index\n"
      "expect log \"a # b\"\n",
      "t");
  ASSERT_TRUE(s.ok()) << s.error();
  ASSERT_EQ(s.commands().size(), 3u);
  EXPECT_EQ(s.commands()[0].line, 3);
  EXPECT_EQ(s.commands()[0].text, "start");
  // A '#' attached to a name is an ordinal, while the one after a space on the same line starts
  // the comment.
  EXPECT_EQ(s.commands()[1].chain.ordinal, 2);
  EXPECT_EQ(s.commands()[2].word, "a # b");
}

struct FormCase {
  const char* line;
  CommandKind kind;
};

class CommandForms : public testing::TestWithParam<FormCase> {};

// Only the kind is checked here, and a line that fails to parse is reported by one(). What each
// command stores is covered by CommandsKeepTheirParts.
TEST_P(CommandForms, Parse) {
  EXPECT_EQ(one(GetParam().line).kind, GetParam().kind) << GetParam().line;
}

// Several rows differ by one detail that decides the kind: absent without quotes tests for a
// missing setting, while "absent" in quotes is a value to compare. Opposite words can also share a
// kind, as key down and key up do, or virtual hold and virtual release. The clock, ads, iap,
// platform, development-build and random-seed lines all become Service. The long call row checks
// that commas inside a string, vector or record do not end an argument.
INSTANTIATE_TEST_SUITE_P(
    ScenarioScript, CommandForms,
    testing::Values(
        FormCase{"settings clear", CommandKind::SettingsClear},
        FormCase{"setting kov_Cashmoor 500", CommandKind::Setting},
        FormCase{"expect setting kov_Cashmoor 650", CommandKind::ExpectSetting},
        FormCase{"expect setting kov_Cashmoor absent", CommandKind::ExpectSettingAbsent},
        FormCase{"expect setting kov_Cashmoor \"absent\"", CommandKind::ExpectSetting},
        FormCase{"start", CommandKind::Start}, FormCase{"load GamePlayRobots", CommandKind::Load},
        FormCase{"load-index 2", CommandKind::LoadIndex},
        FormCase{"await scene MainMenu within 5", CommandKind::AwaitScene},
        FormCase{"frames 3", CommandKind::Frames}, FormCase{"seconds 1.5", CommandKind::Seconds},
        FormCase{"frame-step 0.02", CommandKind::FrameStep},
        FormCase{"call GunSelection.SelectMode(1)", CommandKind::Call},
        FormCase{"call Dialog.SetPopUpDetails(\"a, b\", 2, (1, 2), [1], {A: 1}, &probe.ok, null)",
                 CommandKind::Call},
        FormCase{"expect call DailyRewards.Claim() == true", CommandKind::ExpectCall},
        FormCase{"set Preferences.Level 1", CommandKind::Set},
        FormCase{"set GameManager.levels[2] 5", CommandKind::Set},
        FormCase{"activate /Canvas/Panel", CommandKind::Activate},
        FormCase{"deactivate GameManager.pnWait", CommandKind::Deactivate},
        FormCase{"show /Canvas/Panel/Close", CommandKind::Show},
        FormCase{"clone /Templates/Enemy as Enemy2", CommandKind::Clone},
        FormCase{"destroy /Enemy2", CommandKind::Destroy},
        FormCase{"subscribe Store.onPurchase &probe.bought", CommandKind::Subscribe},
        FormCase{"expect ScoreManager.scoretext.text == \"650\"", CommandKind::Expect},
        FormCase{"expect /Robot.rotation ~= (0, 90, 0)", CommandKind::Expect},
        FormCase{"expect active /Canvas/Panel", CommandKind::ExpectActive},
        FormCase{"expect inactive /Canvas/Panel", CommandKind::ExpectInactive},
        FormCase{"expect count Enemy >= 3", CommandKind::ExpectCount},
        FormCase{"let v0 = /Robot.position.x", CommandKind::Let},
        FormCase{"let n = count Enemy", CommandKind::LetCount},
        FormCase{"log mark", CommandKind::LogMark},
        FormCase{"expect log \"saved\"", CommandKind::ExpectLog},
        FormCase{"expect no-log \"error\"", CommandKind::ExpectNoLog},
        FormCase{"expect log-count \"shot\" == 2", CommandKind::ExpectLogCount},
        FormCase{"expect scene MainMenu", CommandKind::ExpectScene},
        FormCase{"expect time-scale ~= 0", CommandKind::ExpectTimeScale},
        FormCase{"key down Space", CommandKind::Key}, FormCase{"key up 97", CommandKind::Key},
        FormCase{"virtual Jump", CommandKind::VirtualTap},
        FormCase{"virtual hold Fire1", CommandKind::VirtualHold},
        FormCase{"virtual release Fire1", CommandKind::VirtualHold},
        FormCase{"touch down Fire1", CommandKind::Touch},
        FormCase{"touch up W", CommandKind::Touch}, FormCase{"pointer down", CommandKind::Pointer},
        FormCase{"click /Canvas/Play", CommandKind::Click},
        FormCase{"trigger enter /City/Zone \"Player\"", CommandKind::Trigger},
        FormCase{"trigger exit /City/Zone /City/Car", CommandKind::Trigger},
        FormCase{"collision begin /City/Car Enemy", CommandKind::Collision},
        FormCase{"app pause", CommandKind::AppPause},
        FormCase{"app resume", CommandKind::AppResume}, FormCase{"app quit", CommandKind::AppQuit},
        FormCase{"background-load step 0.25", CommandKind::BackgroundLoad},
        FormCase{"clock set \"2026-12-24T09:00:00\"", CommandKind::Service},
        FormCase{"clock advance 86400", CommandKind::Service},
        FormCase{"ads interstitial not-ready", CommandKind::Service},
        FormCase{"ads reward", CommandKind::Service},
        FormCase{"iap catalogue cash_500 \"cash 1000\" vip", CommandKind::Service},
        FormCase{"platform android", CommandKind::Service},
        FormCase{"development-build true", CommandKind::Service},
        FormCase{"random-seed 7", CommandKind::Service}));

TEST(ScenarioScript, CommandsKeepTheirParts) {
  // The operation name is split from the chain, so Shop stays the target and Price becomes the
  // member. The comparison and its right-hand side are stored separately, and that side may itself
  // be arithmetic.
  Command call = one("expect call Shop.Price(\"cash\", 2) >= ($base * 2)");
  EXPECT_EQ(call.chain.text, "Shop");
  EXPECT_EQ(call.member, "Price");
  ASSERT_EQ(call.args.size(), 2u);
  EXPECT_EQ(call.op, CompareOp::GreaterEqual);
  EXPECT_EQ(call.value.kind, Kind::Binary);

  Command key = one("key down LeftShift");
  EXPECT_TRUE(key.on);
  EXPECT_EQ(key.key, engine::Key::LeftShift);
  // Flight keys are held under their canonical name however they are written.
  EXPECT_EQ(one("touch down 119").word, "W");
  EXPECT_EQ(one("touch down Fire1").word, "Fire1");

  // Quoted text after the zone is only a word, so no object chain is stored.
  Command tag = one("trigger enter /Zone \"Enemy\"");
  EXPECT_EQ(tag.word, "Enemy");
  EXPECT_FALSE(tag.other.has_value());
  // A bare name could be either a word or an object, so both are filled in, and the choice is left
  // to whoever runs the command. The verbs end and exit clear the on flag.
  Command bare = one("collision end /Car Player");
  EXPECT_EQ(bare.word, "Player");
  ASSERT_TRUE(bare.other.has_value());
  EXPECT_FALSE(bare.on);
  // The '#1' makes the text more than a plain name, so only the chain is kept and the word stays
  // empty.
  Command chained = one("trigger exit /Zone Car#1");
  EXPECT_TRUE(chained.word.empty());
  EXPECT_EQ(chained.other->ordinal, 1);

  // The subcommand catalogue counts as the first argument, so two products give three arguments
  // and "b c" is at index 2.
  Command ads = one("iap catalogue a \"b c\"");
  ASSERT_EQ(ads.args.size(), 3u);
  EXPECT_EQ(ads.args[2].literal.asString(), "b c");
  EXPECT_EQ(one("development-build false").args[0].literal.asBool(), false);
  EXPECT_EQ(one("clone /A as \"Enemy 2\"").word, "Enemy 2");
}

// The message is the complete expected error, including the position prefix.
struct ErrorCase {
  const char* text;
  const char* message;
};

class ParseErrors : public testing::TestWithParam<ErrorCase> {};

// The whole message is compared, so changing any wording or column in the parser means updating
// the table below.
TEST_P(ParseErrors, NameFileLineAndReason) {
  ScenarioScript s = ScenarioScript::parse(GetParam().text, "dir/x.scenario");
  ASSERT_FALSE(s.ok()) << GetParam().text;
  EXPECT_EQ(s.error(), GetParam().message);
  EXPECT_TRUE(s.commands().empty());
}

// Positions are file:line:column, counted from 1. In "frames 12ab" the number begins at column 8.
// Too many vector components are reported at the closing parenthesis, column 20, and a repeated
// record key at its second use, column 16. When a line ends too early the column is one past its
// last character, so the eight letters of platform give 9.
INSTANTIATE_TEST_SUITE_P(
    ScenarioScript, ParseErrors,
    testing::Values(
        ErrorCase{"start\n\nfrobnicate now", "dir/x.scenario:3:1: unknown command 'frobnicate'"},
        ErrorCase{"setting k \"open", "dir/x.scenario:1:11: unterminated string"},
        ErrorCase{"setting k \"a\\nb\"",
                  "dir/x.scenario:1:11: unknown escape '\\n' (strings take \\\" and \\\\)"},
        ErrorCase{"frames 12ab", "dir/x.scenario:1:8: bad number '12ab'"},
        ErrorCase{"frames 99999999999", "dir/x.scenario:1:8: number out of range: 99999999999"},
        ErrorCase{"frames many", "dir/x.scenario:1:8: expected a number, found 'many'"},
        ErrorCase{"set X.p (1, 2, 3, 4)", "dir/x.scenario:1:20: a vector has 2 or 3 components"},
        ErrorCase{
            "expect X.a 3",
            "dir/x.scenario:1:12: expected a comparison (==, !=, <, <=, >, >=, ~=), found '3'"},
        ErrorCase{"expect X.a == 3 4",
                  "dir/x.scenario:1:17: unexpected '4' at the end of the line"},
        ErrorCase{"set X 3", "dir/x.scenario:1:5: set writes a field: set CHAIN.field VALUE"},
        ErrorCase{"call X.Go", "dir/x.scenario:1:6: expected CHAIN.operation(ARGUMENTS)"},
        ErrorCase{"call X.Go(1 2)",
                  "dir/x.scenario:1:13: expected ',' or ')' in the arguments, found '2)'"},
        ErrorCase{"expect X.Go() == 1",
                  "dir/x.scenario:1:8: unexpected '(' after '.Go': operations are run with call"},
        ErrorCase{"key down Hyper", "dir/x.scenario:1:10: unknown key 'Hyper'"},
        ErrorCase{"clock set \"2026-13-01T00:00:00\"",
                  "dir/x.scenario:1:11: bad time \"2026-13-01T00:00:00\": clock set "
                  "\"YYYY-MM-DDTHH:MM:SS\" or clock advance S"},
        ErrorCase{"ads dance",
                  "dir/x.scenario:1:5: unexpected 'dance': ads interstitial ready|not-ready, ads "
                  "rewarded available|unavailable, ads reward, ads close"},
        ErrorCase{"platform", "dir/x.scenario:1:9: incomplete command: platform android|desktop"},
        ErrorCase{"expect log saved", "dir/x.scenario:1:12: expect log takes a quoted text"},
        ErrorCase{"set X.r {A: 1, A: 2}", "dir/x.scenario:1:16: record entry 'A' given twice"},
        ErrorCase{"set X.f &Game",
                  "dir/x.scenario:1:10: an action names an operation: &Target.op or &probe.NAME"},
        ErrorCase{"activate /", "dir/x.scenario:1:10: expected an object name after '/'"},
        ErrorCase{"expect count Enemy.x > 1", "dir/x.scenario:1:14: count takes a class name"},
        ErrorCase{"let = 3", "dir/x.scenario:1:5: expected a variable name, found '= 3'"}));

TEST(ScenarioScript, UnreadableFileNamesIt) {
  ScenarioScript s = ScenarioScript::load("/nonexistent/dir/x.scenario");
  EXPECT_FALSE(s.ok());
  // rfind with position 0 matches only at the very start, so this is a prefix test and leaves room
  // for further detail after the message. No line or column follows the file name, because no text
  // was read.
  EXPECT_EQ(s.error().rfind("/nonexistent/dir/x.scenario: cannot read the scenario file", 0), 0u)
      << s.error();
}

}  // namespace
}  // namespace app
