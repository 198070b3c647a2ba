// The default story loaded headless, with helpers to step, tap and read the trace.
#pragma once
#include <gtest/gtest.h>
#include <functional>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "frame/game_manager.hpp"
#include "scene/loader.hpp"
#include "session/session.hpp"

namespace ss::test {

struct Story {
  Session session;
  GameManager* gm = nullptr;
  SoundsManager* sm = nullptr;
  std::vector<std::string> events;  // "f ev op name on"
  std::vector<std::string> lines;   // whole trace lines
  // Every element's position and scale as the scene lays it out, read before the first frame:
  // what "home" means, independent of anything the controller captures.
  std::map<std::string, Vec3> layoutPos, layoutScale;

  explicit Story(const std::string& scene = SS_ASSET_DIR "/story.json", uint32_t seed = 1)
      : session(scene, seed) {
    session.AddObserver([this](const TraceEvent& e) {
      std::string s = std::to_string(E().Frame());
      s.append(" ").append(e.ev);
      if (!e.op.empty()) s.append(" ").append(e.op);
      if (!e.name.empty()) s.append(" ").append(e.name);
      if (e.on >= 0) s += e.on ? " on" : " off";
      events.push_back(s);
      lines.emplace_back(e.json);
    });
    const auto problems = session.Load();
    for (const auto& p : problems) ADD_FAILURE() << p.Line();
    for (auto& el : E().Elements()) {
      layoutPos[el->Name()] = el->position;
      layoutScale[el->Name()] = el->scale;
    }
    Refind();
  }
  // The controller and the sound manager of the scene as it is now (a reload makes new ones).
  void Refind() {
    gm = nullptr;
    sm = nullptr;
    for (auto& el : E().Elements())
      for (auto& b : el->behaviours) {
        if (auto* g = dynamic_cast<GameManager*>(b.get())) gm = g;
        if (auto* m = dynamic_cast<SoundsManager*>(b.get())) sm = m;
      }
  }
  Engine& E() { return session.GetEngine(); }
  Element* Find(const std::string& name) { return ResolveElementName(E(), name); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) session.Step(1.0 / 60);
  }
  void Seconds(double s) { Frames(static_cast<int>(std::lround(s * 60))); }
  // A finger tap at the element's centre, delivered in the next frame.
  void Tap(const std::string& name) {
    Element* e = Find(name);
    ASSERT_NE(e, nullptr) << name;
    const Vec2 p = E().WindowCentreOf(*e);
    E().PointerDown(p.x, p.y);
    E().PointerUp(p.x, p.y);
    Frames(1);
  }
  // Steps until the event (by its short form without the frame) appears; returns its frame.
  uint64_t Until(const std::string& what, double limit = 60) {
    const size_t from = events.size();
    for (int i = 0; i < limit * 60; ++i) {
      for (size_t k = from; k < events.size(); ++k)
        if (events[k].substr(events[k].find(' ') + 1) == what) return std::stoull(events[k]);
      Frames(1);
    }
    ADD_FAILURE() << "not seen: " << what;
    return 0;
  }
  bool Saw(const std::string& what, size_t from = 0) const {
    for (size_t k = from; k < events.size(); ++k)
      if (events[k].substr(events[k].find(' ') + 1) == what) return true;
    return false;
  }
  bool SawAt(uint64_t frame, const std::string& what) const {
    const std::string line = std::to_string(frame) + " " + what;
    return std::find(events.begin(), events.end(), line) != events.end();
  }
  Vec3 Layout(const Element* e) const { return layoutPos.at(e->Name()); }
  // Shown, enabled and wired: a tap on it would do something.
  static bool Usable(const Element* e) {
    return e->ActiveInHierarchy() && e->button && e->button->Interactable() &&
           !e->button->CodeListeners().empty();
  }
  // Frames of this run so far in which the event was traced, from `from` on.
  int Count(const std::string& what, size_t from = 0) const {
    int n = 0;
    for (size_t i = from; i < events.size(); ++i)
      n += events[i].substr(events[i].find(' ') + 1) == what;
    return n;
  }
  std::string LabelOf(Button* b) {
    return b->CodeListeners().empty() ? "" : std::string(b->CodeListeners().back().label);
  }
  // Start tapped once the title is in; returns the frame of the tap.
  uint64_t Start() {
    Seconds(4.5);
    Tap("StartBtn");
    return E().Frame();
  }
};

// The story played forward to a given screen, by the quickest right answers. `screen3` plays
// the title and screen 3 up to its Next (a test may watch each of its frames).
inline void PlayToScreen3sNext(Story& s) {
  s.Start();
  s.Until("interactable NextButton on");
}
using Screen3Player = std::function<void(Story&)>;

inline void ReachQuiz15(Story& s, const Screen3Player& screen3) {
  screen3(s);
  s.Tap("NextButton");
  s.Until("routine end _Screen4_Open", 30);
  s.Tap("NextButton");
  s.Until("routine end _Screen10_Open", 30);
  s.Tap("NextButton");
  s.Until("routine end _Screen14_Open", 10);
}
inline void ReachQuiz15(Story& s) { ReachQuiz15(s, PlayToScreen3sNext); }

inline void ReachQuiz19(Story& s, const Screen3Player& screen3) {
  ReachQuiz15(s, screen3);
  s.Tap("Screen15_Options[2]");
  s.Tap("SubmitBtn");
  s.Until("listener set Leave-to-19", 10);
  s.Tap("NextButton");
  s.Until("routine end _Screen19_Open", 10);
}
inline void ReachQuiz19(Story& s) { ReachQuiz19(s, PlayToScreen3sNext); }

