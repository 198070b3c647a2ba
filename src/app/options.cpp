/*
 * Turns argv into an Options value in one left-to-right pass, where a later repeat of an option
 * overwrites the earlier one. The first mistake ends the pass with nullopt and a one-line error,
 * so a caller gets either complete options or none. Rules that involve two options wait until the
 * pass is over, which lets them come in any order. Files named here are not opened or looked for;
 * main does that afterwards.
 */
#include "options.hpp"

#include <charconv>
#include <cstring>
#include <string_view>

namespace ss {

// The defaults quoted in this text (60, 1280x720, 1) repeat the initial values in Options, so
// change both together.
const char* UsageText() {
  return R"(Usage: sepsis-story [options]
An interactive story that teaches how to recognise sepsis and act in time.

Options:
  --scene FILE     play this scene file instead of the installed story
  --headless       run without a window or sound device, at a fixed frame rate
  --script FILE    headless: commands to run, one a line ('-' reads standard input)
  --trace FILE     write what happens as JSON lines ('-' writes standard output)
  --fps N          headless frame rate, 1 to 1000 (default 60)
  --size WxH       window size in pixels (default 1280x720; at most 7680x4320 in all)
  --fullscreen     start in full screen (F11 switches)
  --mute           start with the sound off
  --seed N         seed for the random motions (default 1)
  --reduced-motion slides and pop-ins land at once, shakes, wiggles and flashes stop
                   (also on with the environment variable SS_REDUCED_MOTION=1)
  --speed S        story speed: 1 (normal), 0.75 (slower) or 0.5 (slowest)
  --sound-captions show a short caption for each sound while it plays
  --help           show this help

Exit status: 0 done; 1 a script step failed; 2 bad usage; 3 the scene did not load.
)";
}

namespace {
// Bounding each side first keeps w * h at 2^28 or less, so the area test cannot overflow. Both
// limits matter: 16384x2025 is exactly the largest area and passes, 16384x2026 is refused.
constexpr long long kMaxSide = 16384;
constexpr long long kMaxArea = 7680LL * 4320;

// The whole text must be the number: "60x" stops before its end, an empty string has no digits,
// and a value too big for long long sets r.ec. from_chars skips no spaces and takes no plus sign,
// so " 60" and "+60" fail too.
bool ParseInt(std::string_view s, long long lo, long long hi, long long& out) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= lo && out <= hi;
}
}  // namespace

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error,
                                    const char* reducedMotionEnv) {
  Options o;
  // Only the exact text "1" counts. The null test must come first, since a string_view cannot be
  // built from a null pointer.
  o.prefs.reducedMotion = reducedMotionEnv && std::string_view(reducedMotionEnv) == "1";
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // Moves i on to the value, so the loop does not read it again as an option.
    auto value = [&](std::string_view flag) -> const char* {
      if (i + 1 >= argc) {
        error = std::string(flag) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    long long n = 0;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--mute") {
      o.mute = true;
    } else if (a == "--reduced-motion") {
      o.prefs.reducedMotion = true;
    } else if (a == "--sound-captions") {
      o.prefs.soundCaptions = true;
    } else if (a == "--speed") {
      const char* v = value(a);
      if (!v) return std::nullopt;
      const std::string_view s = v;
      // Spellings are compared, not numbers: "1.0" matches none and becomes 0, which is left to
      // IsStorySpeed to turn down.
      const float speed = s == "1" ? 1.0f : s == "0.75" ? 0.75f : s == "0.5" ? 0.5f : 0.0f;
      if (!IsStorySpeed(speed)) {
        error = "--speed needs 1, 0.75 or 0.5, not '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.prefs.storySpeed = speed;
    } else if (a == "--scene" || a == "--script" || a == "--trace") {
      const char* v = value(a);
      if (!v) return std::nullopt;
      // An empty name would look the same as an option not given, and main would then play the
      // default scene.
      if (!*v) {
        error = std::string(a) + " needs a file name";
        return std::nullopt;
      }
      (a == "--scene" ? o.scene : a == "--script" ? o.script : o.trace) = v;
    } else if (a == "--fps") {
      const char* v = value(a);
      if (!v) return std::nullopt;
      if (!ParseInt(v, 1, 1000, n)) {
        error = "--fps needs a whole number from 1 to 1000, not '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.fps = static_cast<int>(n);
    } else if (a == "--seed") {
      const char* v = value(a);
      if (!v) return std::nullopt;
      // The upper limit is the largest uint32_t, so the cast below loses nothing.
      if (!ParseInt(v, 0, 4294967295LL, n)) {
        error = "--seed needs a whole number, not '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.seed = static_cast<uint32_t>(n);
    } else if (a == "--size") {
      const char* v = value(a);
      if (!v) return std::nullopt;
      const std::string_view s = v;
      const auto x = s.find('x');
      long long w = 0, h = 0;
      // The first 'x' splits the text; in "1280x720x2" the height part "720x2" is then refused for
      // its leftover.
      if (x == std::string_view::npos || !ParseInt(s.substr(0, x), 1, kMaxSide, w) ||
          !ParseInt(s.substr(x + 1), 1, kMaxSide, h)) {
        error =
            "--size needs WIDTHxHEIGHT in pixels, each from 1 to 16384, such as 1280x720, "
            "not '" +
            std::string(v) + "'";
        return std::nullopt;
      }
      if (w * h > kMaxArea) {
        error = "--size: at most 7680x4320 pixels in all (a screenshot holds every one), not '" +
                std::string(v) + "'";
        return std::nullopt;
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
      // A headless run takes width and height from here only when this is set.
      o.sizeGiven = true;
    } else {
      error = "unknown option '" + std::string(a) + "' (try --help)";
      return std::nullopt;
    }
  }
  if (!o.headless && (!o.script.empty())) {
    error = "--script needs --headless";
    return std::nullopt;
  }
  // With --help the script may be missing, as main prints the usage and plays nothing.
  if (o.headless && o.script.empty() && !o.help) {
    error = "--headless needs --script FILE (or '-' for standard input)";
    return std::nullopt;
  }
  return o;
}

}  // namespace ss
