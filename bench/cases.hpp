// The workloads measured by the benchmarks. Each one is set up by its constructor and then run
// one frame at a time by Frame(), so that the timed benchmarks (ss_bench) and the instruction
// counter (ss_bench_count, run under callgrind) measure exactly the same code.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/coro.hpp"
#include "platform/engine.hpp"
#include "platform/reflect.hpp"
#include "platform/routine.hpp"

#include <tweeny.h>

namespace bench {

// ---------------------------------------------------------------------------------------------
// 1. A whole frame of a synthetic scene built in code: 500 elements (10 groups, each a group
// element and 49 children with images), 50 behaviours each running one routine (25 resumed
// every frame, 25 on timed waits of 0.1-2 s), about 100 live tweens restarted by those
// routines, and 20 animators playing looping clips.
class SceneFrame {
 public:
  static constexpr int kGroups = 10;
  static constexpr int kPerGroup = 50;  // the group element and its 49 children
  static constexpr int kBehavioursPerGroup = 5;
  static constexpr int kAnimatorsPerGroup = 2;
  static constexpr double kDt = 1.0 / 60.0;

  SceneFrame();
  void Frame() { engine.Step(kDt); }
  // Runs frames until every routine has been through several of its waits.
  void WarmUp(int frames = 600) {
    for (int i = 0; i < frames; ++i) Frame();
  }

  ss::Engine engine;
  std::vector<ss::Element*> groups;
  std::vector<std::vector<ss::Element*>> items;  // the children of each group
};

// ---------------------------------------------------------------------------------------------
// 2. Tweens stepped once a frame: ours (ss::TweenSystem) and tweeny's, on the same targets
// (elements), with the same easing (quadratic out), the same duration (2 s) and the same step
// (16 ms; tweeny counts in whole milliseconds). Every tween of a set starts together and,
// once all have ended, the set is started again, so restarts cost both sides 1 frame in 125.
constexpr float kTweenSeconds = 2.0f;
constexpr float kTweenDt = 0.016f;
constexpr int kTweenMs = 2000;
constexpr int32_t kTweenDtMs = 16;

class TweenTargets {
 public:
  explicit TweenTargets(int n);
  ss::Engine engine;
  std::vector<ss::Element*> targets;
};

class OurFloatTweens : public TweenTargets {
 public:
  explicit OurFloatTweens(int n);
  void Frame() {
    tweens_.Advance(kTweenDt);
    if (tweens_.Count() == 0) Restart();
  }

 private:
  void Restart();
  ss::TweenSystem& tweens_;
};

class OurColorTweens : public TweenTargets {
 public:
  explicit OurColorTweens(int n);
  void Frame() {
    tweens_.Advance(kTweenDt);
    if (tweens_.Count() == 0) Restart();
  }

 private:
  void Restart();
  ss::TweenSystem& tweens_;
};

class TweenyFloatTweens : public TweenTargets {
 public:
  explicit TweenyFloatTweens(int n);
  void Frame() {
    for (size_t i = 0; i < tweens_.size(); ++i) targets[i]->position.x = tweens_[i].step(kTweenDtMs);
    if (tweens_.front().progress() >= 1.0f)
      for (auto& t : tweens_) t.seek(0.0f, true);
  }

 private:
  std::vector<tweeny::tween<float>> tweens_;
};

class TweenyColorTweens : public TweenTargets {
 public:
  explicit TweenyColorTweens(int n);
  void Frame() {
    for (size_t i = 0; i < tweens_.size(); ++i) {
      const auto& v = tweens_[i].step(kTweenDtMs);
      targets[i]->image->color = {v[0], v[1], v[2], v[3]};
    }
    if (tweens_.front().progress() >= 1.0f)
      for (auto& t : tweens_) t.seek(0.0f, true);
  }

 private:
  std::vector<tweeny::tween<float, float, float, float>> tweens_;
};

// ---------------------------------------------------------------------------------------------
// 3. Routine resumes. `frameRoutines` routines loop on `co_await ss::NextFrame()` (each adds one
// to its own counter per resume; one shared counter would chain every resume to the last) and `sleepers` routines sleep on a wait far beyond the run; each
// Frame() is the scheduler's part of an engine frame: BeginFrame and ResumeDue.
class SchedulerFrames {
 public:
  SchedulerFrames(int frameRoutines, int sleepers);
  void Frame() {
    ++frame_;
    now_ += 1.0 / 60.0;
    scheduler.BeginFrame(now_, frame_);
    scheduler.ResumeDue();
  }
  uint64_t Resumes() const;
  ss::Scheduler scheduler;

 private:
  std::vector<uint64_t> counters_;
  uint64_t frame_ = 0;
  double now_ = 0;
};

// The floor: bare C++20 coroutines (a minimal generator-like type that suspends in a loop),
// each resumed through its handle once a Frame(), doing the same work as the routines above.
class BareCoroutines {
 public:
  explicit BareCoroutines(int n);
  ~BareCoroutines();
  BareCoroutines(const BareCoroutines&) = delete;
  BareCoroutines& operator=(const BareCoroutines&) = delete;
  void Frame() {
    for (ss::co::coroutine_handle<> h : handles_) h.resume();
  }
  uint64_t Resumes() const;

 private:
  std::vector<ss::co::coroutine_handle<>> handles_;
  std::vector<uint64_t> counters_;
};

// 3b. Routines started while frames run, as a story's routines and handlers start others. One
// starter routine and `others` more loop on `co_await ss::NextFrame()`; in every frame the
// starter, the first to resume, starts a routine that counts one resume, waits one frame and
// ends. The newcomer's first step queues it for the next frame ahead of the routines resumed
// after the starter, so every frame puts the frame-wait queue back in start order, takes a
// routine frame (from the pool, reserved here as the engine does at load) and gives one back.
class StartingFrames {
 public:
  explicit StartingFrames(int others);
  void Frame() {
    ++frame_;
    now_ += 1.0 / 60.0;
    scheduler.BeginFrame(now_, frame_);
    scheduler.ResumeDue();
  }
  uint64_t Resumes() const;  // of the looping routines, the starter included
  uint64_t Starts() const { return started_; }
  ss::Scheduler scheduler;

 private:
  ss::Routine Starter();
  std::vector<uint64_t> counters_;
  uint64_t started_ = 0, shortResumes_ = 0;
  uint64_t frame_ = 0;
  double now_ = 0;
};

// ---------------------------------------------------------------------------------------------
// 4. Loading a scene of `elements` elements from JSON text generated in code: groups of
// images, captions with sizes, a few buttons with show/hide bindings, and a looping clip.
// The scene has no behaviours, so it loads with an empty type registry: the figure is the
// loader's and the engine's, whatever the story's own types do.
std::string MakeSceneText(int elements);
const ss::TypeRegistry& NoTypes();

}  // namespace bench
