#include "cases.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>
#include <type_traits>
#include <nlohmann/json.hpp>

#include "platform/element.hpp"
#include "platform/reflect.hpp"

namespace bench {
namespace {

// Joins text and numbers ("group", 3, "/item", 7). Appending piece by piece also keeps g++ 12
// from a false -Wrestrict warning on `"literal" + std::to_string(n)`.
template <class... Parts>
std::string Cat(const Parts&... parts) {
  std::string s;
  auto add = [&s](const auto& p) {
    if constexpr (std::is_arithmetic_v<std::decay_t<decltype(p)>>)
      s += std::to_string(p);
    else
      s += p;
  };
  (add(parts), ...);
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// 1. The synthetic scene

namespace {

// Durations of the timed waits, 0.1 .. 2 s.
float WaitSeconds(int behaviour, int step) {
  const int k = (behaviour * 7 + step * 13) % 20;
  return 0.1f + 1.9f * static_cast<float>(k) / 19.0f;
}

// A tween advances in the frame that creates it (the engine steps tweens after routines), so a
// tween as long as the wait that follows it ends one frame before the routine wakes. Tweens
// here last one frame longer, so that a routine's next tweens exist before the last ones end and
// the scene always has its 100 live tweens.
constexpr float kOverlap = static_cast<float>(SceneFrame::kDt);

// A behaviour that runs one routine from its first activation. "Pulse" resumes every frame,
// nudges its element and restarts a 0.5 s tween every 30 frames (one live tween); "Choreography"
// starts three tweens (move, colour, scale) lasting as long as its next timed wait, then waits.
class BenchBehaviour : public ss::Behaviour {
 public:
  static const ss::TypeInfo& StaticType() {
    static const ss::TypeInfo info{"BenchBehaviour",
                                   [] { return static_cast<ss::Behaviour*>(new BenchBehaviour); },
                                   {},
                                   {}};
    return info;
  }
  const ss::TypeInfo& Type() const override { return StaticType(); }

  bool everyFrame = true;
  int index = 0;
  std::array<ss::Element*, 3> targets{};

  void OnFirstActivate() override {
    if (everyFrame)
      StartCoroutine("Pulse", Pulse());
    else
      StartCoroutine("Choreography", Choreography());
  }

 private:
  ss::Routine Pulse() {
    ss::TweenSystem& tweens = GetEngine().Tweens();
    ss::Element& self = GetElement();
    for (int frame = 0;; ++frame) {
      if (frame % 30 == 0) tweens.MoveX(*targets[0], (frame / 30) % 2 ? -200.0f : 200.0f, kOverlap + 0.5f);
      self.rotation.z = std::fmod(self.rotation.z + 1.5f, 360.0f);
      co_await ss::NextFrame();
    }
  }

  ss::Routine Choreography() {
    ss::TweenSystem& tweens = GetEngine().Tweens();
    for (int step = 0;; ++step) {
      const float d = WaitSeconds(index, step);
      const float s = step % 2 ? 1.0f : 1.25f;
      const ss::Vec3 to{static_cast<float>((step * 37) % 400 - 200), static_cast<float>((step * 53) % 300 - 150), 0};
      tweens.Move(*targets[0], to, kOverlap + d);
      tweens.ImageColor(*targets[1], {step % 2 ? 1.0f : 0.4f, 0.6f, step % 3 ? 0.2f : 0.9f, 1.0f}, kOverlap + d);
      tweens.Scale(*targets[2], {s, s, 1}, kOverlap + d);
      co_await ss::Wait(d);
    }
  }
};

ss::Clip MakeClip(const std::string& name, float length, std::vector<ss::ClipProp> props) {
  ss::Clip c;
  c.name = name;
  c.length = length;
  c.loop = true;
  int n = 0;
  for (ss::ClipProp p : props) {
    ss::ClipTrack t;
    t.prop = p;
    const int keys = 3 + n % 3;
    for (int k = 0; k < keys; ++k) {
      const float time = length * static_cast<float>(k) / static_cast<float>(keys - 1);
      const float value = p == ss::ClipProp::ColorA ? (k % 2 ? 0.3f : 1.0f)
                          : p == ss::ClipProp::ScaleX ? (k % 2 ? 1.2f : 1.0f)
                                                       : static_cast<float>((k * 29 + n * 11) % 60 - 30);
      t.keys.push_back({time, value});
    }
    c.tracks.push_back(std::move(t));
    ++n;
  }
  return c;
}

}  // namespace

SceneFrame::SceneFrame() {
  using P = ss::ClipProp;
  engine.clips["bob"] = MakeClip("bob", 1.0f, {P::PosY, P::ColorA});
  engine.clips["spin"] = MakeClip("spin", 1.5f, {P::RotZ, P::ScaleX, P::ScaleY});
  engine.clips["sway"] = MakeClip("sway", 2.0f, {P::PosX, P::PosY, P::RotZ, P::ColorA});
  engine.clips["glow"] = MakeClip("glow", 2.5f, {P::ColorR, P::ColorG, P::ColorB, P::ScaleX});
  const ss::Clip* clips[] = {&engine.clips["bob"], &engine.clips["spin"], &engine.clips["sway"],
                             &engine.clips["glow"]};

  int behaviourIndex = 0, animatorIndex = 0;
  for (int g = 0; g < kGroups; ++g) {
    ss::Element& group = engine.CreateElement(Cat("group", g), nullptr);
    group.position = {static_cast<float>(g * 150 - 700), 0, 0};
    group.size = {140, 1000};
    groups.push_back(&group);
    items.emplace_back();
    for (int i = 0; i < kPerGroup - 1; ++i) {
      ss::Element& e = engine.CreateElement(Cat("group", g, "/item", i), &group);
      e.position = {0, static_cast<float>(i * 20 - 490), 0};
      e.size = {100, 16};
      e.image = std::make_unique<ss::Image>();
      e.image->color = {0.2f + 0.01f * i, 0.5f, 0.8f, 1};
      items.back().push_back(&e);
    }
    auto& kids = items.back();
    for (int b = 0; b < kBehavioursPerGroup; ++b) {
      auto* beh = new BenchBehaviour;
      beh->index = behaviourIndex++;
      beh->everyFrame = beh->index % 2 == 0;  // 25 of each kind
      // Each behaviour tweens its own three children of the group, away from the animated ones.
      beh->targets = {kids[10 + 3 * b], kids[11 + 3 * b], kids[12 + 3 * b]};
      kids[b]->behaviours.emplace_back(beh);
      engine.AttachBehaviour(*beh, *kids[b]);
    }
    for (int a = 0; a < kAnimatorsPerGroup; ++a) {
      ss::Element& owner = *kids[40 + 4 * a];
      owner.animator = std::make_unique<ss::Animator>(owner);
      const ss::Clip* clip = clips[animatorIndex++ % 4];
      owner.animator->clip = clip;
      // The first track drives the owner, the others its following siblings.
      for (size_t t = 0; t < clip->tracks.size(); ++t) owner.animator->targets.push_back(kids[40 + 4 * a + t]);
    }
  }
  engine.Activate();
}

// ---------------------------------------------------------------------------------------------
// 2. Tweens

TweenTargets::TweenTargets(int n) {
  for (int i = 0; i < n; ++i) {
    ss::Element& e = engine.CreateElement(Cat("t", i), nullptr);
    e.image = std::make_unique<ss::Image>();
    e.image->color = {0, 0, 0, 1};
    targets.push_back(&e);
  }
}

OurFloatTweens::OurFloatTweens(int n) : TweenTargets(n), tweens_(engine.Tweens()) { Restart(); }
void OurFloatTweens::Restart() {
  for (ss::Element* e : targets) tweens_.MoveX(*e, e->position.x > 50 ? 0.0f : 100.0f, kTweenSeconds);
}

OurColorTweens::OurColorTweens(int n) : TweenTargets(n), tweens_(engine.Tweens()) { Restart(); }
void OurColorTweens::Restart() {
  for (ss::Element* e : targets) {
    const float to = e->image->color.r > 0.5f ? 0.0f : 1.0f;
    tweens_.ImageColor(*e, {to, to * 0.5f, 1 - to, 1}, kTweenSeconds);
  }
}

TweenyFloatTweens::TweenyFloatTweens(int n) : TweenTargets(n) {
  tweens_.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    tweens_.push_back(tweeny::from(0.0f).to(100.0f).during(kTweenMs).via(tweeny::easing::quadraticOut));
}

TweenyColorTweens::TweenyColorTweens(int n) : TweenTargets(n) {
  tweens_.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    tweens_.push_back(tweeny::from(0.0f, 0.0f, 0.0f, 1.0f)
                          .to(1.0f, 0.5f, 0.0f, 1.0f)
                          .during(kTweenMs)
                          .via(tweeny::easing::quadraticOut));
}

// ---------------------------------------------------------------------------------------------
// 3. Routines

namespace {

ss::Routine EveryFrame(uint64_t* counter) {
  for (;;) {
    ++*counter;
    co_await ss::NextFrame();
  }
}

ss::Routine LongSleep(uint64_t* counter) {
  for (;;) {
    ++*counter;
    co_await ss::Wait(1e9);
  }
}

// The minimal coroutine: suspends at the start and at every loop turn; the owner destroys it.
struct Bare {
  struct promise_type {
    Bare get_return_object() { return {ss::co::coroutine_handle<promise_type>::from_promise(*this)}; }
    ss::co::suspend_always initial_suspend() noexcept { return {}; }
    ss::co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {}
  };
  ss::co::coroutine_handle<promise_type> handle;
};

Bare BareLoop(uint64_t* counter) {
  for (;;) {
    ++*counter;
    co_await ss::co::suspend_always{};
  }
}

}  // namespace

SchedulerFrames::SchedulerFrames(int frameRoutines, int sleepers)
    : counters_(static_cast<size_t>(frameRoutines + sleepers)) {
  uint64_t* c = counters_.data();
  for (int i = 0; i < sleepers; ++i) scheduler.Start(nullptr, "sleeper", false, LongSleep(c++));
  for (int i = 0; i < frameRoutines; ++i) scheduler.Start(nullptr, "frame", false, EveryFrame(c++));
  std::fill(counters_.begin(), counters_.end(), 0);
}

uint64_t SchedulerFrames::Resumes() const {
  return std::accumulate(counters_.begin(), counters_.end(), uint64_t{0});
}

BareCoroutines::BareCoroutines(int n) : counters_(static_cast<size_t>(n)) {
  for (int i = 0; i < n; ++i) {
    auto h = BareLoop(&counters_[static_cast<size_t>(i)]).handle;
    h.resume();  // up to its first suspension, as Scheduler::Start does
    handles_.push_back(h);
  }
  std::fill(counters_.begin(), counters_.end(), 0);
}

uint64_t BareCoroutines::Resumes() const {
  return std::accumulate(counters_.begin(), counters_.end(), uint64_t{0});
}

BareCoroutines::~BareCoroutines() {
  for (auto h : handles_) h.destroy();
}

namespace {
ss::Routine OneFrameAndEnd(uint64_t* counter) {
  ++*counter;
  co_await ss::NextFrame();
  ++*counter;
}
}  // namespace

StartingFrames::StartingFrames(int others) : counters_(static_cast<size_t>(others)) {
  // Room for every frame it runs (all of one size) and more, as the engine makes at load.
  ss::RoutineFramePool::Get().Reserve(2 * static_cast<size_t>(others) + 32);
  scheduler.Start(nullptr, "starter", false, Starter());
  for (uint64_t& c : counters_) scheduler.Start(nullptr, "frame", false, EveryFrame(&c));
}

ss::Routine StartingFrames::Starter() {
  for (;;) {
    ++started_;
    scheduler.Start(nullptr, "short", false, OneFrameAndEnd(&shortResumes_));
    co_await ss::NextFrame();
  }
}

uint64_t StartingFrames::Resumes() const {
  return started_ + std::accumulate(counters_.begin(), counters_.end(), uint64_t{0});
}

// ---------------------------------------------------------------------------------------------
// 4. Scene text

const ss::TypeRegistry& NoTypes() {
  static const ss::TypeRegistry types;
  return types;
}

std::string MakeSceneText(int elements) {
  using nlohmann::json;
  json scene;
  scene["settings"] = {{"cameraSize", 5.4}};
  scene["clips"]["wobble"] = {
      {"length", 1.5},
      {"loop", true},
      {"tracks", json::array({{{"path", ""}, {"prop", "rot.z"}, {"keys", {{0, 0}, {0.75, 10}, {1.5, 0}}}},
                              {{"path", "0"}, {"prop", "color.a"}, {"keys", {{0, 1}, {1.5, 0.5}}}}})}};
  json top = json::array();
  int made = 0, group = 0;
  while (made < elements) {
    json g;
    g["name"] = Cat("screen", group);
    g["pos"] = {0, 0};
    g["size"] = {1920, 1080};
    g["active"] = group == 0;
    g["image"] = {{"color", {0.95, 0.95, 0.97, 1}}};
    ++made;
    json kids = json::array();
    for (int i = 0; i < 49 && made < elements; ++i, ++made) {
      json e;
      const std::string name = Cat("s", group, "_e", i);
      e["name"] = name;
      e["pos"] = {(i % 7) * 200 - 600, (i / 7) * 120 - 360};
      e["size"] = {180, 100};
      e["image"] = {{"color", {0.1 + 0.01 * i, 0.4, 0.8, 1}}};
      if (i % 4 == 1)
        e["caption"] = {{"text", Cat("Caption number ", i, " of screen ", group)},
                        {"color", {0, 0, 0, 1}},
                        {"size", 36},
                        {"align", i % 8 == 1 ? "left" : "center"}};
      if (i % 12 == 5) {
        const std::string next = Cat("screen", group + 1);
        e["button"] = {{"onClick", json::array({{{"hide", Cat("screen", group)}}, {{"show", next}}})}};
      }
      if (i == 0) e["animator"] = {{"clip", "wobble"}};
      if (i == 0) {
        // the clip's track "0" needs a child
        e["children"] = json::array({{{"name", name + "_c"}, {"size", {20, 20}}, {"image", {{"color", {1, 0, 0, 1}}}}}});
        ++made;
      }
      kids.push_back(std::move(e));
    }
    g["children"] = std::move(kids);
    top.push_back(std::move(g));
    ++group;
  }
  // The last screen's buttons lead nowhere: point them back at the first screen.
  const std::string last = Cat("screen", group);
  std::string text = json{{"settings", scene["settings"]}, {"clips", scene["clips"]}, {"elements", top}}.dump(1);
  for (size_t p = 0; (p = text.find(Cat("\"", last, "\""), p)) != std::string::npos;)
    text.replace(p, last.size() + 2, "\"screen0\"");
  return text;
}

}  // namespace bench
