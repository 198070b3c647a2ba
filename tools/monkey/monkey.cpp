#include "monkey.hpp"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <sstream>

#include "frame/game_manager.hpp"
#include "platform/one_line.hpp"
#include "scene/loader.hpp"
#include "session/script.hpp"
#include "session/session.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define SS_MONKEY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SS_MONKEY_ASAN 1
#endif
#endif
#ifdef SS_MONKEY_ASAN
// The sanitizer's allocator counts live bytes itself (g++ ships no header declaring it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace ss::monkey {
namespace {

constexpr int kScreenEnd = 1000;  // the end screen, after every numbered one

// The number of a screen routine's name (`_Screen24_open` is 24), the end screen's as
// kScreenEnd, or -1 for any other routine.
int ScreenOf(std::string_view routine) {
  if (routine == "_EndScreenOpen") return kScreenEnd;
  constexpr std::string_view prefix = "_Screen";
  if (routine.substr(0, prefix.size()) != prefix) return -1;
  int n = -1;
  for (size_t i = prefix.size(); i < routine.size() && std::isdigit(routine[i]); ++i)
    n = (n < 0 ? 0 : n * 10) + (routine[i] - '0');
  return n;
}

// Names a script can carry: no spaces, no comment sign, nothing the name lookup reads as an
// index.
bool ScriptSafe(const std::string& name) {
  if (name.empty()) return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '-' || c == '.';
  });
}

bool QuitsTheStory(const Element* e) {
  for (; e; e = e->Parent())
    if (e->button)
      for (const SceneBinding& b : e->button->SceneListeners())
        if (b.op && std::string_view(b.op->name) == "OnExitButton") return true;
  return false;
}

bool Shown(const Element* e) {
  return e && e->ActiveInHierarchy() && std::fabs(e->scale.x) > 0.01f &&
         std::fabs(e->scale.y) > 0.01f;
}

// Whether a tap at the element's centre reaches it, not a picture lying over it.
bool OnTop(const Engine& engine, const Element* e) {
  const Vec2 centre = engine.WindowCentreOf(*e);
  for (const Element* hit = engine.HitTest(engine.WindowToDesign(centre.x, centre.y)); hit;
       hit = hit->Parent())
    if (hit == e) return true;
  return false;
}

// Shown, enabled, wired and on top: a tap on it would do something.
bool Usable(const Engine& engine, const Element* e) {
  if (!Shown(e) || !e->button || !e->button->Interactable()) return false;
  if (e->button->CodeListeners().empty() && e->button->SceneListeners().empty()) return false;
  return OnTop(engine, e);
}

std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// A story played headless through the script runner, one line at a time, its trace kept.
class Player {
 public:
  // A run that is long and only measured keeps no trace (it would grow without end).
  explicit Player(const std::string& scene, bool keepTrace = true) : session_(scene, 1) {
    // As the headless runner: read, trace, activate, then the window's size.
    const auto problems = session_.Read();
    if (!problems.empty()) {
      Fail("scene", problems.front().Line());
      return;
    }
    if (keepTrace) session_.TraceTo(&trace_);
    session_.AddObserver([this](const TraceEvent& t) { Watch(t); });
    session_.Activate();
    E().SetScreenSize(kWidth, kHeight);
    E().fullscreen = false;
  }

  Engine& E() { return session_.GetEngine(); }
  bool Failed() const { return !result_.outcome.ok; }
  RunResult& Result() { return result_; }
  std::string Trace() const { return trace_.str(); }
  double Now() { return E().UnscaledTime(); }
  int LastScreen() const { return lastScreen_; }
  int FurthestScreen() const { return furthest_; }
  int Reloads() const { return reloads_; }
  int DeepestScreen() const { return deepest_; }  // over the whole run, restarts or not
  double LastProgress() const { return lastProgress_; }
  void ResetProgress() {
    furthest_ = lastScreen_;
    lastProgress_ = session_.GetEngine().UnscaledTime();
  }

  // Runs one script line and keeps it; false once the run has failed.
  bool Do(const std::string& line) {
    if (Failed()) return false;
    result_.script.push_back(line);
    std::vector<ScriptCommand> commands;
    std::string error;
    if (!ParseScript(line, "monkey", commands, error)) return Fail("script", error);
    const Gesture tap = GestureOf(commands.front());
    if (RunScript(session_, commands, kFps, "monkey", hooks_, error) != 0)
      return Fail("script", error);
    if (session_.Quit()) return Quitted(line, tap);
    if (tap.isTap) lastTap_ = tap;
    if (!session_.reloadProblems.empty()) return Fail("reload", session_.reloadProblems.front());
    return true;
  }
  void Note(const std::string& line) { result_.script.push_back(line); }

