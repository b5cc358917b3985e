/*
 * Writes a game run to a line-based text file and reads it back. The file holds a header, the
 * start state up to a `start` line, then for each frame its events followed by an `f` line, with
 * digests between frames and an `end` line that closes a finished run. `RecordingWriter` is used
 * as `open`, then `event` and `frame` (and `digest` after a frame), then `finish`; it copies text
 * into a growing shared mapping of the file. `Recording::read` checks the header and hands each
 * later line to `readLine`, so a change to a line's form must be made on both sides.
 */
#include "app/replay/Recording.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

#include <fmt/format.h>

namespace app {

namespace {

/// Keys and texts: bytes outside the printable range, '%' and spaces as %XX; empty as "%".
std::string escape(std::string_view s) {
  // `words` would lose an empty word and shift the count, so empty text needs a mark. A lone "%"
  // cannot be mistaken for text, since a real percent sign becomes "%25"; "a b" becomes "a%20b".
  if (s.empty()) return "%";
  std::string out;
  for (unsigned char c : s) {
    if (c <= 0x20 || c >= 0x7f || c == '%')
      out += fmt::format("%{:02X}", c);
    else
      out += static_cast<char>(c);
  }
  return out;
}

bool unescape(std::string_view s, std::string& out) {
  out.clear();
  if (s == "%") return true;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    unsigned value = 0;
    // Two digits must follow the sign: "%4" has size 2 and fails here (0 + 2 >= 2), "%41" passes.
    if (i + 2 >= s.size()) return false;
    auto [p, ec] = std::from_chars(s.data() + i + 1, s.data() + i + 3, value, 16);
    // Both characters must be hex digits; "%4g" stops after one and is refused.
    if (ec != std::errc{} || p != s.data() + i + 3) return false;
    out += static_cast<char>(value);
    i += 2;
  }
  return true;
}

std::string floatBits(float f) {
  // The bit pattern brings back exactly the same float, which decimal text might not; 1.0f becomes
  // "3f800000".
  return fmt::format("{:08x}", std::bit_cast<std::uint32_t>(f));
}

/// The words of one line.
std::vector<std::string_view> words(std::string_view line) {
  // The views point into `line`, so its text must outlive them. Runs of spaces give no empty
  // words.
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

template <class T>
bool number(std::string_view w, T& out, int base = 10) {
  // The whole word must be a number in range: "12x" fails, though `out` has been set to 12 by
  // then. Unsigned types refuse a minus sign.
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out, base);
  return ec == std::errc{} && p == w.data() + w.size() && !w.empty();
}

bool bitsFloat(std::string_view w, float& out) {
  std::uint32_t bits = 0;
  if (w.size() != 8 || !number(w, bits, 16)) return false;
  out = std::bit_cast<float>(bits);
  return true;
}

/// Reads the lines after the header; returns "" or why a line is wrong.
std::string readLine(std::string_view line, Recording& r, RecordedFrame& pending, bool& started,
                     bool& ended) {
  const std::vector<std::string_view> w = words(line);
  if (w.empty()) return "an empty line";
  const std::string_view tag = w[0];
  // Demands exactly `count` integers after the tag, so a missing or extra word fails the line.
  auto ints = [&](std::size_t count, int* out) {
    if (w.size() != count + 1) return false;
    for (std::size_t i = 0; i < count; ++i)
      if (!number(w[i + 1], out[i])) return false;
    return true;
  };
  if (ended) return "a line after the end line";
  if (!started) {
    // A malformed seed or clock line matches neither test and falls through to the unknown-line
    // answer below.
    if (tag == "seed" && w.size() == 2 && number(w[1], r.start.seed)) return "";
    if (tag == "clock" && w.size() == 2 && number(w[1], r.start.clock)) return "";
    if (tag == "digest-every")
      return w.size() == 2 && number(w[1], r.start.digestEvery) && r.start.digestEvery > 0
                 ? ""
                 : "a bad digest-every line";
    if (tag == "window") {
      int size[2];
      if (!ints(2, size) || size[0] < 1 || size[1] < 1) return "a bad window line";
      r.start.windowWidth = size[0];
      r.start.windowHeight = size[1];
      return "";
    }
    // Four words even for an empty string value, because `escape` writes that as "%".
    if (tag == "setting" && w.size() == 4) {
      std::string key, text;
      if (!unescape(w[2], key)) return "a bad setting key";
      if (w[1] == "i") {
        int v = 0;
        if (!number(w[3], v)) return "a bad int setting";
        r.start.settings.emplace_back(key, v);
      } else if (w[1] == "f") {
        float v = 0;
        if (!bitsFloat(w[3], v)) return "a bad float setting";
        r.start.settings.emplace_back(key, v);
      } else if (w[1] == "s") {
        if (!unescape(w[3], text)) return "a bad string setting";
        r.start.settings.emplace_back(key, text);
      } else {
        return "a setting of an unknown kind";
      }
      return "";
    }
    if (tag == "start" && w.size() == 1) {
      started = true;
      return "";
    }
    return "an unknown start-state line";
  }
  // Event lines fill `e` and go on to the range checks at the bottom; frame, digest and end lines
  // return from their own branch. A wrong word count mostly ends in "an unknown line".
  RecordedEvent e;
  int v[4] = {};
  if (tag == "k" && ints(3, v)) {
    e = {RecordedEvent::Kind::Key, v[0], v[1], v[2], 0};
  } else if (tag == "m" && ints(2, v)) {
    e = {RecordedEvent::Kind::Motion, v[0], v[1], 0, 0};
  } else if (tag == "b" && ints(4, v)) {
    e = {RecordedEvent::Kind::Button, v[0], v[1], v[2], v[3]};
  } else if (tag == "w" && ints(2, v) && v[0] > 0 && v[1] > 0) {
    e = {RecordedEvent::Kind::Resize, v[0], v[1], 0, 0};
  } else if (tag == "c" && w.size() == 2) {
    e.kind = RecordedEvent::Kind::Click;
    if (!unescape(w[1], e.path)) return "a bad click line";
  } else if (tag == "l" && w.size() == 1) {
    e = {RecordedEvent::Kind::FocusLost, 0, 0, 0, 0};
  } else if (tag == "p" && ints(1, v)) {
    e = {RecordedEvent::Kind::Minimised, v[0], 0, 0, 0};
  } else if (tag == "f") {
    // A bare `f` repeats the step of the frame before, so the first frame must carry its own. "f
    // 3c888889" followed by "f" gives two frames of 1/60 s.
    float step = r.frames.empty() ? 0 : r.frames.back().step;
    if (w.size() == 2) {
      if (!bitsFloat(w[1], step)) return "a bad frame step";
    } else if (w.size() != 1 || r.frames.empty()) {
      return "a frame line without its step";
    }
    pending.step = step;
    // The events gathered since the last `f` line belong to this frame; `pending` then starts
    // empty for the next one.
    r.frames.push_back(std::move(pending));
    pending = {};
    return "";
  } else if (tag == "d" && w.size() >= 8) {
    StateDigest d;
    std::uint32_t count = 0;
    // Frame, object count and root count are decimal, the hashes hex, as `digest` writes them. The
    // line has the tag, seven values and then the roots, so two roots make ten words.
    if (!number(w[1], d.frame) || !number(w[2], d.objects) || !number(w[3], d.transforms, 16) ||
        !number(w[4], d.fields, 16) || !number(w[5], d.settings, 16) ||
        !number(w[6], d.clocks, 16) || !number(w[7], count) || w.size() != 8 + count)
      return "a bad digest line";
    for (std::uint32_t i = 0; i < count; ++i) {
      std::uint32_t root = 0;
      if (!number(w[8 + i], root, 16)) return "a bad digest line";
      d.roots.push_back(root);
    }
    // Frames count from 1 here: a digest after the third `f` line must say 3.
    if (d.frame != r.frames.size()) return "a digest that is not after its frame";
    r.digests.push_back(std::move(d));
    return "";
  } else if (tag == "end" && w.size() == 2) {
    std::uint64_t frames = 0;
    if (!number(w[1], frames) || frames != r.frames.size())
      return "an end line that does not match the frames";
    ended = true;
    // Set nowhere else, so a recording cut off before its end line still loads, with `complete`
    // left unset by this function.
    r.complete = true;
    return "";
  } else {
    return "an unknown line";
  }
  auto flag = [](int v) { return v == 0 || v == 1; };
  if (e.kind == RecordedEvent::Kind::Minimised && !flag(e.a)) return "a bad minimise line";
  if (e.kind == RecordedEvent::Kind::Key && (!flag(e.b) || !flag(e.c))) return "a bad key line";
  // Buttons run from 1 to 5 and `b` must be 0 or 1; `c` and `d` are taken as they are.
  if (e.kind == RecordedEvent::Kind::Button && (e.a < 1 || e.a > 5 || !flag(e.b)))
    return "a bad mouse button line";
  pending.events.push_back(e);
  return "";
}

}  // namespace

