// No frame after the first allocates: the default story played headless with the trace off,
// from the title through every screen built so far and every quiz path, with the Back and
// Replay handlers, pause and resume, the sound switch, the keyboard's focus and taps while screens
// change, counting the heap allocations of every frame (this test program replaces the global
// operator new).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "frame/game_manager.hpp"
#include "platform/routine.hpp"
#include "quiz/score_manager.hpp"
#include "session/script.hpp"
#include "session/session.hpp"

namespace ss::test {
namespace {

// The story in a session with nothing on the trace. Every frame's allocations are counted,
// with those of the input posted before it; a frame after the first that allocates is kept,
// with the stretch of the story it was in. The driver's own look-ups between frames (which
// routines run, which label Next has) are not counted: they are not part of any frame.
class CountedRun {
 public:
  struct AllocatingFrame {
    uint64_t frame;
    std::string stretch;
    bench::AllocStats stats;
  };

  CountedRun() : session_(SS_ASSET_DIR "/story.json") {
    for (const auto& p : session_.Load()) ADD_FAILURE() << p.Line();
    for (auto& el : E().Elements())
      for (auto& b : el->behaviours)
        if (auto* g = dynamic_cast<GameManager*>(b.get())) gm = g;
    EXPECT_FALSE(E().GetTrace().Enabled());
  }

  Engine& E() { return session_.GetEngine(); }
  void Stretch(std::string what) { stretch_ = std::move(what); }
  const std::vector<AllocatingFrame>& Allocating() const { return allocating_; }

  void Frame() {
    bench::StartCountingAllocations();
    session_.Step(1.0 / 60);
    const bench::AllocStats frame = bench::StopCountingAllocations();
    if (E().Frame() > 1 && (input_.count || frame.count)) {
      AllocatingFrame a{E().Frame(), stretch_, input_.count ? input_ : frame};
      a.stats.count = input_.count + frame.count;
      allocating_.push_back(std::move(a));
    }
    input_ = {};
  }
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) Frame();
  }

  // A tap at the element's centre, delivered by the next frame.
  void Press(const std::string& name) {
    Element* e = ResolveElementName(E(), name);
    ASSERT_NE(e, nullptr) << name;
    const Vec2 p = E().WindowCentreOf(*e);
    PostInput([&] {
      E().PointerDown(p.x, p.y);
      E().PointerUp(p.x, p.y);
    });
  }
  void Tap(const std::string& name) {
    Press(name);
    Frame();
  }
  void Key(ss::Key k) {
    PostInput([&] { E().KeyPress(k); });
    Frame();
  }
  // Every control but Next, Back and Submit (which lies over Next) in one frame: those would
  // take the story elsewhere.
  void TapEverything() {
    for (const char* name : {"StartBtn", "AboutBtn", "Screen15_Options[0]", "Screen15_Options[1]",
                             "Screen15_Options[2]", "Screen19_Options[0]", "Screen19_Options[1]",
                             "Screen17_TryAgainButton", "SoundOn", "SoundOff"})
      Press(name);
    Frame();
  }

  // Steps until `done` holds; fails the test after `limit` seconds.
  void Until(const std::function<bool()>& done, const std::string& what, double limit = 30) {
    for (int i = 0; i < limit * 60; ++i) {
      if (done()) return;
      Frame();
    }
    ADD_FAILURE() << "not seen within " << limit << " s: " << what << " (" << stretch_ << ")";
  }
  void UntilEnded(const std::string& routine) {
    Until(
        [&] {
          for (const RoutineInfo& r : E().Routines().Running())
            if (r.name == routine) return false;
          return true;
        },
        routine + " ends");
  }
  void UntilNextLeadsTo(const std::string& label) {
    Until(
        [&] {
          const auto& l = gm->_NextButton->CodeListeners();
          return !l.empty() && l.back().label == label && gm->_NextButton->Interactable();
        },
        "Next leads to " + label);
  }

  GameManager* gm = nullptr;

 private:
  template <class F>
  void PostInput(F post) {
    bench::StartCountingAllocations();
    post();
    const bench::AllocStats s = bench::StopCountingAllocations();
    if (input_.count == 0)
      input_ = s;
    else
      input_.count += s.count;
  }

  Session session_;
  std::string stretch_ = "loading";
  bench::AllocStats input_;
  std::vector<AllocatingFrame> allocating_;
};

