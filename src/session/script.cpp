/*
 * Turns script text into commands, plays them against a session and writes the engine's state as
 * JSON. Parsing checks argument counts and values up front, so the runner converts words to
 * numbers without testing them again; commands must therefore come from ParseScript before they
 * reach RunScript. Waits, taps, slides and keys advance the session in fixed steps of 1/fps
 * second, so a script runs on simulated time, not on the clock. In the checks and the runner an
 * empty string means success, and any other text becomes an error line with the script's name and
 * line number.
 */
#include "script.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace ss {
namespace {

// The most a script may ask for: far beyond any real run, and small enough that every number
// converts without overflow and every run ends.
constexpr double kMaxSeconds = 86400;             // a wait or an until: a day of story time
constexpr long long kMaxFrames = 86400LL * 1000;  // a day at the highest frame rate
constexpr double kMaxCoordinate = 1e6;            // tap-at, in window pixels
constexpr double kMaxSlideValue = 1e6;            // as the scene's own numbers
constexpr long long kMaxSide = 16384;             // resize, as --size
// 33,177,600 pixels, a limit on top of the one for each side: 8192 x 8192 passes kMaxSide but
// makes 67,108,864 pixels and is refused.
constexpr long long kMaxArea = 7680LL * 4320;

// The whole word must be the number: from_chars stops at the first character it cannot use, so
// "5s" leaves the end pointer short and fails. It also reads "inf" and "nan", which isfinite turns
// away.
bool IsNumber(const std::string& s, double& out) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}
bool IsNumberWithin(const std::string& s, double lo, double hi) {
  double d = 0;
  return IsNumber(s, d) && d >= lo && d <= hi;
}
// Same whole-word rule as IsNumber, so "3.0" and "1e3" are refused; a value too large for long
// long sets r.ec and fails too.
bool IsWhole(const std::string& s, long long& out) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
// Checked at parse time, so the runner's conversions cannot fail.
double Number(const std::string& s) {
  double d = 0;
  IsNumber(s, d);
  return d;
}
long long Whole(const std::string& s) {
  long long n = 0;
  IsWhole(s, n);
  return n;
}

// A word of the script inside an error line: short (the line is escaped where it is printed).
std::string Shown(const std::string& word) {
  // 57 characters and three dots make 60, so a shortened word is never longer than the longest one
  // shown in full.
  return word.size() <= 60 ? word : word.substr(0, 57) + "...";
}

// NAME[index]: the index, when there is one, is a whole number that fits an int.
bool IndexFine(const std::string& name) {
  // For "Screen15_Options[2]" the bracket is at 16 and the size is 19, so the index text is 19 -
  // 16 - 2 = 1 character from position 17: "2". Empty brackets give an empty text, which IsWhole
  // refuses. A name without a closing bracket at its end is taken as a plain name and passes.
  const auto lb = name.find('[');
  if (lb == std::string::npos || name.back() != ']') return true;
  long long i = -1;
  return IsWhole(name.substr(lb + 1, name.size() - lb - 2), i) && i >= 0 && i <= INT32_MAX;
}

struct Shape {
  const char* verb;
  int minArgs, maxArgs;
  const char* usage;
};
// A new verb needs a row here and a branch in Runner::Run, plus a check in CheckArgs if its values
// have limits. With the row alone it would parse and then stop the run with "unknown command".
constexpr Shape kShapes[] = {
    {"wait", 1, 1, "wait SECONDS"},
    {"frames", 1, 1, "frames N"},
    {"until", 2, 3, "until EV[.OP] NAME [SECONDS]"},
    {"tap", 1, 1, "tap NAME"},
    {"tap-at", 2, 2, "tap-at X Y"},
    {"slide", 2, 2, "slide NAME VALUE"},
    {"key", 1, 1, "key KEY"},
    {"resize", 2, 2, "resize W H"},
    {"fullscreen", 1, 1, "fullscreen on|off"},
    {"screenshot", 1, 1, "screenshot FILE.png"},
    {"dump", 1, 1, "dump FILE.json"},
};

