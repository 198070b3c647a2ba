/*
 * Keeps each element's cached activeInHierarchy_ flag in step with its own flag and its
 * ancestors', telling the engine about each change, and passes routine requests to the scheduler.
 * A flag change runs hooks synchronously, and these may change the tree again while it is still
 * being walked.
 */
#include "element.hpp"

#include <algorithm>
#include <string>

#include "engine.hpp"

namespace ss {

void Element::SetActive(bool on) {
  if (active_ == on) return;
  active_ = on;
  engine_.GetTrace().Active(name_, on);
  const bool parentActive = !parent_ || parent_->activeInHierarchy_;
  const bool now = on && parentActive;
  if (now != activeInHierarchy_) PropagateActive(now);
}

void Element::PropagateActive(bool nowActive) {
  // Set before the hooks run, so that they see the new state.
  activeInHierarchy_ = nowActive;
  if (nowActive)
    engine_.OnBecameActive(*this);
  else
    engine_.OnBecameInactive(*this);
  // Index loop: a hook may reorder children. A child whose own flag changed meanwhile has
  // already been brought up to date by its SetActive.
  for (size_t i = 0; i < children_.size(); ++i) {
    Element* c = children_[i];
    const bool childNow = nowActive && c->active_;
    // The second test leaves the children alone if a hook flipped this element back, since that
    // nested call has already handled them.
    if (c->activeInHierarchy_ != childNow && activeInHierarchy_ == nowActive)
      c->PropagateActive(childNow);
  }
}

void Element::InitHierarchyFlags() {
  // All flags start false, so the engine's later PropagateActive(true) from the root counts each
  // active element as newly shown.
  activeInHierarchy_ = false;
  for (Element* c : children_) c->InitHierarchyFlags();
}

void Element::AddChild(Element* child) {
  child->parent_ = this;
  children_.push_back(child);
}

void Element::SetAsLastSibling() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  auto it = std::find(sib.begin(), sib.end(), this);
  // Moves the element to the end without disturbing the rest: moving A in A, B, C gives B, C, A.
  if (it != sib.end()) std::rotate(it, it + 1, sib.end());
}

Animator* Element::FindAnimatorInChildren() const {
  if (animator) return animator.get();
  for (Element* c : children_)
    if (Animator* a = c->FindAnimatorInChildren()) return a;
  return nullptr;
}

void Element::Collect(std::vector<Animator*>& out) const {
  if (!activeInHierarchy_) return;
  if (animator) out.push_back(animator.get());
  for (Element* c : children_) c->Collect(out);
}

std::vector<Animator*> Element::ActiveAnimatorsInChildren() const {
  std::vector<Animator*> out;
  Collect(out);
  return out;
}

Affine Element::WorldTransform() const {
  // Ancestors are multiplied on the left, so a point passes through the element's own transform
  // first and the root's last.
  Affine m = Affine::Local(position, rotation.z, scale);
  for (const Element* p = parent_; p; p = p->parent_)
    m = Affine::Local(p->position, p->rotation.z, p->scale) * m;
  return m;
}

Engine& Behaviour::GetEngine() const { return element_->GetEngine(); }

RoutineHandle Behaviour::Begin(std::string_view name, bool byName, Routine r) {
  // A refused routine is not handed to the scheduler, and the caller gets a default handle.
  if (!element_->ActiveInHierarchy()) {
    GetEngine().Log("Coroutine '", name, "' couldn't be started because '", element_->Name(),
                    "' is inactive");
    return {};
  }
  return GetEngine().Routines().Start(this, name, byName, std::move(r));
}
RoutineHandle Behaviour::StartCoroutine(std::string_view name, Routine r) {
  return Begin(name, true, std::move(r));
}
RoutineHandle Behaviour::StartRoutine(std::string_view name, Routine r) {
  return Begin(name, false, std::move(r));
}
void Behaviour::StopCoroutine(std::string_view name) {
  GetEngine().Routines().StopByName(this, name);
}
void Behaviour::StopCoroutine(RoutineHandle h) { GetEngine().Routines().Stop(h); }
void Behaviour::StopAllCoroutines() { GetEngine().Routines().StopAllOwnedBy(this); }

}  // namespace ss