// Returns the frame in which screen 24 opened.
inline uint64_t ReachScreen24(Story& s, const Screen3Player& screen3) {
  ReachQuiz19(s, screen3);
  s.Tap("Screen19_Options[0]");
  s.Tap("SubmitBtn");
  s.Until("listener set Leave-to-24", 10);
  s.Tap("NextButton");
  return s.E().Frame();
}
inline uint64_t ReachScreen24(Story& s) { return ReachScreen24(s, PlayToScreen3sNext); }

// Returns the frame in which screen 30 opened.
inline uint64_t ReachScreen30(Story& s, const Screen3Player& screen3) {
  ReachScreen24(s, screen3);
  s.Until("listener set Next-to-30", 40);
  s.Tap("NextButton");
  return s.E().Frame();
}
inline uint64_t ReachScreen30(Story& s) { return ReachScreen30(s, PlayToScreen3sNext); }

inline void ReachQuiz33(Story& s) {
  ReachScreen30(s);
  s.Until("listener set Next-to-33", 5);
  s.Tap("NextButton");
  s.Until("routine end _Screen33_Open", 10);
}

// Quiz 33 answered right, screen 35 played: the frame in which quiz 39 opened.
inline uint64_t ReachQuiz39(Story& s) {
  ReachQuiz33(s);
  s.Tap("Screen33_Options[2]");
  s.Tap("SubmitBtn");
  s.Until("listener set Leave-to-35", 5);
  s.Seconds(0.5);
  s.Tap("NextButton");
  s.Until("listener add Next-to-39", 15);
  s.Tap("NextButton");
  const uint64_t open = s.E().Frame();
  s.Until("routine end _Screen39_Open", 15);
  return open;
}

// Sets a slider as a drag would and submits it.
inline void SubmitSlider(Story& s, Slider* slider, float value) {
  slider->SetValue(value);
  s.Frames(1);
  s.Tap("SubmitBtn");
}

// Quiz 39 answered right and screens 40 to 43 played: quiz 44's question shown.
inline void ReachQuiz44(Story& s) {
  ReachQuiz39(s);
  SubmitSlider(s, s.gm->Screen39_Slider, 900);
  s.Until("routine end _Screen43_Open", 60);
  s.Until("routine end _Screen44_Open", 15);
}

// Quiz 44 answered right and screens 45 to 47 played: quiz 48's question shown.
inline void ReachQuiz48(Story& s) {
  ReachQuiz44(s);
  for (int i = 0; i < 3; ++i) {
    s.Tap("Screen44_Options[" + std::to_string(i) + "]");
    s.Seconds(0.4);
  }
  s.Tap("SubmitBtn");
  s.Until("listener set Leave-to-46", 15);
  s.Seconds(0.5);
  s.Tap("NextButton");
  s.Until("listener add Next-to-47", 15);
  s.Tap("NextButton");
  s.Until("listener set Next-to-48", 10);
  s.Tap("NextButton");
  s.Until("routine end _Screen48_Open", 10);
}

// Quiz 48 answered right: the frame in which screen 50 opened.
inline uint64_t ReachScreen50(Story& s) {
  ReachQuiz48(s);
  SubmitSlider(s, s.gm->Screen48_slider, 50);
  s.Until("listener set Next-to-50", 10);
  s.Seconds(0.5);
  s.Tap("NextButton");
  return s.E().Frame();
}

// Opens a quiz or screen through its public method once screen 3 has played, for the later
// stretches' own tests (the way there is tested by the routes through the story).
template <class Open>
void OpenFromScreen3(Story& s, Open open) {
  s.Start();
  s.Until("interactable NextButton on", 20);
  s.gm->Screen3_Parent->SetActive(false);
  s.gm->BackButton->SetActive(true);  // as every screen before a quiz leaves it
  open(*s.gm);
}

// Plays on as a user bent on finishing would, until `done` holds: resumes a pause, closes the
// About card, taps Start on the title, answers a question with its first option and takes Next
// whenever it is usable. False if `done` does not hold within the time limit.
template <class Done>
bool PlayOn(Story& s, Done done, double limitSeconds = 300) {
  auto tapIfShown = [&](Element* e) {
    if (!e || !e->ActiveInHierarchy()) return false;
    const Vec2 p = s.E().WindowCentreOf(*e);
    s.E().PointerDown(p.x, p.y);
    s.E().PointerUp(p.x, p.y);
    s.Frames(1);
    return true;
  };
  GameManager& g = *s.gm;
  for (double t = 0; t < limitSeconds; t += 0.5) {
    if (done()) return true;
    if (tapIfShown(s.Find("HelpCard_Close")) || tapIfShown(s.Find("Settings_Close"))) continue;
    if (tapIfShown(g.PlayButton) || tapIfShown(s.Find("AboutClose"))) continue;
    if (!g.MainBg->ActiveSelf() && tapIfShown(g.StartBtn)) continue;
    if (Story::Usable(g.NextButton)) {
      tapIfShown(g.NextButton);
    } else if (g.SubmitBtn->ActiveInHierarchy()) {
      for (auto* options : {&g.Screen15_Options, &g.Screen19_Options})
        if (!options->empty() && options->front()->ActiveInHierarchy() &&
            options->front()->scale.x > 0.5f)
          tapIfShown(options->front());
      if (Story::Usable(g.SubmitBtn)) tapIfShown(g.SubmitBtn);
    }
    s.Seconds(0.5);
  }
  return done();
}

}  // namespace ss::test