// Title, Start, screen 3 and screens 4 to 13. The tour adds the Back and Replay handlers,
// pause and resume (tapped and from the keyboard), the about panel, the sound switch and taps on
// everything (disabled Next included) while screens change.
void PlayToQuiz15(CountedRun& r, bool tour) {
  r.Stretch("title");
  r.Frame();
  if (tour) {
    r.Tap("PauseButton");  // during the splash
    r.Seconds(1);
    r.Tap("PlayButton");
    r.Key(Key::Escape);
    r.Key(Key::Escape);
    // The focus: to Pause, pressed, moved to Play in its place, pressed again, and round.
    r.Key(Key::Tab);
    r.Key(Key::Return);
    r.Key(Key::Return);
    r.Key(Key::ShiftTab);
  }
  r.Seconds(4.5);
  if (tour) {
    r.Tap("AboutBtn");
    r.Seconds(0.5);
    r.Tap("AboutClose");
  }
  r.Stretch("Start and screen 3");
  r.Tap("StartBtn");
  if (tour) {
    r.TapEverything();
    r.Tap("NextButton");  // disabled until the last line is in
  }
  r.UntilNextLeadsTo("Next-to-4");
  r.Stretch("screens 4 to 9");
  r.Tap("NextButton");
  if (tour) {
    r.Seconds(0.5);
    r.TapEverything();
    r.Tap("NextButton");  // disabled
    r.Tap("BackButton");  // Back-to-3, mid-move
    r.Stretch("screen 3 again");
    r.UntilNextLeadsTo("Next-to-4");
    r.Tap("NextButton");
    r.Stretch("screens 4 to 9, Replay-4");
    r.Seconds(7);
    r.Tap("BackButton");  // Replay-4
    r.Seconds(2);
    r.Tap("SoundOn");  // the sound switch, off and on again
    r.Seconds(0.5);
    r.Tap("SoundOff");
  }
  r.UntilEnded("_Screen4_Open");
  r.Stretch("screens 10 to 13");
  r.Tap("NextButton");
  if (tour) {
    r.Seconds(1);
    r.Tap("BackButton");  // Back-to-4
    r.Stretch("screens 4 to 9 from 10");
    r.UntilEnded("_Screen4_Open");
    r.Tap("NextButton");
    r.Stretch("screens 10 to 13, Replay-10");
    r.Seconds(11);
    r.TapEverything();
    r.Tap("BackButton");  // Replay-10 with panels parked
    r.Tap("PauseButton");
    r.Seconds(2);
    r.Tap("PlayButton");
  }
  r.UntilEnded("_Screen10_Open");
  r.Stretch("screen 14, quiz 15");
  r.Tap("NextButton");
  r.UntilEnded("_Screen14_Open");
}

enum class Path { RightFirstTime, WrongTryAgainRight, WrongTwice, WrongSeeTheAnswer };
const char* Name(Path p) {
  switch (p) {
    case Path::RightFirstTime:
      return "right first time";
    case Path::WrongTryAgainRight:
      return "wrong, try again, right";
    case Path::WrongTwice:
      return "wrong twice";
    case Path::WrongSeeTheAnswer:
      return "wrong, then see the answer";
  }
  return "";
}

struct Quiz {
  const char* options;  // the option list field
  const char* opening;  // the routine that puts the question up
  int right, wrong, otherWrong;
};
const Quiz kQuiz15{"Screen15_Options", "_Screen14_Open", 2, 0, 1};
const Quiz kQuiz19{"Screen19_Options", "_Screen19_Open", 0, 2, 1};

// Answers the quiz on screen along `path`; the tour also changes its mind before each choice
// and taps everything while the first outcome plays.
void Answer(CountedRun& r, const Quiz& quiz, Path path, bool tour) {
  const std::string options = quiz.options;
  auto submit = [&](int option) {
    if (tour) {
      r.Tap("SubmitBtn");  // nothing chosen yet: disabled
      for (ss::Key k : {Key::Down, Key::Right, Key::End, Key::Up, Key::Tab, Key::ShiftTab})
        r.Key(k);  // the focus among the options, nothing pressed
      r.Tap(options + "[1]");
    }
    r.Tap(options + "[" + std::to_string(option) + "]");
    r.Tap("SubmitBtn");
  };
  submit(path == Path::RightFirstTime ? quiz.right : quiz.wrong);
  if (tour) {
    r.Seconds(0.3);
    r.TapEverything();
  }
  r.Seconds(3);
  if (path == Path::RightFirstTime) return;
  if (path == Path::WrongSeeTheAnswer) {
    r.Tap("NextButton");
  } else {
    r.Seconds(3);
    r.Tap("Screen17_TryAgainButton");
    r.Seconds(0.1);
    r.UntilEnded(quiz.opening);
    submit(path == Path::WrongTwice ? quiz.otherWrong : quiz.right);
  }
  r.Seconds(3);
}

struct StoryRun {
  Path quiz15, quiz19;
  bool tour;           // Back, Replay, pause, sound and taps everywhere, and each quiz again
  int slot15, slot19;  // the score slots at the end
};

