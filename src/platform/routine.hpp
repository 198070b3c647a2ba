// Routines: timed choreographies written as C++20 coroutines.
//
// A routine is a coroutine returning `Routine`. It is created suspended and handed to the
// `Scheduler` (normally through `Behaviour::StartCoroutine`), which runs its first step inside
// the start call, up to its first `co_await`, and afterwards resumes it once per frame at most:
//
//   co_await Wait(0.75);     // resumes on the first frame whose scaled time reached +0.75 s
//   co_await NextFrame();    // resumes on the next frame, whatever the time scale
//
// Ownership: the scheduler owns a started routine's frame and destroys it when the routine ends
// or is stopped (running the destructors of its locals). A routine stopped while it is executing
// (it stopped itself, or a call it made did) finishes its current step and is destroyed at its
// next suspension. Handles carry a generation: a handle to an ended routine whose slot has been
// reused never reaches the newcomer.
//
// Memory: a routine's frame comes from the routine frame pool (RoutineFramePool, below), and the
// scheduler's lists are reserved ahead (Scheduler::Reserve); the engine sizes both at load, so
// that starting, waiting, resuming and stopping routines allocates nothing in a frame.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "coro.hpp"

namespace ss {

class Scheduler;
class Behaviour;

// Blocks for routine frames in a few size classes, each class a free list over chunks reserved
// ahead. The pool only grows in Reserve, which the engine calls at load; a frame finds a free
// block in its class in constant time and gives it back when the routine is destroyed.
//
// When a class has no free block left (more routines of that size at once than were reserved)
// or a frame is larger than the largest class, the frame comes from the heap instead and goes
// back to it when the routine ends: the story still runs, and HeapFrames() counts it, so a
// test can show that the story never gets there.
//
// There is one pool for the program. Routines are made, resumed and destroyed on the thread
// that runs the story, and so is the pool; it is not for use from other threads.
class RoutineFramePool {
 public:
  static constexpr std::array<size_t, 5> kBlockSizes = {128, 256, 512, 1024, 2048};
  static constexpr size_t kClasses = kBlockSizes.size();

  static RoutineFramePool& Get();

  void* Allocate(size_t bytes);
  void Free(void* frame, size_t bytes) noexcept;
  // Makes sure every class can hold `framesPerClass` frames at once, allocating what is missing.
  void Reserve(size_t framesPerClass);

  struct ClassStats {
    size_t blockSize;
    size_t capacity;  // blocks reserved
    size_t inUse;
    size_t peak;  // the most in use at once since the pool was made
  };
  ClassStats Stats(size_t sizeClass) const;
  uint64_t HeapFrames() const { return heapFrames_; }  // frames the pool could not hold

 private:
  RoutineFramePool() = default;
  static size_t ClassOf(size_t bytes);
  struct FreeBlock {
    FreeBlock* next;
  };
  struct Chunk {
    std::unique_ptr<std::byte[]> blocks;
    size_t count;
  };
  struct SizeClass {
    FreeBlock* free = nullptr;
    std::vector<Chunk> chunks;
    size_t capacity = 0, inUse = 0, peak = 0;
  };
  std::array<SizeClass, kClasses> classes_;
  uint64_t heapFrames_ = 0;
};

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    Scheduler* scheduler = nullptr;
    uint32_t slot = 0;
    static void* operator new(size_t bytes) { return RoutineFramePool::Get().Allocate(bytes); }
    static void operator delete(void* frame, size_t bytes) noexcept {
      RoutineFramePool::Get().Free(frame, bytes);
    }
    Routine get_return_object() {
      return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
    }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  Handle Release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Names a started routine. Slot 0 is never used, so a default handle refers to nothing.
struct RoutineHandle {
  uint32_t slot = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return slot != 0; }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

// Awaitable: wait a number of scaled seconds.
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
// Awaitable: wait exactly one frame.
struct WaitOneFrame {
  bool await_ready() const noexcept { return false; }
  inline void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
inline WaitSeconds Wait(double seconds) { return {seconds}; }
// (WaitOneFrame::await_suspend is defined after Scheduler, inline: it runs on every frame wait.)
inline WaitOneFrame NextFrame() { return {}; }

// What the scheduler reports about routines (for the trace and the state dump).
class RoutineObserver {
 public:
  virtual ~RoutineObserver() = default;
  virtual void OnRoutine(std::string_view op, std::string_view name) = 0;  // start, stop, end
};

struct RoutineInfo {
  std::string_view name;
  const Behaviour* owner;
  bool byName;
};

class Scheduler {
 public:
  // Comparisons against a target time allow for the rounding of summed frame steps, so that
  // 15 frames of 1/60 s reach a 0.25 s wait exactly.
  static constexpr double kTimeEpsilon = 1e-6;

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Makes room for `routines` routines running at once (their slots, waits and frames), so
  // that no frame needs to allocate while no more than that many run. Called at load.
  static constexpr size_t kDefaultCapacity = 256;
  void Reserve(size_t routines);