// On failure `error` is set and an empty recording returned, never a partly read one. On success
// `error` is not touched, so the caller should pass it in empty.
Recording Recording::read(const std::string& path, std::string& error) {
  Recording r;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = fmt::format("robots: cannot read the recording '{}'", path);
    return {};
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Only whole lines count: a crash may leave the last one torn.
  const std::size_t whole = text.rfind('\n');
  if (whole == std::string::npos) {
    error = fmt::format("robots: the recording '{}' is empty or has no whole line", path);
    return {};
  }
  // Ends with a newline, so the `find` below always succeeds. What follows the last newline is
  // dropped, including the zero bytes left when a crash kept `finish` from trimming the file.
  // Events with no `f` line after them stay in `pending` and are dropped too.
  std::string_view body(text.data(), whole + 1);
  std::size_t at = 0;
  std::size_t lineNo = 0;
  bool started = false, ended = false;
  RecordedFrame pending;
  while (at < body.size()) {
    const std::size_t end = body.find('\n', at);
    std::string_view line = body.substr(at, end - at);
    at = end + 1;
    ++lineNo;
    if (lineNo == 1) {
      const std::vector<std::string_view> w = words(line);
      int format = 0;
      if (w.size() != 2 || w[0] != "robots-recording" || !number(w[1], format)) {
        error = fmt::format(
            "robots: the recording '{}' is not a recording (it does not start with a "
            "'robots-recording' line)",
            path);
        return {};
      }
      // The format must match exactly; older and newer files are both refused.
      if (format != kFormat) {
        error = fmt::format(
            "robots: the recording '{}' is from another version of the game (format {}; this "
            "game reads format {})",
            path, format, kFormat);
        return {};
      }
      continue;
    }
    if (std::string why = readLine(line, r, pending, started, ended); !why.empty()) {
      error =
          fmt::format("robots: the recording '{}' is corrupt: line {} is {}", path, lineNo, why);
      return {};
    }
  }
  if (!started) {
    error = fmt::format(
        "robots: the recording '{}' has no start state (it ends before its 'start' line)", path);
    return {};
  }
  return r;
}

