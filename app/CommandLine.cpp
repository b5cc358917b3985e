/*
 * Turns an argument list into a CommandLine, or into one whose error text says why the list was
 * refused. parse() first runs a loop that stores what each flag gives, then checks the
 * combinations once all flags are known, so those checks do not depend on the order of the flags.
 * Each stage runs only while ok() holds, which makes the first error found the one reported. The
 * number helpers accept a text only when all of it is a number, and checkReplay() comes last with
 * the rules for recordings.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

namespace app {

namespace {

// from_chars takes no leading space or plus sign and stops at the first character it cannot use,
// so the end pointer must reach the end of the text: "2.5" passes, "2.5s" and "" fail. It also
// reads "inf" and "nan", which is why isfinite is asked.
bool parseSeconds(std::string_view text, double& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && p == text.data() + text.size() && std::isfinite(out) && out >= 0;
}

// The unsigned type makes from_chars refuse "-1", and a number above 2^64 - 1 comes back as an
// error code instead of wrapping. 0 passes here; --until-frame turns it down on its own.
bool parseFrames(std::string_view text, std::uint64_t& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && p == text.data() + text.size();
}

/// The rules of --record, --replay and --until-frame.
void checkReplay(CommandLine& cl) {
  const bool scripted = !cl.scenario.empty() || cl.demo || !cl.preludes.empty();
  // The rules form one else-if chain, so a single message is set even when several are broken:
  // --record with --until-frame gets the --record message, though --until-frame may lack its
  // --replay as well. --record still goes with --seconds or --frames.
  if (!cl.record.empty() && (scripted || !cl.screenshot.empty() || cl.untilFrame))
    cl.error =
        "--record records a game as it is played: not with --scenario, --scenario-prelude, "
        "--demo, --screenshot or --until-frame";
  else if (!cl.replay.empty() && (scripted || cl.seconds))
    cl.error =
        "--replay plays a recording: not with --scenario, --scenario-prelude, --demo or "
        "--seconds";
  else if (cl.untilFrame && (cl.replay.empty() || cl.headless || !cl.screenshot.empty()))
    cl.error =
        "--until-frame opens the window on a replay: it needs --replay, and not --headless "
        "or --screenshot";
  else if (!cl.replay.empty() && cl.untilFrame && cl.frames)
    cl.error = "give --until-frame or --frames, not both";
}

}  // namespace

CommandLine CommandLine::parse(int argc, const char* const* argv, std::string defaultContent) {
  CommandLine cl;
  cl.content = std::move(defaultContent);
  // Kept apart from cl.content until the loop is over, so a folder given to --check-content wins
  // over --content whichever comes first.
  std::optional<std::string> checkDir;
  // A repeated flag overwrites its earlier value, except --scenario-prelude, which adds to a list.
  for (int i = 1; i < argc && cl.ok(); ++i) {
    std::string_view arg = argv[i];
    std::string_view flag = arg;
    std::optional<std::string_view> inlineValue;
    // Only the first '=' splits, so "--log=a=b" gives the flag "--log" and the value "a=b".
    // Arguments with a single dash are left whole.
    if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      flag = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    // Holds i by reference: taking the next argument moves the loop past it, so the value is not
    // read again as a flag. Whatever follows is taken, even with a leading dash, so "--seconds -5"
    // gets the message about the range. An empty result means that cl.error is set.
    auto value = [&]() -> std::optional<std::string_view> {
      if (inlineValue) return inlineValue;
      if (i + 1 < argc) return std::string_view(argv[++i]);
      cl.error = std::string(flag) + " needs a value";
      return std::nullopt;
    };
    // Tested before the switches themselves, so "--demo=no" is refused instead of turning the demo
    // on.
    if ((flag == "--headless" || flag == "--demo" || flag == "--help" || flag == "-h") &&
        inlineValue) {
      cl.error = std::string(flag) + " takes no value";
    } else if (flag == "--headless") {
      cl.headless = true;
    } else if (flag == "--demo") {
      cl.demo = true;
    } else if (flag == "--help" || flag == "-h") {
      cl.help = true;
    } else if (flag == "--check-content") {
      // The folder is optional: taken when given after `=` or as a next argument that is no flag.
      cl.checkContent = true;
      if (inlineValue && inlineValue->empty()) {
        cl.error = "--check-content needs a non-empty folder after '='";
      } else if (inlineValue) {
        checkDir = std::string(*inlineValue);
      } else if (i + 1 < argc && argv[i + 1][0] != '-' && argv[i + 1][0] != '\0') {
        // With "--check-content --log x" this is not reached: the folder stays unset and --log is
        // read as a flag next. An empty argument is not taken either and ends as an unknown
        // argument.
        checkDir = std::string(argv[++i]);
      }
    } else if (flag == "--scenario" || flag == "--settings" || flag == "--log" ||
               flag == "--content" || flag == "--screenshot" || flag == "--scenario-prelude" ||
               flag == "--record" || flag == "--replay") {
      auto v = value();
      // value() has already set the error, so leaving the loop is enough; the checks after it see
      // ok() false.
      if (!v) break;
      if (v->empty()) {
        cl.error = std::string(flag) + " needs a non-empty value";
      } else if (flag == "--scenario") {
        cl.scenario = std::string(*v);
      } else if (flag == "--settings") {
        cl.settings = std::string(*v);
      } else if (flag == "--log") {
        cl.log = std::string(*v);
      } else if (flag == "--screenshot") {
        cl.screenshot = std::string(*v);
      } else if (flag == "--scenario-prelude") {
        cl.preludes.emplace_back(*v);
      } else if (flag == "--record") {
        cl.record = std::string(*v);
      } else if (flag == "--replay") {
        cl.replay = std::string(*v);
      } else {
        // Only --content is left here. A flag added to the list above needs its own branch, or its
        // value would land in cl.content.
        cl.content = std::string(*v);
      }
    } else if (flag == "--seconds") {
      auto v = value();
      if (!v) break;
      double s = 0;
      if (!parseSeconds(*v, s))
        cl.error =
            "--seconds takes a number of seconds of 0 or more, not '" + std::string(*v) + "'";
      else
        cl.seconds = s;
    } else if (flag == "--until-frame") {
      auto v = value();
      if (!v) break;
      std::uint64_t n = 0;
      if (!parseFrames(*v, n) || n == 0)
        cl.error = "--until-frame takes a frame number of 1 or more, not '" + std::string(*v) + "'";
      else
        cl.untilFrame = n;
    } else if (flag == "--frames") {
      auto v = value();
      if (!v) break;
      std::uint64_t n = 0;
      if (!parseFrames(*v, n))
        cl.error = "--frames takes a whole number of frames, not '" + std::string(*v) + "'";
      else
        cl.frames = n;
    } else {
      cl.error = "unknown argument '" + std::string(arg) + "'";
    }
  }
  if (cl.ok() && cl.checkContent) {
    if (cl.headless || cl.demo || !cl.scenario.empty() || !cl.preludes.empty() ||
        !cl.screenshot.empty() || cl.seconds || cl.frames)
      cl.error = "--check-content runs on its own: only --content, --log and --settings go with it";
    else if (checkDir)
      cl.content = *checkDir;
  }
  // The optionals are tested for being set, not for their value, so --seconds 0 with --frames 5 is
  // refused too.
  if (cl.ok() && cl.seconds && cl.frames) cl.error = "give --seconds or --frames, not both";
  if (cl.ok() && !cl.screenshot.empty() && (cl.headless || !cl.scenario.empty()))
    cl.error = "--screenshot needs the window: not with --headless or --scenario";
  if (cl.ok() && !cl.scenario.empty() && (cl.seconds || cl.frames))
    cl.error =
        "--seconds and --frames do not go with --scenario (the script decides how long "
        "it runs)";
  // --headless is not in this list, so --demo --headless passes.
  if (cl.ok() && cl.demo &&
      (!cl.scenario.empty() || !cl.screenshot.empty() || cl.seconds || cl.frames ||
       !cl.preludes.empty()))
    cl.error =
        "--demo plays on its own: not with --scenario, --scenario-prelude, --screenshot, "
        "--seconds or --frames";
  if (cl.ok() && !cl.preludes.empty() && (cl.headless || !cl.scenario.empty()))
    cl.error = "--scenario-prelude needs the window: not with --headless or --scenario";
  if (cl.ok()) checkReplay(cl);
  return cl;
}

// Nothing ties this text to parse(), so a flag added, renamed or given another rule there has to
// be changed here by hand.
std::string CommandLine::usage() {
  return "usage: robots [--headless | --demo] [--scenario FILE] [--seconds S | --frames N]\n"
         "              [--screenshot FILE] [--scenario-prelude FILE]\n"
         "              [--settings PATH] [--log PATH] [--content DIR]\n"
         "              [--record FILE | --replay FILE [--until-frame N]]\n"
         "       robots --check-content [DIR]\n"
         "\n"
         "Starts the game at build index 0 of the content catalogue.\n"
         "\n"
         "  --headless         no window; fixed frame step of 1/60 s (also when there is no\n"
         "                     display)\n"
         "  --demo             play the built-in demo headless and say what happens (what a\n"
         "                     plain run does when there is no display)\n"
         "  --screenshot FILE  after --frames N frames (default 1) write a PNG of the window\n"
         "                     and quit (drawn offscreen when there is no display)\n"
         "  --scenario-prelude FILE\n"
         "                     run a scenario script headless first, then open the window on\n"
         "                     the state it left (for screenshots of a scene in play); may\n"
         "                     be given more than once (run in order)\n"
         "  --scenario FILE    run a scenario script; exit 0 when every expectation held,\n"
         "                     1 when one failed, 2 when the script cannot run\n"
         "  --seconds S        run S seconds, then quit cleanly\n"
         "  --frames N         run N frames, then quit cleanly\n"
         "                     (without either, a headless run ends after 10 s)\n"
         "  --record FILE      record the game as it is played (window or --headless) into\n"
         "                     FILE, to send with a bug report\n"
         "  --replay FILE      replay a recording from its start state, checking that the\n"
         "                     game reaches the recorded states (exit 1 at the first frame\n"
         "                     that differs, 2 for a file that cannot be replayed); with\n"
         "                     --headless no window, with --frames N only N frames, with\n"
         "                     --screenshot OUT --frames N a picture of frame N\n"
         "  --until-frame N    replay up to frame N, then play on from there in the window\n"
         "  --settings PATH    the stored-settings file (default: the user's data directory;\n"
         "                     scenarios and preludes use an in-memory store unless this\n"
         "                     is given)\n"
         "  --log PATH         write the engine log to PATH instead of stderr\n"
         "  --content DIR      the content folder (default: the repository's content/)\n"
         "  --check-content [DIR]\n"
         "                     load every scene, prefab, asset and platform file of the\n"
         "                     content folder (DIR, else --content's), list each problem\n"
         "                     and exit 0 when there is none, else 2\n"
         "  --help             this text\n"
         "\n"
         "Exit codes: 0 done, 1 an expectation failed or a replay differed, 2 bad arguments,\n"
         "script, content or recording.\n";
}

}  // namespace app
