// A small engine world built in code for tests: elements, a scriptable behaviour, a trace log.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.hpp"

namespace ss::test {

// A behaviour whose hooks are lambdas, so a test can watch or drive the life cycle.
class Probe : public Behaviour {
 public:
  static const TypeInfo& StaticType() {
    static const TypeInfo info{"Probe", [] { return static_cast<Behaviour*>(new Probe); }, {}, {}};
    return info;
  }
  const TypeInfo& Type() const override { return StaticType(); }
  std::function<void()> onCreate, onShow, onFirst, onUpdate, onHide;
  void OnCreate() override {
    if (onCreate) onCreate();
  }
  void OnShow() override {
    if (onShow) onShow();
  }
  void OnFirstActivate() override {
    if (onFirst) onFirst();
  }
  void Update() override {
    if (onUpdate) onUpdate();
  }
  void OnHide() override {
    if (onHide) onHide();
  }
};

struct World {
  Engine engine;
  std::vector<std::string> trace;   // every trace line
  std::vector<std::string> events;  // "ev op name on" in short form

  World() {
    engine.GetTrace().SetSink([this](const TraceEvent& e) {
      trace.emplace_back(e.json);
      std::string s(e.ev);
      if (!e.op.empty()) s.append(" ").append(e.op);
      if (!e.name.empty()) s.append(" ").append(e.name);
      if (e.on >= 0) s += e.on ? " on" : " off";
      events.push_back(s);
    });
  }
  Element& Add(const std::string& name, Element* parent = nullptr) {
    return engine.CreateElement(name, parent);
  }
  // A button of the given size at a design position.
  Element& AddButton(const std::string& name, Vec3 pos, Vec2 size = {200, 100}) {
    Element& e = Add(name);
    e.position = pos;
    e.size = size;
    e.button = std::make_unique<Button>(e);
    return e;
  }
  Probe& AddProbe(Element& e) {
    auto* p = new Probe;
    e.behaviours.emplace_back(p);
    engine.AttachBehaviour(*p, e);
    return *p;
  }
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
  // Events of one kind, in short form.
  std::vector<std::string> Only(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& e : events)
      if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
  }
};

}  // namespace ss::test
