// The scheduling rules screen routines rely on.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/world.hpp"

namespace ss::test {
namespace {

struct RoutineTest : ::testing::Test {
  World w;
  Element& holder = w.Add("Holder");
  Probe& owner = w.AddProbe(holder);
  void SetUp() override { w.engine.Activate(); }
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCallUpToItsFirstWait) {
  std::vector<std::string> log;
  auto r = [&]() -> Routine {
    log.push_back("step 0");
    co_await Wait(1);
    log.push_back("step 1");
  };
  owner.StartCoroutine("R", r());
  log.push_back("caller goes on");
  EXPECT_EQ(log, (std::vector<std::string>{"step 0", "caller goes on"}));
  w.Frames(60);
  EXPECT_EQ(log.back(), "step 1");
}

struct WaitCase {
  int fps;
  double seconds;
  int frames;  // frames after the start frame on which the routine resumes
};
class WaitIsFrameExact : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitIsFrameExact, ResumesOnTheFirstFrameThatReachesTheTarget) {
  const WaitCase c = GetParam();
  World w;
  Probe& p = w.AddProbe(w.Add("Holder"));
  w.engine.Activate();
  w.Frames(3, 1.0 / c.fps);  // start mid-story, not at time 0
  uint64_t resumedAt = 0;
  const uint64_t startedAt = w.engine.Frame();
  auto r = [&]() -> Routine {
    co_await Wait(c.seconds);
    resumedAt = w.engine.Frame();
  };
  p.StartCoroutine("R", r());
  for (int i = 0; i < c.frames + 5 && !resumedAt; ++i) w.Frames(1, 1.0 / c.fps);
  EXPECT_EQ(resumedAt - startedAt, static_cast<uint64_t>(c.frames));
}

INSTANTIATE_TEST_SUITE_P(Rates, WaitIsFrameExact,
                         ::testing::Values(WaitCase{60, 0.25, 15}, WaitCase{60, 1.0, 60},
                                           WaitCase{60, 0.3, 18}, WaitCase{60, 20.8, 1248},
                                           WaitCase{30, 0.5, 15}, WaitCase{120, 0.75, 90},
                                           WaitCase{60, 0.0, 1}, WaitCase{60, 0.001, 1}));

TEST_F(RoutineTest, TimedWaitsFreezeAtTimeScaleZeroWhileFrameWaitsAdvance) {
  int timed = 0, framed = 0;
  auto byTime = [&]() -> Routine {
    for (;;) {
      co_await Wait(0.5);
      ++timed;
    }
  };
  auto byFrame = [&]() -> Routine {
    for (;;) {
      co_await NextFrame();
      ++framed;
    }
  };
  owner.StartCoroutine("T", byTime());
  owner.StartCoroutine("F", byFrame());
  w.engine.SetTimeScale(0);
  w.Frames(120);
  EXPECT_EQ(timed, 0);
  EXPECT_EQ(framed, 120);
  w.engine.SetTimeScale(1);
  w.Frames(1);  // the new scale applies from the next frame
  w.Frames(30);
  EXPECT_EQ(timed, 1);
}

TEST_F(RoutineTest, StopByNameStopsEveryInstanceAlsoOneStartedInTheSameFrame) {
  int steps = 0;
  auto r = [&]() -> Routine {
    for (;;) {
      co_await NextFrame();
      ++steps;
    }
  };
  owner.StartCoroutine("Twice", r());
  w.Frames(2);
  owner.StartCoroutine("Twice", r());  // a double tap
  owner.StartCoroutine("Other", r());
  owner.StopCoroutine("Twice");
  steps = 0;
  w.Frames(5);
  EXPECT_EQ(steps, 5);  // only "Other" runs
  EXPECT_EQ(w.engine.Routines().RunningCount(), 1u);
}

TEST_F(RoutineTest, ARoutineStartedWithAHandleIsNotStoppedByName) {
  bool ended = false;
  auto r = [&]() -> Routine {
    co_await Wait(0.1);
    ended = true;
  };
  const RoutineHandle h = owner.StartRoutine("R", r());
  owner.StopCoroutine("R");
  w.Frames(10);
  EXPECT_TRUE(ended);
  owner.StopCoroutine(h);  // ended: does nothing
}

struct Counted {
  static inline int alive = 0;
  Counted() { ++alive; }
  Counted(const Counted&) { ++alive; }
  ~Counted() { --alive; }
};

TEST_F(RoutineTest, StoppingARoutineDestroysItsLocalsAndAStaleHandleReachesNothing) {
  auto r = [&]() -> Routine {
    Counted c;
    for (;;) co_await NextFrame();
  };
  const RoutineHandle first = owner.StartRoutine("R", r());
  EXPECT_EQ(Counted::alive, 1);
  owner.StopCoroutine(first);
  EXPECT_EQ(Counted::alive, 0);
  const RoutineHandle second = owner.StartRoutine("R", r());  // reuses the slot
  EXPECT_EQ(second.slot, first.slot);
  owner.StopCoroutine(first);
  EXPECT_TRUE(w.engine.Routines().IsRunning(second));
  owner.StopAllCoroutines();
  EXPECT_EQ(Counted::alive, 0);
}

TEST_F(RoutineTest, ARoutineMayStopItselfOrBeStoppedByAHandlerItRuns) {
  int after = 0;
  RoutineHandle self;
  auto selfStopping = [&]() -> Routine {
    co_await NextFrame();
    owner.StopCoroutine(self);  // finishes this step, never resumes
    ++after;
    co_await NextFrame();
    ++after;
  };
  self = owner.StartRoutine("Self", selfStopping());
  auto byName = [&]() -> Routine {
    owner.StopCoroutine("ByName");  // stops itself inside its own start call
    ++after;
    co_await NextFrame();
    ++after;
  };
  owner.StartCoroutine("ByName", byName());
  w.Frames(5);
  EXPECT_EQ(after, 2);
  EXPECT_EQ(w.engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ResumeOrderWithinAFrameIsStartOrderAndNewcomersWait) {
  std::vector<std::string> log;
  auto second = [&]() -> Routine {
    log.push_back("B starts");
    co_await NextFrame();
    log.push_back("B resumes");
  };
  auto first = [&]() -> Routine {
    co_await NextFrame();
    log.push_back("A resumes");
    owner.StartCoroutine("B", second());  // begun during the resume phase
  };
  owner.StartCoroutine("A", first());
  w.Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"A resumes", "B starts"}));
  w.Frames(1);
  EXPECT_EQ(log.back(), "B resumes");
}