void PlayTheStory(CountedRun& r, const StoryRun& run) {
  PlayToQuiz15(r, run.tour);
  r.Stretch(std::string("quiz 15, ") + Name(run.quiz15));
  Answer(r, kQuiz15, run.quiz15, run.tour);
  r.UntilNextLeadsTo("Leave-to-19");
  if (run.tour) {
    r.Stretch("quiz 15, Back to 10 and on to quiz 15 again, its try spent");
    r.Tap("BackButton");
    r.UntilEnded("_Screen10_Open");
    r.Tap("NextButton");
    r.UntilEnded(kQuiz15.opening);
    Answer(r, kQuiz15, Path::RightFirstTime, false);
    r.UntilNextLeadsTo("Leave-to-19");
  }
  r.Stretch(std::string("quiz 19, ") + Name(run.quiz19));
  r.Tap("NextButton");
  r.UntilEnded(kQuiz19.opening);
  Answer(r, kQuiz19, run.quiz19, run.tour);
  r.UntilNextLeadsTo("Leave-to-24");
  if (run.tour) {
    r.Stretch("quiz 19, Back to 14, and quiz 19 again, its try spent");
    r.Tap("BackButton");
    r.UntilEnded(kQuiz15.opening);
    Answer(r, kQuiz15, Path::RightFirstTime, false);
    r.UntilNextLeadsTo("Leave-to-19");
    r.Tap("NextButton");
    r.UntilEnded(kQuiz19.opening);
    Answer(r, kQuiz19, Path::WrongSeeTheAnswer, false);
    r.UntilNextLeadsTo("Leave-to-24");
  }
  r.Stretch("screen 24");
  r.Tap("NextButton");
  r.Seconds(1);
  EXPECT_TRUE(r.gm->Screen24_Parent->ActiveInHierarchy());
  if (run.tour) {
    r.Stretch("screen 24, Back to 19");
    r.Tap("BackButton");
    r.UntilEnded(kQuiz19.opening);
    Answer(r, kQuiz19, Path::RightFirstTime, false);
    r.UntilNextLeadsTo("Leave-to-24");
    r.Tap("NextButton");
    r.Seconds(1);
  }
}

TEST(FrameAllocations, TheCounterSeesAnAllocationAndNamesWhereItCameFrom) {
  Engine engine;
  bench::StartCountingAllocations();
  const std::string dump = DumpState(engine);
  const bench::AllocStats stats = bench::StopCountingAllocations();
  EXPECT_GT(stats.count, 0u);
  const std::string where = bench::DescribeFirstAllocation(stats);
  EXPECT_NE(where.find("ss::DumpState"), std::string::npos) << where;
}

// Idle motions shake for ever, one set after another, and several at once out of step, as the
// bacteria's tails will: the shakes' offsets must not pile up while some shake is always on.
TEST(FrameAllocations, ShakesThatFollowOneAnotherForEverDoNotPileUp) {
  Engine engine;
  Element& a = engine.CreateElement("TailA", nullptr);
  Element& b = engine.CreateElement("TailB", nullptr);
  engine.Activate();
  ShakeParams p;
  p.strength = {3, 3, 3};
  uint64_t allocating = 0;
  for (int frame = 0; frame < 120 * 60; ++frame) {
    bench::StartCountingAllocations();
    if (frame % 60 == 0) engine.Tweens().Shake(a, TweenProp::ShakePosition, 1, p);
    if (frame % 60 == 30) engine.Tweens().Shake(b, TweenProp::ShakeRotation, 1, p);
    engine.Step(1.0 / 60);
    allocating += bench::StopCountingAllocations().count > 0;
  }
  EXPECT_EQ(allocating, 0u);
  EXPECT_EQ(a.position, Vec3{});  // each shake still ends where it began
}

TEST(FrameAllocations, NoFrameAfterTheFirstAllocatesOnAnyPathThroughTheStory) {
  const StoryRun runs[] = {
      {Path::RightFirstTime, Path::WrongTryAgainRight, true, 1, 1},
      {Path::WrongTryAgainRight, Path::RightFirstTime, false, 1, 1},
      {Path::WrongTwice, Path::WrongSeeTheAnswer, false, 0, 0},
      {Path::WrongSeeTheAnswer, Path::WrongTwice, false, 0, 0},
  };
  const uint64_t heapFramesBefore = RoutineFramePool::Get().HeapFrames();
  for (const StoryRun& run : runs) {
    CountedRun r;
    PlayTheStory(r, run);
    const std::string which = std::string(Name(run.quiz15)) + " / " + Name(run.quiz19);
    EXPECT_EQ(ScoreManager::ins->Scores[0], run.slot15) << which;
    EXPECT_EQ(ScoreManager::ins->Scores[1], run.slot19) << which;
    for (const auto& a : r.Allocating())
      ADD_FAILURE() << which << ": frame " << a.frame << " (" << a.stretch << ") made "
                    << a.stats.count << " allocations; the first was "
                    << bench::DescribeFirstAllocation(a.stats);
  }
  // The routine frame pool never ran out: every routine's frame came from it, and went back.
  EXPECT_EQ(RoutineFramePool::Get().HeapFrames(), heapFramesBefore);
  for (size_t c = 0; c < RoutineFramePool::kClasses; ++c) {
    const RoutineFramePool::ClassStats s = RoutineFramePool::Get().Stats(c);
    EXPECT_LT(s.peak, s.capacity) << s.blockSize << "-byte frames";
    EXPECT_EQ(s.inUse, 0u) << s.blockSize << "-byte frames";
  }
}

}  // namespace
}  // namespace ss::test