// Reads a[0] and a[1] without looking at the size, so the counts in kShapes must have been checked
// first. The limits are written out again in the messages; change both together. Returns the first
// problem, or an empty string.
std::string CheckArgs(const ScriptCommand& c) {
  double d;
  long long n, w = 0, h = 0;
  const auto& a = c.args;
  if (c.verb == "wait" && (!IsNumber(a[0], d) || d < 0 || d > kMaxSeconds))
    return "wait needs a number of seconds, at most a day (86400)";
  if (c.verb == "frames" && (!IsWhole(a[0], n) || n < 0 || n > kMaxFrames))
    return "frames needs a whole number, at most 86400000";
  // The limit is checked only when it is given. Unlike the time of a wait, it may not be zero.
  if (c.verb == "until" && a.size() == 3 && (!IsNumber(a[2], d) || d <= 0 || d > kMaxSeconds))
    return "until: the time limit must be a number of seconds, at most a day (86400)";
  if (c.verb == "tap-at" && (!IsNumberWithin(a[0], -kMaxCoordinate, kMaxCoordinate) ||
                             !IsNumberWithin(a[1], -kMaxCoordinate, kMaxCoordinate)))
    return "tap-at needs two numbers of window pixels, at most a million in size";
  if (c.verb == "slide" && !IsNumberWithin(a[1], -kMaxSlideValue, kMaxSlideValue))
    return "slide needs a number for the value, at most a million in size";
  // Both sides are known to be at most 16384 before they are multiplied, so the product cannot
  // overflow.
  if (c.verb == "resize" && (!IsWhole(a[0], w) || w < 1 || w > kMaxSide || !IsWhole(a[1], h) ||
                             h < 1 || h > kMaxSide || w * h > kMaxArea))
    return "resize needs two whole numbers of pixels, each from 1 to 16384 and at most 7680 x "
           "4320 in all";
  if ((c.verb == "tap" || c.verb == "slide") && !IndexFine(a[0]))
    return "'" + Shown(a[0]) + "': the index must be a whole number from 0 to 2147483647";
  if (c.verb == "fullscreen" && a[0] != "on" && a[0] != "off") return "fullscreen takes on or off";
  if (c.verb == "key") {
    bool known = false;
    KeyFromName(a[0], known);
    if (!known) return "unknown key '" + Shown(a[0]) + "'";
  }
  return {};
}

}  // namespace

// Stops at the first bad line; commands from the lines before it are already in `out`, so a caller
// should use `out` only when this returns true.
bool ParseScript(const std::string& text, const std::string& name, std::vector<ScriptCommand>& out,
                 std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before blank and comment lines are skipped, so the numbers in errors match the file.
    ++number;
    // The cut is made at the first '#' wherever it stands, even inside a word, so no argument can
    // contain one.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    ScriptCommand c;
    c.line = number;
    if (!(words >> c.verb)) continue;
    // Words are split at white space and there is no quoting, so an argument cannot hold a space.
    // The carriage return of a Windows line ending counts as white space and drops out here.
    for (std::string w; words >> w;) c.args.push_back(w);
    const Shape* shape = nullptr;
    for (const Shape& s : kShapes)
      if (c.verb == s.verb) shape = &s;
    const std::string where = name + ":" + std::to_string(number) + ": ";
    if (!shape) {
      error = where + "unknown command '" + Shown(c.verb) + "'";
      return false;
    }
    if (static_cast<int>(c.args.size()) < shape->minArgs ||
        static_cast<int>(c.args.size()) > shape->maxArgs) {
      error = where + "expected '" + shape->usage + "'";
      return false;
    }
    if (std::string e = CheckArgs(c); !e.empty()) {
      error = where + e;
      return false;
    }
    out.push_back(std::move(c));
  }
  return true;
}

namespace {

class Runner {
 public:
  // Keeps references to the session and the hooks, so both must outlive the runner. `fps` must be
  // above zero, because Step divides by it.
  Runner(Session& s, int fps, const ScriptHooks& h) : s_(s), fps_(fps), hooks_(h) {}