// The frame-wait queue is put back in start order after starts: a routine started by the first
// one queues ahead of those resumed after it, and a stopped routine leaves a gap.
TEST_F(RoutineTest, ResumeOrderStaysStartOrderWhileRoutinesStartOthersAndStop) {
  std::vector<std::string> log;
  auto loop = [&](std::string name) -> Routine {
    for (;;) {
      log.push_back(name);
      co_await NextFrame();
    }
  };
  int started = 0;
  auto starter = [&]() -> Routine {
    for (;;) {
      log.push_back("A");
      if (started < 2) owner.StartRoutine("New", loop(started++ ? "F" : "E"));
      co_await NextFrame();
    }
  };
  owner.StartRoutine("A", starter());  // starts E in its first step: E comes second
  const RoutineHandle b = owner.StartRoutine("B", loop("B"));
  owner.StartRoutine("C", loop("C"));
  const std::vector<std::vector<std::string>> frames = {
      {"A", "F", "E", "B", "C"},  // A starts F, whose first step runs at once
      {"A", "E", "C", "F"},       // F, queued right after A, waits for its turn; B was stopped
      {"A", "E", "C", "F"},
  };
  for (size_t i = 0; i < frames.size(); ++i) {
    log.clear();
    w.Frames(1);
    EXPECT_EQ(log, frames[i]) << "frame " << i + 1;
    if (i == 0) owner.StopCoroutine(b);
  }
}