RecordingWriter::~RecordingWriter() {
  // The result is lost here, so a caller that needs to know whether the file is good must call
  // `finish` itself.
  finish();
}

bool RecordingWriter::open(const std::string& path, const RecordingStart& start,
                           std::string& error) {
  // Closes a recording still open, which also resets the mapping and `size_` for the new file.
  finish();
  failed_ = false;
  bytes_ = frames_ = 0;
  // Makes the first frame write its step in full, as `readLine` requires.
  lastStep_.reset();
  // Read access is needed as well as write, since a shared writable mapping cannot be made from a
  // write-only descriptor. An existing file is emptied.
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    error = fmt::format("robots: cannot write the recording '{}'", path);
    return false;
  }
  std::string head = fmt::format(
      "robots-recording {}\nseed {}\nclock {}\nwindow {} {}\ndigest-every {}\n", Recording::kFormat,
      start.seed, start.clock, start.windowWidth, start.windowHeight, start.digestEvery);
  for (const auto& [key, value] : start.settings) {
    if (const int* i = std::get_if<int>(&value))
      head += fmt::format("setting i {} {}\n", escape(key), *i);
    else if (const float* f = std::get_if<float>(&value))
      head += fmt::format("setting f {} {}\n", escape(key), floatBits(*f));
    else
      head += fmt::format("setting s {} {}\n", escape(key), escape(std::get<std::string>(value)));
  }
  head += "start\n";
  put(head.data(), head.size());
  if (failed_) {
    error = fmt::format("robots: cannot write the recording '{}'", path);
    finish();
  }
  return !failed_;
}

