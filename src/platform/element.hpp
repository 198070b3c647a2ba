// Elements: the nodes of the scene tree, and behaviours, the code attached to them.
//
// Coordinates are design pixels, y up; a local position is relative to the parent's centre.
// An element is drawn, takes taps, updates and may run routines only while it and every
// ancestor are active ("active in the hierarchy").
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "components.hpp"
#include "math.hpp"
#include "routine.hpp"

namespace ss {

class Engine;
class Behaviour;
struct TypeInfo;

class Element {
 public:
  Element(Engine& engine, std::string name) : name_(std::move(name)), engine_(engine) {}
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  const std::string& Name() const { return name_; }
  Engine& GetEngine() const { return engine_; }

  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Shows or hides the element; behaviours below it hear about it at once.
  void SetActive(bool on);
  void SetActiveQuiet(bool on) { active_ = on; }  // while loading, before anything runs

  Element* Parent() const { return parent_; }
  size_t ChildCount() const { return children_.size(); }
  Element* Child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  const std::vector<Element*>& Children() const { return children_; }
  void AddChild(Element* child);
  // Draws it over its siblings and lets it take taps first.
  void SetAsLastSibling();

  Vec3 position;  // local
  Vec3 scale{1, 1, 1};
  Vec3 rotation;  // Euler degrees; only z turns a 2D picture
  Vec2 size;      // the element's rectangle, centred on its position
  // Design pixels added to each side of the rectangle for taps, so a small control is still
  // easy to hit with a finger. Drawing ignores it.
  Vec2 hitSlop;
  // What a screen reader calls the control when its captions do not say it (a picture of an
  // arrow); empty for most elements.
  std::string label;

  std::unique_ptr<Image> image;
  std::unique_ptr<Caption> caption;
  std::unique_ptr<Button> button;
  std::unique_ptr<Toggle> toggle;
  std::unique_ptr<Slider> slider;
  std::unique_ptr<Animator> animator;
  std::unique_ptr<SoundSource> sound;
  std::vector<std::unique_ptr<Behaviour>> behaviours;

  template <class T>
  T* Get() const;
  // The animator on this element or, failing that, on the first descendant that has one.
  Animator* FindAnimatorInChildren() const;
  // Animators of this element and of its descendants that are active in the hierarchy.
  std::vector<Animator*> ActiveAnimatorsInChildren() const;
  Affine WorldTransform() const;

  // Called by the engine while building the scene: fixes the hierarchy flags without hooks.
  void InitHierarchyFlags();

 private:
  friend class Engine;
  void PropagateActive(bool nowActive);
  void Collect(std::vector<Animator*>& out) const;

  std::string name_;
  Engine& engine_;
  bool active_ = true;
  bool activeInHierarchy_ = false;
  Element* parent_ = nullptr;
  std::vector<Element*> children_;
};

// Code attached to an element. Life cycle, in order:
//   OnCreate          when the element is first active in the hierarchy (at load for most)
//   OnShow            each time it becomes active in the hierarchy, also the first time
//   OnFirstActivate   once, at the start of the next frame's update phase
//   Update            every frame while active
//   OnHide            each time it stops being active; its routines are stopped after it
class Behaviour {
 public:
  virtual ~Behaviour() = default;
  virtual const TypeInfo& Type() const = 0;

  virtual void OnCreate() {}
  virtual void OnShow() {}
  virtual void OnFirstActivate() {}
  virtual void Update() {}
  virtual void OnHide() {}
  // The screen changed size; called at once, before the next frame, on every behaviour that has
  // been created, so that what depends on the size (the camera fit) is right for the very next
  // tap and drawing.
  virtual void OnScreenResized() {}

  Element& GetElement() const { return *element_; }
  Engine& GetEngine() const;
  // A disabled behaviour gets no per-frame update; its routines and hooks are unaffected.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }

  // Starts a routine that `StopCoroutine(name)` can stop. Its first step runs inside this call.
  // Does nothing (and logs why) while the element is not active in the hierarchy.
  RoutineHandle StartCoroutine(std::string_view name, Routine r);
  // Starts a routine reachable only through the returned handle.
  RoutineHandle StartRoutine(std::string_view name, Routine r);
  void StopCoroutine(std::string_view name);
  void StopCoroutine(RoutineHandle h);
  void StopAllCoroutines();

 private:
  friend class Engine;
  RoutineHandle Begin(std::string_view name, bool byName, Routine r);
  Element* element_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool firstActivated_ = false;
  bool pendingFirstActivation_ = false;
};

template <class T>
T* Element::Get() const {
  for (auto& b : behaviours)
    if (auto* t = dynamic_cast<T*>(b.get())) return t;
  return nullptr;
}

}  // namespace ss