// Frames come from the pool; more routines of one size than it holds, or a frame too big for
// any of its blocks, take theirs from the heap and give it back, and run as any other.
TEST_F(RoutineTest, RoutinesBeyondThePoolRunOnFramesFromTheHeap) {
  RoutineFramePool& pool = RoutineFramePool::Get();
  int resumes = 0;
  auto tiny = [&]() -> Routine {
    co_await NextFrame();
    ++resumes;
  };
  auto huge = [&]() -> Routine {
    char scratch[4096] = {};
    co_await NextFrame();
    resumes += scratch[4095] + 1;
  };
  // The size class of the small routine's frame (it depends on the compiler and its options).
  std::vector<size_t> inUse;
  for (size_t c = 0; c < RoutineFramePool::kClasses; ++c) inUse.push_back(pool.Stats(c).inUse);
  owner.StartRoutine("Tiny", tiny());
  size_t c = 0;
  while (c < RoutineFramePool::kClasses && pool.Stats(c).inUse == inUse[c]) ++c;
  ASSERT_LT(c, RoutineFramePool::kClasses);
  const uint64_t heapBefore = pool.HeapFrames();
  const size_t more = pool.Stats(c).capacity - pool.Stats(c).inUse + 5;
  for (size_t i = 0; i < more; ++i) owner.StartRoutine("Tiny", tiny());
  owner.StartRoutine("Huge", huge());
  EXPECT_EQ(pool.HeapFrames() - heapBefore, 5u + 1u);
  w.Frames(1);
  EXPECT_EQ(resumes, static_cast<int>(more) + 1 + 1);
  EXPECT_EQ(w.engine.Routines().RunningCount(), 0u);
  EXPECT_EQ(pool.Stats(c).inUse, inUse[c]);  // every pooled frame went back
}

TEST_F(RoutineTest, StartingOnAHiddenElementDoesNothingAndSaysSo) {
  holder.SetActive(false);
  bool ran = false;
  auto r = [&]() -> Routine {
    ran = true;
    co_return;
  };
  EXPECT_FALSE(owner.StartCoroutine("R", r()));
  EXPECT_FALSE(ran);
  EXPECT_EQ(w.Only("log").size(), 1u);
}

TEST_F(RoutineTest, TraceNamesStartStopAndEnd) {
  auto r = [&]() -> Routine { co_await Wait(0.05); };
  owner.StartCoroutine("_Screen4_Open", r());
  owner.StartCoroutine("_Screen10_Open", r());
  owner.StopCoroutine("_Screen10_Open");
  w.Frames(5);
  EXPECT_EQ(w.Only("routine"),
            (std::vector<std::string>{"routine start _Screen4_Open", "routine start _Screen10_Open",
                                      "routine stop _Screen10_Open", "routine end _Screen4_Open"}));
}

// A hundred sleepers on one long wait all wake on the frame that reaches it, not one before,
// in the order they were started. (That they cost nothing while asleep is the benchmarks' job.)
TEST_F(RoutineTest, SleepersOnALongWaitWakeTogetherOnTheFrameTheirTimeComesInStartOrder) {
  std::vector<int> woke;
  uint64_t at = 0;
  auto r = [&](int i) -> Routine {
    co_await Wait(1000);
    woke.push_back(i);
    at = w.engine.Frame();
  };
  for (int i = 0; i < 100; ++i) owner.StartRoutine("Sleeper", r(i));
  const uint64_t start = w.engine.Frame();
  w.Frames(59999);
  EXPECT_TRUE(woke.empty());
  w.Frames(1);
  ASSERT_EQ(woke.size(), 100u);
  EXPECT_TRUE(std::is_sorted(woke.begin(), woke.end()));
  EXPECT_EQ(at, start + 60000);
}

TEST_F(RoutineTest, ManyFrameWaitsDoNotGrowTheStack) {
  long n = 0;
  auto r = [&]() -> Routine {
    for (;;) {
      co_await NextFrame();
      ++n;
    }
  };
  owner.StartCoroutine("Loop", r());
  w.Frames(200000);
  EXPECT_EQ(n, 200000);
}

}  // namespace
}  // namespace ss::test