  Element* Find(const std::string& name) { return ResolveElementName(E(), name); }
  bool TapIfUsable(const std::string& name) {
    Element* e = Find(name);
    return Usable(E(), e) && Do("tap " + e->Name()) && Do("wait 0.5");
  }

  bool Fail(const std::string& kind, const std::string& detail) {
    if (Failed()) return false;
    result_.outcome = {false, kind, OneLine(detail)};
    return false;
  }

 private:
  // Where a tap lands and what it reaches there before it lands, read before it runs.
  struct Gesture {
    bool isTap = false;
    Vec2 at;
    bool onExit = false;     // it lands on the control that leaves the story
    bool onControl = false;  // on any control
    double time = 0;
  };
  Gesture GestureOf(const ScriptCommand& c) {
    Gesture g;
    if (c.verb == "tap") {
      const Element* e = Find(c.args[0]);
      if (!e) return g;
      g.at = E().WindowCentreOf(*e);
    } else if (c.verb == "tap-at") {
      g.at = {std::stof(c.args[0]), std::stof(c.args[1])};
    } else {
      return g;
    }
    g.isTap = true;
    const Element* hit = E().HitTest(E().WindowToDesign(g.at.x, g.at.y));
    g.onExit = QuitsTheStory(hit);
    for (const Element* e = hit; e && !g.onControl; e = e->Parent())
      g.onControl = e->button || e->toggle || e->slider;
    g.time = E().UnscaledTime();
    return g;
  }
  // A tap that lands on Exit leaves the story as it should; one that began on another control
  // (the second tap of a double tap whose first closed what lay over Exit) or that was no tap
  // at all is a finding.
  bool Quitted(const std::string& line, const Gesture& tap) {
    const bool doubleTap = lastTap_.isTap && lastTap_.onControl && !lastTap_.onExit && tap.isTap &&
                           lastTap_.at.x == tap.at.x && lastTap_.at.y == tap.at.y &&
                           tap.time - lastTap_.time <= 0.35;
    if (tap.onExit && !doubleTap)
      return Fail("left", "a tap on the exit control ('" + line + "') left the story");
    return Fail("quit",
                "the story quit after '" + line + "'" +
                    (doubleTap ? ", the second tap of a double tap that began elsewhere" : ""));
  }

  void Watch(const TraceEvent& t) {
    if (t.ev == "reload") {
      ++reloads_;
      lastScreen_ = furthest_ = 0;
      lastProgress_ = E().UnscaledTime();
    }
    if (t.ev != "routine" || t.op != "start") return;
    const int screen = ScreenOf(t.name);
    if (screen < 0) return;
    lastScreen_ = screen;
    deepest_ = std::max(deepest_, screen);
    if (screen > furthest_) {
      furthest_ = screen;
      lastProgress_ = E().UnscaledTime();
    }
  }

  Session session_;
  std::ostringstream trace_;
  ScriptHooks hooks_;
  RunResult result_;
  int lastScreen_ = 0, furthest_ = 0, deepest_ = 0, reloads_ = 0;
  double lastProgress_ = 0;
  Gesture lastTap_;
};

// ---- moving on: resume, close what is open, take every way onward, answer each quiz

struct Answer {
  const char* list;          // a list field of options, or a single control
  std::vector<int> options;  // the right ones, for lists
  const char* slider;        // or a slider field
  float value;
};

const std::vector<Answer>& Answers() {
  static const std::vector<Answer> answers{
      {"Screen15_Options", {2}, nullptr, 0},       {"Screen19_Options", {0}, nullptr, 0},
      {"Screen33_Options", {2}, nullptr, 0},       {"Screen51_Options", {2}, nullptr, 0},
      {"Screen44_Options", {0, 1, 2}, nullptr, 0}, {"Screen68Options", {0, 1, 2}, nullptr, 0},
      {"Screen74_Options", {2}, nullptr, 0},       {"Screen78_Options", {2}, nullptr, 0},
      {"Screen72_Hour1", {}, nullptr, 0},          {nullptr, {}, "Screen39_Slider", 900},
      {nullptr, {}, "Screen48_slider", 50},        {nullptr, {}, "Screen76_slider", 72}};
  return answers;
}