  // `name` must outlive the routine (routine names are string literals).
  RoutineHandle Start(const Behaviour* owner, std::string_view name, bool byName, Routine routine);
  void Stop(RoutineHandle h);
  void StopByName(const Behaviour* owner, std::string_view name);
  void StopAllOwnedBy(const Behaviour* owner);
  void StopAll();
  bool IsRunning(RoutineHandle h) const;
  size_t RunningCount() const { return running_; }
  size_t SleeperCount() const { return sleepers_.size(); }
  std::vector<RoutineInfo> Running() const;

  // Sets the frame's number and scaled time; waits begun from now on count from this time.
  void BeginFrame(double scaledNow, uint64_t frame) {
    now_ = scaledNow;
    frame_ = frame;
    if (startedSinceSort_) SortFrameWaiters();
    frameBoundary_ = frameWaiters_.size();
  }
  // Resumes every routine whose wait is over, in the order the routines were started. A wait
  // begun during the current frame is never over before the next frame.
  void ResumeDue();

  void SetObserver(RoutineObserver* o) { observer_ = o; }
  double Now() const { return now_; }

  // Used by the awaitables.
  void SleepUntil(uint32_t slot, double wakeTime);
  void SleepFrame(uint32_t slot) { frameWaiters_.Push({slot, slots_[slot].generation}); }

 private:
  struct Slot {
    Routine::Handle handle;
    const Behaviour* owner = nullptr;
    std::string_view name;
    uint64_t order = 0;  // start order, which sets the resume order within a frame
    uint32_t generation = 1;
    bool used = false;
    bool byName = false;
    bool executing = false;
    bool stopRequested = false;
  };
  struct Sleeper {
    double wake;
    uint64_t order;
    uint64_t sinceFrame;
    uint32_t slot;
    uint32_t generation;
  };
  struct Due {
    uint64_t order;
    uint32_t slot;
    uint32_t generation;
  };
  struct FrameWaiter {
    uint32_t slot;
    uint32_t generation;
  };

  uint32_t Allocate();
  void Execute(uint32_t slot);
  bool Live(uint32_t slot, uint32_t generation) const {
    const Slot& s = slots_[slot];
    return s.used && s.generation == generation && !s.stopRequested;
  }
  // Routines queue for the next frame in the order they ran, which is their start order unless
  // a routine was started since; then the queue is put back in start order once a frame.
  void SortFrameWaiters();
  bool startedSinceSort_ = false;
  void Finish(uint32_t slot, std::string_view op);
  void StopSlot(uint32_t slot);
  static bool WakesLater(const Sleeper& a, const Sleeper& b);

  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  std::vector<Sleeper> sleepers_;  // min-heap on wake time
  std::vector<Sleeper> held_;      // due by time but begun this frame; scratch, reused
  // A plain growable array: pushing onto it is the one cost of every frame wait.
  class WaiterQueue {
   public:
    void Push(FrameWaiter w) {
      if (size_ == cap_) [[unlikely]]
        Grow();
      data_[size_++] = w;
    }
    size_t size() const { return size_; }
    FrameWaiter& operator[](size_t i) { return data_[i]; }
    const FrameWaiter& operator[](size_t i) const { return data_[i]; }
    FrameWaiter* begin() { return data_.get(); }
    FrameWaiter* end() { return data_.get() + size_; }
    void clear() { size_ = 0; }
    void Resize(size_t n) { size_ = n; }  // n <= size()
    void DropFront(size_t n);             // removes the first n, keeping the order of the rest
    void Reserve(size_t n);

   private:
    void Grow() { Reserve(cap_ ? cap_ * 2 : 64); }
    std::unique_ptr<FrameWaiter[]> data_;
    size_t size_ = 0, cap_ = 0;
  };
  // Waiting for the next frame, in the order they began waiting; those before frameBoundary_
  // began in an earlier frame and are due.
  WaiterQueue frameWaiters_;
  size_t frameBoundary_ = 0;
  std::vector<Due> due_;  // scratch list, reused every frame
  uint64_t nextOrder_ = 1;
  size_t running_ = 0;
  double now_ = 0;
  uint64_t frame_ = 0;
  RoutineObserver* observer_ = nullptr;
};

inline void WaitOneFrame::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.scheduler->SleepFrame(p.slot);
}

}  // namespace ss
