#include "routine.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <new>

namespace ss {

// ---- the frame pool

RoutineFramePool& RoutineFramePool::Get() {
  // Never destroyed: a routine frame may outlive static destruction's order.
  static RoutineFramePool* pool = new RoutineFramePool;
  return *pool;
}

size_t RoutineFramePool::ClassOf(size_t bytes) {
  size_t c = 0;
  while (c < kClasses && kBlockSizes[c] < bytes) ++c;
  return c;  // kClasses: too big for any
}

void* RoutineFramePool::Allocate(size_t bytes) {
  const size_t c = ClassOf(bytes);
  if (c < kClasses && classes_[c].free) {
    SizeClass& k = classes_[c];
    FreeBlock* b = k.free;
    k.free = b->next;
    k.peak = std::max(k.peak, ++k.inUse);
    return b;
  }
  ++heapFrames_;
  return ::operator new(bytes);
}

void RoutineFramePool::Free(void* frame, size_t bytes) noexcept {
  const size_t c = ClassOf(bytes);
  if (c < kClasses) {
    SizeClass& k = classes_[c];
    const auto at = reinterpret_cast<uintptr_t>(frame);
    for (const Chunk& chunk : k.chunks) {
      const auto begin = reinterpret_cast<uintptr_t>(chunk.blocks.get());
      if (at >= begin && at < begin + chunk.count * kBlockSizes[c]) {
        k.free = new (frame) FreeBlock{k.free};
        --k.inUse;
        return;
      }
    }
  }
  ::operator delete(frame);  // one the pool could not hold
}

void RoutineFramePool::Reserve(size_t framesPerClass) {
  for (size_t c = 0; c < kClasses; ++c) {
    SizeClass& k = classes_[c];
    if (k.capacity >= framesPerClass) continue;
    const size_t count = framesPerClass - k.capacity, size = kBlockSizes[c];
    Chunk chunk{std::make_unique<std::byte[]>(count * size), count};
    for (size_t i = count; i-- > 0;)  // the lowest addresses first off the list
      k.free = new (chunk.blocks.get() + i * size) FreeBlock{k.free};
    k.chunks.push_back(std::move(chunk));
    k.capacity = framesPerClass;
  }
}

RoutineFramePool::ClassStats RoutineFramePool::Stats(size_t c) const {
  const SizeClass& k = classes_[c];
  return {kBlockSizes[c], k.capacity, k.inUse, k.peak};
}

void Routine::promise_type::unhandled_exception() {
  // Story code does not throw; a routine that does is a programming error worth stopping on.
  std::fputs("sepsis-story: a routine threw an exception\n", stderr);
  std::terminate();
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.scheduler->SleepUntil(p.slot, p.scheduler->Now() + seconds);
}

Scheduler::Scheduler() {
  slots_.resize(1);  // slot 0 stays unused so that a zero handle names nothing
  Reserve(kDefaultCapacity);
}

void Scheduler::Reserve(size_t routines) {
  slots_.reserve(routines + 1);
  free_.reserve(routines);
  sleepers_.reserve(routines);
  held_.reserve(routines);
  frameWaiters_.Reserve(routines);
  due_.reserve(routines);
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
  startedSinceSort_ = true;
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
    // Stopped while it ran: it may have just queued for the next frame.
    for (size_t i = frameWaiters_.size(); i-- > 0;)
      if (frameWaiters_[i].slot == slot) frameWaiters_[i].slot = 0;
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
  // A stopped routine leaves the frame queue at once (stops are rare; frames are not), so the
  // queue holds only live routines and resuming it needs no check beyond an empty mark.
  for (FrameWaiter& w : frameWaiters_)
    if (w.slot == slot && w.generation == s.generation) w.slot = 0;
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
  frameBoundary_ = 0;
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

void Scheduler::WaiterQueue::Reserve(size_t n) {
  if (n <= cap_) return;
  auto bigger = std::make_unique<FrameWaiter[]>(n);
  std::copy(begin(), end(), bigger.get());
  data_ = std::move(bigger);
  cap_ = n;
}

void Scheduler::WaiterQueue::DropFront(size_t n) {
  std::copy(begin() + n, end(), begin());
  size_ -= n;
}

void Scheduler::SortFrameWaiters() {
  startedSinceSort_ = false;
  // Stopped routines' marks go, and the rest is put in start order in place: every live
  // routine has its own order, so no stable (and allocating) sort is needed. The queue is in
  // order but for the few routines started since the last frame, which insertion moves back.
  FrameWaiter* end = std::remove_if(frameWaiters_.begin(), frameWaiters_.end(),
                                    [](const FrameWaiter& w) { return w.slot == 0; });
  frameWaiters_.Resize(static_cast<size_t>(end - frameWaiters_.begin()));
  const auto order = [this](const FrameWaiter& w) { return slots_[w.slot].order; };
  for (FrameWaiter* i = frameWaiters_.begin(); i != end; ++i) {
    const FrameWaiter w = *i;
    FrameWaiter* j = i;
    for (; j != frameWaiters_.begin() && order(*(j - 1)) > order(w); --j) *j = *(j - 1);
    *j = w;
  }
}

void Scheduler::ResumeDue() {
  size_t n = frameBoundary_;
  const bool timedDue = !sleepers_.empty() && sleepers_.front().wake <= now_ + kTimeEpsilon;
  // The common frame: only routines waiting a frame are due, and they queue in start order, so
  // they resume straight from the queue.
  if (!timedDue) {
    for (size_t i = 0; i < n && i < frameWaiters_.size(); ++i) {
      const uint32_t slot = frameWaiters_[i].slot;  // read now: resuming may grow the queue
      if (slot != 0) Execute(slot);
    }
    frameWaiters_.DropFront(std::min(n, frameWaiters_.size()));
    frameBoundary_ = 0;
    return;
  }
  due_.clear();
  held_.clear();
  for (size_t i = 0; i < n; ++i) {
    const FrameWaiter w = frameWaiters_[i];
    if (w.slot != 0) due_.push_back({slots_[w.slot].order, w.slot, w.generation});
  }
  frameWaiters_.DropFront(n);
  frameBoundary_ = 0;
  while (!sleepers_.empty() && sleepers_.front().wake <= now_ + kTimeEpsilon) {
    std::pop_heap(sleepers_.begin(), sleepers_.end(), WakesLater);
    const Sleeper sl = sleepers_.back();
    sleepers_.pop_back();
    if (sl.sinceFrame < frame_)
      due_.push_back({sl.order, sl.slot, sl.generation});
    else
      held_.push_back(sl);
  }
  for (const Sleeper& sl : held_) {
    sleepers_.push_back(sl);
    std::push_heap(sleepers_.begin(), sleepers_.end(), WakesLater);
  }
  const auto byOrder = [](const Due& a, const Due& b) { return a.order < b.order; };
  if (!std::is_sorted(due_.begin(), due_.end(), byOrder))
    std::sort(due_.begin(), due_.end(), byOrder);
  for (const Due& d : due_)
    if (Live(d.slot, d.generation)) Execute(d.slot);  // skips those stopped meanwhile
  due_.clear();
}

}  // namespace ss