// One step onward, as a person bent on finishing would take it: close the help card or the
// settings, resume, close what is open, start, take Finish or Next, try again, or answer the
// quiz that is up and submit.
class Onward {
 public:
  explicit Onward(Player& p) : p_(p) {}

  bool Move() {
    for (const char* name :
         {"HelpCard_Close", "Settings_Close", "PlayButton", "PauseOverlay_Resume", "AboutClose",
          "StartBtn", "FinishBtn", "NextButton"})
      if (p_.TapIfUsable(name)) return true;
    if (TryAgain()) return true;
    const Element* submit = p_.Find("SubmitBtn");
    if (Shown(submit))
      for (const Answer& a : Answers())
        if (Give(a)) return true;
    return false;
  }

 private:
  bool TryAgain() {
    for (const auto& up : p_.E().Elements()) {
      const Element* e = up.get();
      if (!Usable(p_.E(), e) || e->button->CodeListeners().empty()) continue;
      const std::string_view label = e->button->CodeListeners().back().label;
      if (label.substr(0, 9) == "Try-again") return p_.TapIfUsable(e->Name());
    }
    return false;
  }

  // Answers the quiz if its question is up, then submits.
  bool Give(const Answer& a) {
    if (a.slider) {
      const Element* s = p_.Find(a.slider);
      if (!Shown(s) || !s->slider || !s->slider->Interactable()) return false;
      if (std::fabs(s->slider->Value() - a.value) > 0.5f &&
          !p_.Do("slide " + s->Name() + " " + Fixed(a.value, 0)))
        return false;
      return Submit();
    }
    if (a.options.empty()) {
      const Element* e = p_.Find(a.list);
      if (!Shown(e)) return false;
      return p_.Do("tap " + e->Name()) && p_.Do("wait 0.4") && Submit();
    }
    const Element* first = p_.Find(std::string(a.list) + "[0]");
    if (!Shown(first)) return false;
    for (int i : a.options) {
      const Element* o = p_.Find(std::string(a.list) + "[" + std::to_string(i) + "]");
      if (!o || (o->toggle && o->toggle->IsOn())) continue;
      if (!p_.Do("tap " + o->Name()) || !p_.Do("wait 0.4")) return false;
    }
    return Submit();
  }

  bool Submit() {
    p_.TapIfUsable("SubmitBtn");
    return p_.Do("wait 0.25");
  }

  Player& p_;
};

// ---- the random phase

class Chooser {
 public:
  explicit Chooser(uint64_t seed) : rng_(seed) {}
  // Whole numbers from lo to hi, from the generator's raw output, so that every standard
  // library draws the same ones.
  int Int(int lo, int hi) {
    return lo + static_cast<int>(rng_() % static_cast<uint64_t>(hi - lo + 1));
  }
  double Real(double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(rng_() >> 11) / static_cast<double>(1ull << 53);
  }
  template <class T>
  const T& Pick(const std::vector<T>& v) {
    return v[static_cast<size_t>(Int(0, static_cast<int>(v.size()) - 1))];
  }

 private:
  std::mt19937_64 rng_;
};

struct Controls {
  std::vector<std::string> usable;   // shown, enabled controls (buttons, toggles, sliders)
  std::vector<std::string> visible;  // shown controls, enabled or not
  std::vector<std::string> sliders;  // shown, enabled sliders
};

Controls ControlsOf(Engine& engine) {
  Controls c;
  for (const auto& up : engine.Elements()) {
    const Element* e = up.get();
    if (!(e->button || e->toggle || e->slider) || !Shown(e) || !ScriptSafe(e->Name())) continue;
    if (QuitsTheStory(e) || engine.Find(e->Name()) != e) continue;
    // A control with Exit lying over its centre: a tap there would only leave the story.
    const Vec2 centre = engine.WindowCentreOf(*e);
    if (QuitsTheStory(engine.HitTest(engine.WindowToDesign(centre.x, centre.y)))) continue;
    c.visible.push_back(e->Name());
    if (!ControlInteractable(*e) || !OnTop(engine, e)) continue;
    c.usable.push_back(e->Name());
    if (e->slider) c.sliders.push_back(e->Name());
  }
  return c;
}

class RandomInput {
 public:
  RandomInput(Player& p, uint64_t seed) : p_(p), pick_(seed) {}

