// Life cycle of behaviours, visibility, draw order and animators.
#include <gtest/gtest.h>

#include "support/world.hpp"

namespace ss::test {
namespace {

// Drives small element trees through activation, frames and changes of visibility, and checks what
// behaviours, routines and animators do at each step. Tests attach probes and animators and set
// the starting visibility quietly before Activate; after it, SetActive takes effect at once while
// first and update hooks need a frame. Results are read from a hook log, from the elements
// themselves or from the world's trace of events.
TEST(Lifecycle, HooksRunInOrderAndFirstActivationWaitsForTheNextFrame) {
  World w;
  Element& shown = w.Add("Shown");
  Element& hidden = w.Add("Hidden");
  hidden.SetActiveQuiet(false);
  std::vector<std::string> log;
  // The name is captured by copy because the hooks run after this lambda has returned. Repeated
  // updates of one probe in a row collapse to a single entry, so the log does not depend on how
  // many frames pass.
  auto watch = [&](Probe& p, const std::string& n) {
    p.onCreate = [&log, n] { log.push_back(n + " create"); };
    p.onShow = [&log, n] { log.push_back(n + " show"); };
    p.onFirst = [&log, n] { log.push_back(n + " first"); };
    p.onHide = [&log, n] { log.push_back(n + " hide"); };
    p.onUpdate = [&log, n] {
      if (log.empty() || log.back() != n + " update") log.push_back(n + " update");
    };
  };
  watch(w.AddProbe(shown), "a");
  watch(w.AddProbe(hidden), "b");
  w.engine.Activate();
  EXPECT_EQ(log, (std::vector<std::string>{"a create", "a show"}));
  w.Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a create", "a show", "a first", "a update"}));
  log.clear();
  hidden.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"b create", "b show"}));
  shown.SetActive(false);
  shown.SetActive(true);
  w.Frames(1);
  // Hiding and showing a again repeats neither its create nor its first. In the frame, b's first
  // comes before a's update although a is earlier in the tree: first hooks run ahead of the
  // updates.
  EXPECT_EQ(log, (std::vector<std::string>{"b create", "b show", "a hide", "a show", "b first",
                                           "a update", "b update"}));
}

TEST(Lifecycle, HidingAnAncestorStopsRoutinesAndShowingItDoesNotResumeThem) {
  World w;
  Element& parent = w.Add("Parent");
  Element& child = w.Add("Child", &parent);
  Probe& p = w.AddProbe(child);
  w.engine.Activate();
  int ticks = 0;
  // The closure is kept in a named local because a coroutine lambda reaches its captures through
  // the closure object, which must still exist whenever the routine resumes.
  auto r = [&]() -> Routine {
    for (;;) {
      co_await NextFrame();
      ++ticks;
    }
  };
  p.StartCoroutine("Tick", r());
  w.Frames(3);
  parent.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());
  parent.SetActive(true);
  w.Frames(5);
  // Three ticks from the frames before the hide and none from the five after the show; the routine
  // was ended, not paused.
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(w.engine.Routines().RunningCount(), 0u);
}

TEST(Lifecycle, ActiveEventsAreTracedOnlyOnAChangeOfTheOwnFlag) {
  World w;
  Element& parent = w.Add("Parent");
  w.Add("Child", &parent);
  w.engine.Activate();
  parent.SetActive(true);
  parent.SetActive(false);
  parent.SetActive(false);
  // Of the three calls only the second changes a flag. The child goes out of view with its parent,
  // but its own flag stays set, so it has no event.
  EXPECT_EQ(w.Only("active"), (std::vector<std::string>{"active Parent off"}));
}

TEST(Hierarchy, LastSiblingDrawsOnTopKeepingTheOthersInOrder) {
  World w;
  Element& root = w.Add("Root");
  Element& a = w.Add("A", &root);
  Element& b = w.Add("B", &root);
  Element& c = w.Add("C", &root);
  a.SetAsLastSibling();
  b.SetAsLastSibling();
  // A, B, C becomes B, C, A after the first call and C, A, B after the second.
  EXPECT_EQ(root.Children(), (std::vector<Element*>{&c, &a, &b}));
}

TEST(Animator, ReturnsToItsFirstStateAfterHideAndShowAndFreezesWhenDisabled) {
  World w;
  Element& e = w.Add("Spinner");
  Element& hand = w.Add("Hand", &e);
  w.engine.clips["Spin"] = Clip{"Spin", 2, true, {{"0", ClipProp::RotZ, {{0, 0}, {2, -360}}}}};
  e.animator = std::make_unique<Animator>(e);
  e.animator->clip = &w.engine.clips["Spin"];
  e.animator->targets = {&hand};
  w.engine.Activate();
  w.Frames(30);
  // The clip turns -360 degrees in 2 seconds, so -90 is reached after 0.5 seconds: 30 frames of a
  // sixtieth each.
  EXPECT_NEAR(hand.rotation.z, -90, 1e-3);
  e.SetActive(false);
  e.SetActive(true);
  // Checked before any further frame: the hide and show alone put back the pose and the time.
  EXPECT_EQ(hand.rotation.z, 0);
  EXPECT_EQ(e.animator->Time(), 0);
  e.animator->SetEnabled(false);
  hand.rotation.z = 42;  // code may set what a disabled animator would write
  w.Frames(10);
  EXPECT_EQ(hand.rotation.z, 42);
  EXPECT_EQ(w.Only("animator"), (std::vector<std::string>{"animator Spinner off"}));
}

TEST(Animator, LookupsFindTheFirstDescendantAndCollectOnlyShownOnes) {
  World w;
  Element& top = w.Add("Top");
  Element& a = w.Add("A", &top);
  Element& b = w.Add("B", &top);
  Element& c = w.Add("C", &b);
  for (Element* e : {&a, &c}) e->animator = std::make_unique<Animator>(*e);
  w.engine.Activate();
  EXPECT_EQ(top.FindAnimatorInChildren(), a.animator.get());
  a.SetActive(false);
  // The search goes below B, which has no animator itself, to reach C; A has one but is hidden by
  // now.
  EXPECT_EQ(top.ActiveAnimatorsInChildren(), (std::vector<Animator*>{c.animator.get()}));
}

// With reduced motion a looping clip (an idle wiggle, a flicker) holds its first frame, and a
// clip that plays once (a clock hand turning to show time passing) plays on.
TEST(Animator, WithReducedMotionALoopingClipHoldsItsFirstFrameAndAOnceClipPlaysOn) {
  for (bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "looping" : "once");
    World w;
    Element& e = w.Add("Figure");
    w.engine.clips["Sway"] = Clip{"Sway", 2, loop, {{"", ClipProp::PosX, {{0, 5}, {2, 45}}}}};
    e.animator = std::make_unique<Animator>(e);
    e.animator->clip = &w.engine.clips["Sway"];
    e.animator->targets = {&e};
    w.engine.Activate();
    w.Frames(30);
    w.engine.SetReducedMotion(true);
    w.Frames(30);
    // The key values run from 5 to 45 over 2 seconds. The 60 frames make 1 second, so the clip
    // that plays once is halfway, at 25; the looping one has left the 15 it had reached at half a
    // second and gone back to 5.
    EXPECT_NEAR(e.position.x, loop ? 5 : 25, 1e-3);
  }
}

}  // namespace
}  // namespace ss::test
