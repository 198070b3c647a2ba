#include "routine.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace ss {

void Routine::promise_type::unhandled_exception() {
  // Story code does not throw; a routine that does is a programming error worth stopping on.
  std::fputs("sepsis-story: a routine threw an exception\n", stderr);
  std::terminate();
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.scheduler->SleepUntil(p.slot, p.scheduler->Now() + seconds);
}

void WaitOneFrame::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.scheduler->SleepFrame(p.slot);
}

Scheduler::Scheduler() {
  slots_.resize(1);  // slot 0 stays unused so that a zero handle names nothing
  slots_.reserve(256);
  sleepers_.reserve(256);
  held_.reserve(64);
  frameWaiters_.reserve(256);
  due_.reserve(256);
}

Scheduler::~Scheduler() { StopAll(); }

uint32_t Scheduler::Allocate() {
  if (!free_.empty()) {
    const uint32_t s = free_.back();
    free_.pop_back();
    return s;
  }
  slots_.emplace_back();
  return static_cast<uint32_t>(slots_.size() - 1);
}

RoutineHandle Scheduler::Start(const Behaviour* owner, std::string_view name, bool byName,
                               Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  const uint32_t slot = Allocate();
  Slot& s = slots_[slot];
  s.handle = h;
  s.owner = owner;
  s.name = name;
  s.order = nextOrder_++;
  s.used = true;
  s.byName = byName;
  s.executing = false;
  s.stopRequested = false;
  h.promise().scheduler = this;
  h.promise().slot = slot;
  ++running_;
  const RoutineHandle handle{slot, s.generation};
  if (observer_) observer_->OnRoutine("start", name);
  Execute(slot);
  return handle;
}

// Inlined into ResumeDue, where it runs once for every resume.
[[gnu::always_inline]] inline void Scheduler::Execute(uint32_t slot) {
  slots_[slot].executing = true;
  slots_[slot].handle.resume();  // may start other routines and so grow slots_
  Slot& s = slots_[slot];
  s.executing = false;
  if (s.handle.done()) {
    Finish(slot, s.stopRequested ? "" : "end");
  } else if (s.stopRequested) {
    Finish(slot, "");
  }
}

void Scheduler::Finish(uint32_t slot, std::string_view op) {
  Slot& s = slots_[slot];
  const std::string_view name = s.name;
  Routine::Handle h = s.handle;
  s.handle = {};
  s.used = false;
  s.owner = nullptr;
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  free_.push_back(slot);
  --running_;
  h.destroy();
  if (observer_ && !op.empty()) observer_->OnRoutine(op, name);
}

void Scheduler::StopSlot(uint32_t slot) {
  Slot& s = slots_[slot];
  if (!s.used || s.stopRequested) return;
  if (observer_) observer_->OnRoutine("stop", s.name);
  if (s.executing) {
    s.stopRequested = true;  // destroyed once it suspends
    return;
  }
  Finish(slot, "");
}

void Scheduler::Stop(RoutineHandle h) {
  if (!h || h.slot >= slots_.size()) return;
  if (slots_[h.slot].generation != h.generation || !slots_[h.slot].used) return;
  StopSlot(h.slot);
}

void Scheduler::StopByName(const Behaviour* owner, std::string_view name) {
  for (uint32_t i = 1; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    if (s.used && s.byName && s.owner == owner && s.name == name) StopSlot(i);
  }
}

void Scheduler::StopAllOwnedBy(const Behaviour* owner) {
  for (uint32_t i = 1; i < slots_.size(); ++i)
    if (slots_[i].used && slots_[i].owner == owner) StopSlot(i);
}

void Scheduler::StopAll() {
  RoutineObserver* o = std::exchange(observer_, nullptr);
  for (uint32_t i = 1; i < slots_.size(); ++i)
    if (slots_[i].used) StopSlot(i);
  observer_ = o;
  sleepers_.clear();
  frameWaiters_.clear();
}

bool Scheduler::IsRunning(RoutineHandle h) const {
  return h && h.slot < slots_.size() && slots_[h.slot].used &&
         slots_[h.slot].generation == h.generation && !slots_[h.slot].stopRequested;
}

std::vector<RoutineInfo> Scheduler::Running() const {
  std::vector<std::pair<uint64_t, RoutineInfo>> list;
  for (uint32_t i = 1; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    if (s.used && !s.stopRequested) list.push_back({s.order, {s.name, s.owner, s.byName}});
  }
  std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<RoutineInfo> out;
  for (auto& [order, info] : list) out.push_back(info);
  return out;
}

bool Scheduler::WakesLater(const Sleeper& a, const Sleeper& b) {
  return a.wake != b.wake ? a.wake > b.wake : a.order > b.order;
}

void Scheduler::SleepUntil(uint32_t slot, double wakeTime) {
  const Slot& s = slots_[slot];
  sleepers_.push_back({wakeTime, s.order, frame_, slot, s.generation});
  std::push_heap(sleepers_.begin(), sleepers_.end(), WakesLater);
}

void Scheduler::SleepFrame(uint32_t slot) {
  const Slot& s = slots_[slot];
  frameWaiters_.push_back({s.order, frame_, slot, s.generation});
}

void Scheduler::ResumeDue() {
  due_.clear();
  held_.clear();
  size_t kept = 0;
  for (const Due& d : frameWaiters_) {
    if (d.sinceFrame < frame_)
      due_.push_back(d);
    else
      frameWaiters_[kept++] = d;
  }
  frameWaiters_.resize(kept);
  while (!sleepers_.empty() && sleepers_.front().wake <= now_ + kTimeEpsilon) {
    std::pop_heap(sleepers_.begin(), sleepers_.end(), WakesLater);
    const Sleeper sl = sleepers_.back();
    sleepers_.pop_back();
    if (sl.sinceFrame < frame_)
      due_.push_back({sl.order, sl.sinceFrame, sl.slot, sl.generation});
    else
      held_.push_back(sl);
  }
  for (const Sleeper& sl : held_) {
    sleepers_.push_back(sl);
    std::push_heap(sleepers_.begin(), sleepers_.end(), WakesLater);
  }
  // Usually already in start order (frame waiters queue up in the order they ran): skip the sort.
  const auto byOrder = [](const Due& a, const Due& b) { return a.order < b.order; };
  if (!std::is_sorted(due_.begin(), due_.end(), byOrder)) std::sort(due_.begin(), due_.end(), byOrder);
  for (const Due& d : due_) {
    const Slot& s = slots_[d.slot];
    if (!s.used || s.generation != d.generation || s.stopRequested) continue;  // stopped meanwhile
    Execute(d.slot);
  }
  due_.clear();
}

}  // namespace ss