  // One event of a person's, some of several lines. The person comes in moods that last a
  // stretch of events: restless (every kind of event) or keen (mostly taking the way on, so
  // that the random events reach the whole story, not only its first screens).
  bool Event() {
    if (--moodLeft_ <= 0) {
      keen_ = pick_.Int(0, 1) == 1;
      moodLeft_ = pick_.Int(20, 80);
    }
    const Controls c = ControlsOf(p_.E());
    struct Kind {
      int restless, keen;
      bool (RandomInput::*make)(const Controls&);
    };
    static constexpr Kind kinds[] = {
        {30, 10, &RandomInput::TapControl}, {8, 2, &RandomInput::TapAnywhere},
        {6, 2, &RandomInput::DoubleTap},    {3, 1, &RandomInput::TripleTap},
        {8, 3, &RandomInput::TapMidway},    {4, 1, &RandomInput::PauseOrResume},
        {3, 1, &RandomInput::SoundSwitch},  {5, 2, &RandomInput::Key},
        {3, 1, &RandomInput::Resize},       {2, 1, &RandomInput::FullScreen},
        {5, 2, &RandomInput::Slide},        {20, 20, &RandomInput::Wait},
        {3, 2, &RandomInput::FewFrames},    {10, 100, &RandomInput::GoOn}};
    auto weight = [&](const Kind& k) { return keen_ ? k.keen : k.restless; };
    int total = 0;
    for (const Kind& k : kinds) total += weight(k);
    int roll = pick_.Int(0, total - 1);
    for (const Kind& k : kinds) {
      if (roll < weight(k)) return (this->*k.make)(c);
      roll -= weight(k);
    }
    return Wait(c);
  }

 private:
  bool TapControl(const Controls& c) {
    if (c.usable.empty()) return Wait(c);
    return p_.Do("tap " + pick_.Pick(c.usable));
  }
  bool TapAnywhere(const Controls& c) {
    Engine& e = p_.E();
    for (int attempt = 0; attempt < 4; ++attempt) {
      const int x = pick_.Int(0, e.screenWidth - 1), y = pick_.Int(0, e.screenHeight - 1);
      const Element* hit =
          e.HitTest(e.WindowToDesign(static_cast<float>(x), static_cast<float>(y)));
      if (QuitsTheStory(hit)) continue;  // leaving the story ends the run, not a finding
      return p_.Do("tap-at " + std::to_string(x) + " " + std::to_string(y));
    }
    return Wait(c);
  }
  bool Repeat(const Controls& c, int times) {
    if (c.usable.empty()) return Wait(c);
    const std::string name = pick_.Pick(c.usable);
    for (int i = 0; i < times; ++i) {
      if (i > 0 && pick_.Int(0, 1) && !p_.Do("frames " + std::to_string(pick_.Int(1, 20))))
        return false;
      if (!p_.Do("tap " + name)) return false;
    }
    return true;
  }
  bool DoubleTap(const Controls& c) { return Repeat(c, 2); }
  bool TripleTap(const Controls& c) { return Repeat(c, 3); }
  // A tap, then another while what the first began is still moving.
  bool TapMidway(const Controls& c) {
    if (c.usable.empty()) return Wait(c);
    if (!p_.Do("tap " + pick_.Pick(c.usable))) return false;
    if (!p_.Do("frames " + std::to_string(pick_.Int(1, 40)))) return false;
    const Controls now = ControlsOf(p_.E());
    if (now.visible.empty()) return true;
    return p_.Do("tap " + pick_.Pick(now.visible));
  }
  bool ShownControl(const char* name) {
    const Element* e = p_.E().Find(name);
    return e && Shown(e);
  }
  bool PauseOrResume(const Controls& c) {
    if (pick_.Int(0, 2) == 0) return p_.Do("key Escape");
    for (const char* name : {"PauseButton", "PlayButton"})
      if (ShownControl(name)) return p_.Do(std::string("tap ") + name);
    return Wait(c);
  }
  bool SoundSwitch(const Controls& c) {
    if (pick_.Int(0, 2) == 0) return p_.Do("key m");
    for (const char* name : {"SoundOn", "SoundOff"})
      if (ShownControl(name)) return p_.Do(std::string("tap ") + name);
    return Wait(c);
  }
  bool Key(const Controls&) {
    static const std::vector<std::string> keys{"Return", "space", "Escape", "m", "F11"};
    return p_.Do("key " + pick_.Pick(keys));
  }
  bool Resize(const Controls&) {
    static const std::vector<std::pair<int, int>> sizes{
        {844, 390}, {390, 844}, {1920, 1080}, {1280, 720}, {2532, 1170}, {1024, 768}, {800, 1280}};
    std::pair<int, int> s = pick_.Pick(sizes);
    if (pick_.Int(0, 3) == 0) s = {pick_.Int(1, 4000), pick_.Int(1, 2000)};
    return p_.Do("resize " + std::to_string(s.first) + " " + std::to_string(s.second));
  }
  bool FullScreen(const Controls&) {
    return p_.Do(std::string("fullscreen ") + (pick_.Int(0, 1) ? "on" : "off"));
  }
  bool Slide(const Controls& c) {
    if (c.sliders.empty()) return Wait(c);
    const std::string name = pick_.Pick(c.sliders);
    const Slider& s = *p_.E().Find(name)->slider;
    const double span = s.max - s.min;
    const double v = pick_.Real(s.min - span / 10, s.max + span / 10);
    return p_.Do("slide " + name + " " + Fixed(v, 2));
  }
  bool Wait(const Controls&) { return p_.Do("wait " + Fixed(pick_.Int(0, 300) / 100.0, 2)); }
  // Often enough a person takes the way on, so that the random events reach the whole story.
  bool GoOn(const Controls& c) { return Onward(p_).Move() || Wait(c); }
  bool FewFrames(const Controls&) { return p_.Do("frames " + std::to_string(pick_.Int(0, 10))); }

