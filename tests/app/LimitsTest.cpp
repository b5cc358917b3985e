// Scripts and content at their limits: values nested deeper than any script needs, files that
// are not files, and literals or garbage too long to quote. Each is refused with its file, line
// and column and a short excerpt, never with a crash, a hang or a screenful of the input.
#include <gtest/gtest.h>
#include <malloc.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/scenario/ScenarioScript.h"
#include "app/scenario/ValueParser.h"
#include "engine/Log.h"
#include "engine/content/ContentLibrary.h"

namespace app {
namespace {

namespace fs = std::filesystem;

/// `n` copies of `c` (a long line or literal).
std::string filled(std::size_t n, char c) {
  std::string s;
  s.resize(n, c);
  return s;
}

/// `open` repeated `n` times, then `middle`, then `close` repeated `n` times.
std::string nested(const std::string& open, const std::string& middle, const std::string& close,
                   int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += open;
  s += middle;
  for (int i = 0; i < n; ++i) s += close;
  return s;
}

struct NestingCase {
  const char* name;
  std::string open;
  std::string middle;
  std::string close;
};

TEST(ScriptLimits, DeepNestingIsASyntaxErrorAtItsLine) {
  const NestingCase cases[] = {
      {"parentheses", "(", "1", ")"}, {"arrays", "[", "1", "]"},    {"records", "{A: ", "1", "}"},
      {"negations", "(-", "1", ")"},  {"indices", "$a[", "0", "]"},
  };
  for (const NestingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // About 4 KB of nesting: far past the limit, far short of what a stack overflow needs when
    // nothing checks.
    const int deep = static_cast<int>(4096 / (c.open.size() + c.close.size()));
    ScenarioScript bad = ScenarioScript::parse(
        "start\nset X.v " + nested(c.open, c.middle, c.close, deep) + "\n", "deep.scenario");
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().rfind("deep.scenario:2:", 0), 0u) << bad.error();
    EXPECT_NE(bad.error().find("nested more than 64 levels"), std::string::npos) << bad.error();
    EXPECT_LT(bad.error().size(), 200u);
    // Nesting as deep as a script could want still parses.
    ScenarioScript fine = ScenarioScript::parse(
        "set X.v " + nested(c.open, c.middle, c.close, 20) + "\n", "fine.scenario");
    EXPECT_TRUE(fine.ok()) << fine.error();
  }
}

TEST(ScriptLimits, LongLiteralsAndGarbageAreQuotedShort) {
  struct Case {
    const char* name;
    std::string line;
    const char* reason;
  };
  const Case cases[] = {
      {"a 100,000-digit number", "frames " + filled(100000, '9'), "number out of range: 999"},
      {"a 100,000-digit float", "frame-step 1." + filled(100000, '1') + "e999",
       "bad number '1.111"},
      {"a 10 MB word", filled(10'000'000, 'x'), "unknown command 'xxx"},
      {"10 MB after a command", "frames 1 " + filled(10'000'000, '@'), "unexpected '@@@"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScenarioScript s = ScenarioScript::parse("start\n" + c.line, "long.scenario");
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().rfind("long.scenario:2:", 0), 0u) << s.error().substr(0, 200);
    EXPECT_NE(s.error().find(c.reason), std::string::npos) << s.error().substr(0, 200);
    EXPECT_LT(s.error().size(), 200u) << s.error().substr(0, 200);
  }
}

TEST(ScriptLimits, AScriptsMemoryStaysNearItsTextsSize) {
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "frames 1\n";
  const std::size_t before = mallinfo2().uordblks;
  ScenarioScript s = ScenarioScript::parse(text, "long.scenario");
  const std::size_t held = mallinfo2().uordblks - before;
  ASSERT_TRUE(s.ok()) << s.error();
  EXPECT_EQ(s.size(), 200000u);
  EXPECT_EQ(s.command(199999).line, 200000);
  // Parsed commands kept whole took about 80 bytes per byte of such a script.
  EXPECT_LT(held, 4 * text.size()) << held << " bytes held for " << text.size() << " of text";
}

TEST(ScriptLimits, OnlyARegularFileIsReadAsAScript) {
  std::string pattern = testing::TempDir() + "limits-XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const std::string fifo = (dir / "pipe.scenario").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    const char* reason;
  };
  // A pipe with no writer and an endless device would each hang a plain read.
  const Case cases[] = {
      {dir.string(), "it is a folder"},
      {fifo, "it is not a regular file"},
      {"/dev/zero", "it is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ScenarioScript s = ScenarioScript::load(c.path);
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.error(), c.path + ": cannot read the scenario file (" + c.reason + ")");
  }
  fs::remove_all(dir);
}

TEST(ContentLimits, NumbersTooLargeAndGarbageNameFileLineAndColumn) {
  engine::Log::get().setQuiet(true);
  struct Case {
    const char* name;
    std::string scene;
    const char* message;
  };
  const Case cases[] = {
      {"1e400", "{\"objects\": [\n  {\"name\": \"A\", \"x\": 1e400}]}",
       "fix/scenes/S.json: line 2, column 22: number out of range: 1e400"},
      {"a 100,000-digit literal", "{\"objects\": [\n   " + filled(100000, '7') + "]}",
       "fix/scenes/S.json: line 2, column 4: number out of range: 7777"},
      {"10 MB of garbage", "{\"objects\": [\n" + filled(10'000'000, 'g') + "]}",
       "fix/scenes/S.json: line 2, column 1: malformed JSON: syntax error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::ContentLibrary lib;
    EXPECT_FALSE(
        lib.load({{"scenes.json", R"({"scenes": ["S"]})"}, {"scenes/S.json", c.scene}}, "fix"));
    ASSERT_EQ(lib.errors().size(), 1u);
    const std::string& e = lib.errors().front();
    EXPECT_EQ(e.rfind(c.message, 0), 0u) << e.substr(0, 300);
    EXPECT_LT(e.size(), 300u) << e.substr(0, 300);
  }
  engine::Log::get().setQuiet(false);
}

}  // namespace
}  // namespace app