  // Returns an empty string on success, else what went wrong.
  std::string Run(const ScriptCommand& c) {
    const auto& a = c.args;
    Engine& e = s_.GetEngine();
    // Rounded to the nearest frame: at 60 frames a second, 0.5 s is 30 frames and 0.02 s is 1.2,
    // which gives 1.
    if (c.verb == "wait") return Frames(std::llround(Number(a[0]) * fps_));
    if (c.verb == "frames") return Frames(Whole(a[0]));
    if (c.verb == "until") return Until(a[0], a[1], a.size() == 3 ? Number(a[2]) : 120.0);
    if (c.verb == "tap" || c.verb == "slide") {
      // Names are looked up when the command runs, not when it is parsed, because the elements
      // depend on the scene loaded at that moment.
      Element* el = ResolveElementName(e, a[0]);
      if (!el) return "no element or field named '" + Shown(a[0]) + "'";
      if (c.verb == "tap") {
        const Vec2 p = e.WindowCentreOf(*el);
        return TapAt(p.x, p.y);
      }
      if (!el->slider) return "'" + Shown(a[0]) + "' has no slider";
      e.DragSliderTo(*el, static_cast<float>(Number(a[1])));
      return Frames(1);
    }
    if (c.verb == "tap-at")
      return TapAt(static_cast<float>(Number(a[0])), static_cast<float>(Number(a[1])));
    if (c.verb == "key") {
      bool known;
      // `known` is not looked at here, since CheckArgs already refused every name that KeyFromName
      // does not know.
      e.KeyPress(KeyFromName(a[0], known));
      return Frames(1);
    }
    if (c.verb == "resize") {
      // Runs no frame, and neither do fullscreen, screenshot and dump; a script that wants a frame
      // at the new size must ask for one.
      e.SetScreenSize(static_cast<int>(Whole(a[0])), static_cast<int>(Whole(a[1])));
      return {};
    }
    if (c.verb == "fullscreen") {
      e.fullscreen = a[0] == "on";
      return {};
    }
    if (c.verb == "screenshot") {
      if (!hooks_.screenshot) return "screenshot: this build cannot draw off-screen";
      std::string err;
      if (!hooks_.screenshot(e, a[0], err)) return "screenshot: " + err;
      return {};
    }
    if (c.verb == "dump") {
      std::ofstream out(a[0], std::ios::binary);
      if (out) out << DumpState(e);
      if (out) out.close();  // a full disk shows when the last bytes are written
      if (!out) return "dump: cannot write '" + Shown(a[0]) + "'";
      return {};
    }
    return "unknown command";
  }

  bool Quit() const { return s_.Quit(); }

 private:
  std::string Frames(long long n) {
    // A quit ends the wait early and still counts as success; RunScript then leaves out the
    // remaining commands.
    for (long long i = 0; i < n && !s_.Quit(); ++i) Step();
    return {};
  }
  void Step() { s_.Step(1.0 / fps_); }

  std::string TapAt(float x, float y) {
    Engine& e = s_.GetEngine();
    // Press and release fall at the same point with no frame between them; the one frame that
    // follows lets the story react.
    e.PointerDown(x, y);
    e.PointerUp(x, y);
    return Frames(1);
  }

  // Steps until a trace event matches or the limit is used up. Only events sent while this command
  // runs count, so something that happened during an earlier command is not found.
  std::string Until(const std::string& kind, const std::string& name, double seconds) {
    std::string ev = kind, op;
    if (auto dot = kind.find('.'); dot != std::string::npos) {
      ev = kind.substr(0, dot);
      op = kind.substr(dot + 1);
    }
    // The event's JSON is searched as text, not parsed. Each needle is a key, a colon and the name
    // as a JSON string, so the trace must write no space after the colon or nothing will match.
    std::string needles[4];
    const char* keys[4] = {"el", "name", "source", "label"};
    for (int i = 0; i < 4; ++i) {
      needles[i] = std::string("\"") + keys[i] + "\":";
      AppendJsonString(needles[i], name);
    }
    bool seen = false;
    // The observer refers to this function's local variables, so it must be removed before the
    // function returns, whatever the outcome.
    const int id = s_.AddObserver([&](const TraceEvent& t) {
      if (t.ev != ev || (!op.empty() && t.op != op) || t.on == 0) return;
      for (auto& n : needles)
        if (t.json.find(n) != std::string_view::npos) seen = true;
    });
    // The default 120 s is 7200 steps at 60 frames a second. A quit also ends the loop and, if
    // nothing matched, is reported as not seen.
    const long long limit = std::llround(seconds * fps_);
    for (long long i = 0; i < limit && !seen && !s_.Quit(); ++i) Step();
    s_.RemoveObserver(id);
    if (seen) return {};
    return "until " + Shown(kind) + " " + Shown(name) + ": not seen within " +
           FormatNumber(seconds) + " s";
  }

  Session& s_;
  int fps_;
  const ScriptHooks& hooks_;
};

}  // namespace