  Player& p_;
  Chooser pick_;
  bool keen_ = false;
  int moodLeft_ = 0;
};

// ---- the recovery

class Recovery {
 public:
  Recovery(Player& p, const Budget& b) : p_(p), budget_(b) {}

  bool Run() {
    p_.Note(kRecoveryMarker);
    p_.ResetProgress();
    const double start = p_.Now();
    while (!p_.Failed()) {
      if (AtTheEnd()) {
        p_.Result().storyEndSeconds = p_.Now();
        return true;
      }
      if (p_.Now() - p_.LastProgress() > budget_.noProgressSeconds)
        return p_.Fail("soft-lock", "no later screen for " + Fixed(budget_.noProgressSeconds, 0) +
                                        " s after screen " + std::to_string(p_.FurthestScreen()) +
                                        "; " + Stuck());
      if (p_.Now() - start > budget_.totalSeconds)
        return p_.Fail("soft-lock", "the end screen not reached within " +
                                        Fixed(budget_.totalSeconds, 0) + " s; " + Stuck());
      if (!Onward(p_).Move()) p_.Do("wait 0.25");
    }
    return false;
  }

 private:
  bool AtTheEnd() {
    const Element* end = p_.E().Find("EndScreenParent");
    return end && end->ActiveInHierarchy() && p_.LastScreen() == kScreenEnd;
  }

  // What the screen offers, for the report of a soft-lock.
  std::string Stuck() {
    const Controls c = ControlsOf(p_.E());
    std::string s = "last screen " + std::to_string(p_.LastScreen()) + ", usable:";
    for (const auto& n : c.usable) s += " " + n;
    if (c.usable.empty()) s += " none";
    return s;
  }

  Player& p_;
  Budget budget_;
};

GameManager* ControllerOf(Engine& e) {
  for (const auto& up : e.Elements())
    for (auto& b : up->behaviours)
      if (auto* gm = dynamic_cast<GameManager*>(b.get())) return gm;
  return nullptr;
}

RunResult Finish(Player& p, const Budget& budget) {
  if (!p.Failed()) Recovery(p, budget).Run();
  RunResult r = std::move(p.Result());
  r.trace = p.Trace();
  return r;
}

}  // namespace

RunResult RunSeed(const std::string& scene, uint64_t seed, int events, const Budget& budget) {
  Player p(scene);
  p.Note("# sepsis-monkey --seed " + std::to_string(seed) + " --events " + std::to_string(events));
  RandomInput input(p, seed);
  for (int i = 0; i < events && !p.Failed(); ++i) input.Event();
  p.Result().randomDeepest = p.DeepestScreen();
  return Finish(p, budget);
}

RunResult RunLines(const std::string& scene, const std::vector<std::string>& lines,
                   const Budget& budget, bool recover) {
  Player p(scene);
  for (const std::string& line : lines) {
    if (line == kRecoveryMarker) break;
    if (line.empty() || line[0] == '#') {
      p.Note(line);
      continue;
    }
    if (!p.Do(line)) break;
  }
  if (!recover) {
    RunResult r = std::move(p.Result());
    r.trace = p.Trace();
    return r;
  }
  return Finish(p, budget);
}

