// The trace: one JSON object a line for everything a person watching the story would notice
// (routines starting and ending, elements shown, controls enabled, sounds, taps, log lines).
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace ss {

// A trace event in structured form, for `until` and for tests; `json` is the whole line.
struct TraceEvent {
  std::string_view ev;    // routine, active, interactable, listener, click, tap, sound, ...
  std::string_view op;    // start/stop/end, set/add/clear, play/stop/...; empty when none
  std::string_view name;  // the el, name, source or label it names
  int on = -1;            // the "on" flag, when the kind has one
  std::string_view json;
};

class Trace {
 public:
  using Sink = std::function<void(const TraceEvent&)>;
  void SetSink(Sink s) { sink_ = std::move(s); }
  bool Enabled() const { return static_cast<bool>(sink_); }
  void SetClock(uint64_t frame, double t) {
    frame_ = frame;
    t_ = t;
  }

  void Routine(std::string_view op, std::string_view name);
  void Active(std::string_view el, bool on);
  void Interactable(std::string_view el, bool on);
  void Listener(std::string_view el, std::string_view op, std::string_view label);
  void Click(std::string_view el);
  void Tap(float x, float y, std::string_view hit);  // hit empty: nothing took it
  void Sound(std::string_view op, std::string_view source);
  void AnimatorOn(std::string_view el, bool on);
  void Text(std::string_view el, std::string_view text);
  void Score(int slot, int value);
  void Log(std::string_view text);
  void TimeScale(float v);
  void Url(std::string_view url);
  void Quit();
  void Reload();
  void Select(std::string_view el);
  void Focus(std::string_view el);  // el empty: the focus was lost
  // What a screen reader is told; el names the caption or control it comes from, if any.
  void Announce(std::string_view el, std::string_view text);

 private:
  void Begin(std::string_view ev);
  void Str(std::string_view key, std::string_view v);
  void Num(std::string_view key, double v);
  void Bool(std::string_view key, bool v);
  void End(std::string_view ev, std::string_view op, std::string_view name, int on);

  Sink sink_;
  std::string line_;
  uint64_t frame_ = 0;
  double t_ = 0;
};

// Writes v with up to four decimals and no trailing zeros (goldens stay stable).
std::string FormatNumber(double v);
void AppendJsonString(std::string& out, std::string_view s);

}  // namespace ss