void RecordingWriter::event(const RecordedEvent& e) {
  if (fd_ < 0) return;
  // The longest line is a button with four 11-character integers: 50 characters and the
  // terminator, so `n` always stays within the buffer.
  char buffer[64];
  int n = 0;
  switch (e.kind) {
    case RecordedEvent::Kind::Key:
      n = std::snprintf(buffer, sizeof buffer, "k %d %d %d\n", e.a, e.b, e.c);
      break;
    case RecordedEvent::Kind::Motion:
      n = std::snprintf(buffer, sizeof buffer, "m %d %d\n", e.a, e.b);
      break;
    case RecordedEvent::Kind::Button:
      n = std::snprintf(buffer, sizeof buffer, "b %d %d %d %d\n", e.a, e.b, e.c, e.d);
      break;
    case RecordedEvent::Kind::Resize:
      n = std::snprintf(buffer, sizeof buffer, "w %d %d\n", e.a, e.b);
      break;
    case RecordedEvent::Kind::FocusLost:
      n = std::snprintf(buffer, sizeof buffer, "l\n");
      break;
    case RecordedEvent::Kind::Minimised:
      n = std::snprintf(buffer, sizeof buffer, "p %d\n", e.a);
      break;
    case RecordedEvent::Kind::Click:
      // A path can have any length, so it bypasses the fixed buffer.
      line_ += "c " + escape(e.path) + "\n";
      return;
  }
  // Events wait in `line_` until `frame` writes them out.
  line_.append(buffer, static_cast<std::size_t>(n));
}

void RecordingWriter::frame(float step) {
  if (fd_ < 0) return;
  // Compares bits rather than values, so that -0 and 0 count as different and a repeated NaN as
  // the same.
  if (lastStep_ && std::bit_cast<std::uint32_t>(*lastStep_) == std::bit_cast<std::uint32_t>(step)) {
    line_ += "f\n";
  } else {
    line_ += "f " + floatBits(step) + "\n";
    lastStep_ = step;
  }
  ++frames_;
  // A frame's events and its line go in together, so a crash never splits a frame.
  put(line_.data(), line_.size());
  line_.clear();
}

void RecordingWriter::digest(const StateDigest& d) {
  // Goes straight to the file, not through `line_`, so it must follow the `frame` call whose
  // number it carries or the reader refuses the recording.
  if (fd_ < 0) return;
  std::string text = fmt::format("d {} {} {:x} {:x} {:x} {:x} {}", d.frame, d.objects, d.transforms,
                                 d.fields, d.settings, d.clocks, d.roots.size());
  for (std::uint32_t root : d.roots) text += fmt::format(" {:x}", root);
  text += '\n';
  put(text.data(), text.size());
}

bool RecordingWriter::finish() {
  // A repeated call changes nothing and reports the earlier outcome again.
  if (fd_ < 0) return !failed_;
  const std::string text = fmt::format("end {}\n", frames_);
  // Must come before the unmapping, since `put` writes into the mapping. After a failure `put`
  // does nothing, so the file gets no end line.
  put(text.data(), text.size());
  if (map_ && ::munmap(map_, capacity_) != 0) failed_ = true;
  map_ = nullptr;
  capacity_ = 0;
  // The file keeps what was written, not the mapping's unused end.
  if (::ftruncate(fd_, static_cast<off_t>(size_)) != 0) failed_ = true;
  if (::close(fd_) != 0) failed_ = true;
  fd_ = -1;
  // `bytes_` and `frames_` keep their totals until the next `open`.
  size_ = 0;
  return !failed_;
}

bool RecordingWriter::reserve(std::size_t more) {
  if (size_ + more <= capacity_) return true;
  // Doubling from at least 1 MiB keeps remapping rare. With 1048570 bytes used of 1048576, 20 more
  // need 1048590, so the capacity becomes 2 MiB.
  std::size_t capacity = std::max<std::size_t>(capacity_ * 2, 1 << 20);
  while (capacity < size_ + more) capacity *= 2;
  // The file must grow before the mapping does: touching a mapped page beyond the end of the file
  // raises SIGBUS.
  if (::ftruncate(fd_, static_cast<off_t>(capacity)) != 0) return false;
  // The mapping may move, so no pointer into it may be kept across a call to `reserve`.
  void* map = map_ ? ::mremap(map_, capacity_, capacity, MREMAP_MAYMOVE)
                   : ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
  // `map_` and `capacity_` still describe the old mapping here, so `finish` can unmap it and trim
  // the file.
  if (map == MAP_FAILED) return false;
  map_ = static_cast<char*>(map);
  capacity_ = capacity;
  return true;
}

void RecordingWriter::put(const char* text, std::size_t length) {
  // The first failure sticks: later text is dropped instead of being written after a gap.
  if (failed_) return;
  if (!reserve(length)) {
    failed_ = true;
    return;
  }
  // The mapping is shared, so the copied bytes belong to the file at once and outlive a crash of
  // the process without a write call.
  std::memcpy(map_ + size_, text, length);
  size_ += length;
  bytes_ += length;
}

}  // namespace app