int RunScript(Session& session, const std::vector<ScriptCommand>& commands, int fps,
              const std::string& name, const ScriptHooks& hooks, std::string& error) {
  Runner r(session, fps, hooks);
  for (const ScriptCommand& c : commands) {
    // A quit asked for by the story is a normal end: the result stays 0 and `error` is not
    // touched.
    if (r.Quit()) break;
    const std::string e = r.Run(c);
    if (!e.empty()) {
      error = name + ":" + std::to_string(c.line) + ": " + e;
      return 1;
    }
  }
  return 0;
}

// The ordered JSON type keeps keys in the order they are set, so two dumps can be compared line by
// line. Optional parts are written only for elements that have them, so a missing key means a
// missing part or, for "rot" and "fill", a zero rotation or no fill method.
std::string DumpState(Engine& engine) {
  using json = nlohmann::ordered_json;
  auto vec = [](Vec3 v) { return json::array({v.x, v.y, v.z}); };
  auto col = [](Color c) { return json::array({c.r, c.g, c.b, c.a}); };
  json out;
  out["frame"] = engine.Frame();
  out["time"] = engine.UnscaledTime();
  out["timeScale"] = engine.TimeScale();
  json elements = json::array();
  json sounds = json::array();
  for (auto& up : engine.Elements()) {
    const Element& e = *up;
    // An element without a name is left out along with its sound source, but its behaviours are
    // still listed further down, with an empty "element".
    if (e.Name().empty()) continue;
    json j;
    j["name"] = e.Name();
    j["active"] = e.ActiveSelf();
    j["shown"] = e.ActiveInHierarchy();
    j["pos"] = vec(e.position);
    j["scale"] = vec(e.scale);
    if (e.rotation.z != 0) j["rot"] = e.rotation.z;
    if (e.image) {
      j["color"] = col(e.image->color);
      if (e.image->fill != FillMethod::None) j["fill"] = e.image->fillAmount;
    }
    if (e.caption) {
      j["text"] = e.caption->text;
      j["textColor"] = col(e.caption->color);
    }
    if (e.button) {
      j["interactable"] = e.button->Interactable();
      json labels = json::array();
      for (auto& l : e.button->CodeListeners()) labels.push_back(l.label);
      j["listeners"] = labels;
    }
    if (e.toggle) j["on"] = e.toggle->IsOn();
    if (e.slider) j["value"] = e.slider->Value();
    if (e.animator)
      j["animator"] = {{"enabled", e.animator->Enabled()}, {"time", e.animator->Time()}};
    if (e.sound)
      sounds.push_back({{"name", e.Name()},
                        {"playing", e.sound->Playing()},
                        {"paused", e.sound->Paused()},
                        {"muted", e.sound->Muted()}});
    elements.push_back(std::move(j));
  }
  out["elements"] = std::move(elements);
  out["sounds"] = std::move(sounds);
  json behaviours = json::array();
  for (auto& up : engine.Elements())
    for (auto& b : up->behaviours) {
      json j;
      j["type"] = b->Type().name;
      j["element"] = up->Name();
      for (const FieldDesc& f : b->Type().fields) {
        // access gives an untyped pointer to the member, and `kind` alone decides the cast, so a
        // field described with the wrong kind would be read as the wrong type.
        void* m = f.access(*b);
        switch (f.kind) {
          case FieldKind::Float:
          case FieldKind::CodeFloat:
            j[f.name] = *static_cast<float*>(m);
            break;
          case FieldKind::Bool:
          case FieldKind::CodeBool:
            j[f.name] = *static_cast<bool*>(m);
            break;
          case FieldKind::Int:
          case FieldKind::CodeInt:
            j[f.name] = *static_cast<int*>(m);
            break;
          case FieldKind::IntList:
            j[f.name] = *static_cast<std::vector<int>*>(m);
            break;
          case FieldKind::CodeVec3:
            j[f.name] = vec(*static_cast<Vec3*>(m));
            break;
          case FieldKind::Color:
          case FieldKind::CodeColor:
            j[f.name] = col(*static_cast<Color*>(m));
            break;
          // Kinds without a case above are left out of the dump; a new kind needs its own case to
          // appear.
          default:
            break;
        }
      }
      behaviours.push_back(std::move(j));
    }
  out["behaviours"] = std::move(behaviours);
  json routines = json::array();
  for (const RoutineInfo& r : engine.Routines().Running())
    routines.push_back({{"name", std::string(r.name)},
                        {"owner", r.owner ? r.owner->GetElement().Name() : ""},
                        {"byName", r.byName}});
  out["routines"] = std::move(routines);
  return out.dump(2) + "\n";
}

}  // namespace ss