Outcome CheckReplay(const std::string& scene, const RunResult& run) {
  Player p(scene);
  std::string text;
  for (const auto& l : run.script) text += l + "\n";
  std::vector<ScriptCommand> commands;
  std::string error;
  if (!ParseScript(text, "replay", commands, error)) return {false, "trace", error};
  for (const ScriptCommand& c : commands) {
    std::string line = c.verb;
    for (const auto& a : c.args) line += " " + a;
    if (!p.Do(line)) break;
  }
  const std::string again = p.Trace();
  if (again == run.trace) return {};
  size_t at = 0;
  while (at < again.size() && at < run.trace.size() && again[at] == run.trace[at]) ++at;
  const size_t line = static_cast<size_t>(std::count(again.begin(), again.begin() + at, '\n')) + 1;
  return {false, "trace", "the replay's trace differs from line " + std::to_string(line)};
}

size_t LiveHeapBytes() {
#ifdef SS_MONKEY_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

namespace {

// The mean of the first and last windows after warm-up.
void Summarise(MemoryFigures& m, const std::vector<size_t>& bytes, int warmUp, int window) {
  const int n = static_cast<int>(bytes.size());
  m.rounds = n;
  if (n < warmUp + 2 * window) {
    m.outcome = {false, "memory", "too few rounds to compare"};
    return;
  }
  auto mean = [&](int from) {
    double sum = 0;
    for (int i = from; i < from + window; ++i)
      sum += static_cast<double>(bytes[static_cast<size_t>(i)]);
    return sum / window;
  };
  const double first = mean(warmUp), last = mean(n - window);
  m.firstBytes = static_cast<size_t>(first);
  m.lastBytes = static_cast<size_t>(last);
  m.changePercent = 100.0 * (last - first) / first;
}

}  // namespace

bool Flat(const MemoryFigures& m, double percent) {
  return m.outcome.ok && std::fabs(m.changePercent) <= percent;
}

MemoryFigures Restarts(const std::string& scene, int rounds, int warmUp, int window) {
  MemoryFigures m;
  auto p = std::make_unique<Player>(scene, false);
  std::vector<size_t> bytes;
  bytes.reserve(static_cast<size_t>(rounds));  // the measure itself may not grow
  for (int i = 0; i < rounds && !p->Failed(); ++i) {
    // Past the title to the first screen, then straight to the end screen and its restart.
    p->Do("wait 4.5");
    p->Do("tap StartBtn");
    p->Do("until interactable NextButton 30");
    if (GameManager* gm = ControllerOf(p->E())) gm->EndScreenOpen();
    p->Do("until routine.end _EndScreenOpen 10");
    p->Do("wait 0.5");
    p->Do("tap BackTobeg");
    p->Do("frames 2");
    if (p->Reloads() != i + 1)
      p->Fail("restart", "round " + std::to_string(i + 1) + " did not restart");
    // The trace of a thousand rounds is not what is measured: only this round's is kept.
    p->Result().script.clear();
    bytes.push_back(LiveHeapBytes());
  }
  m.storySeconds = p->Now();
  m.outcome = p->Result().outcome;
  if (m.outcome.ok) Summarise(m, bytes, warmUp, window);
  return m;
}

MemoryFigures Soak(const std::string& scene, double seconds, int warmUp, int window) {
  MemoryFigures m;
  Player p(scene, false);
  std::vector<size_t> bytes;
  bytes.reserve(static_cast<size_t>(seconds / 10) + 1);
  p.Do("wait 4.5");
  p.Do("tap StartBtn");
  p.Do("until interactable NextButton 30");
  while (!p.Failed() && p.Now() < seconds) {
    // Screen 4: Replay, Back to 3, on to 4 again and to 10; screen 10: Replay, Back to 4, and
    // Back to 3.
    for (const char* line :
         {"tap NextButton", "until listener.set Replay-4 30", "wait 1", "tap BackButton",
          "wait 0.5", "tap BackButton", "until interactable NextButton 30", "tap NextButton",
          "until routine.end _Screen4_Open 30", "tap NextButton", "until listener.set Replay-10 30",
          "wait 1", "tap BackButton", "wait 0.5", "tap BackButton", "wait 0.5", "tap BackButton",
          "until interactable NextButton 30"})
      if (!p.Do(line)) break;
    p.Result().script.clear();
    bytes.push_back(LiveHeapBytes());
  }
  m.storySeconds = p.Now();
  m.outcome = p.Result().outcome;
  if (m.outcome.ok) Summarise(m, bytes, warmUp, window);
  return m;
}

}  // namespace ss::monkey
