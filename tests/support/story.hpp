// The default story loaded headless, with helpers to step, tap and read the trace.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
  std::string LabelOf(Button* b) {
    return b->CodeListeners().empty() ? "" : b->CodeListeners().back().label;
  }
  // Start tapped once the title is in; returns the frame of the tap.
  uint64_t Start() {
    Seconds(4.5);
    Tap("StartBtn");
    return E().Frame();
  }
};

}  // namespace ss::test
