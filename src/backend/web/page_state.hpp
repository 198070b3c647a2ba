// What the browser page decides that needs no browser: when the story runs, when the card that
// asks to turn a phone sideways shows, which keys the story hears, and one pointer at a time.
// Plain C++, so that the native tests check it.
#pragma once
#include <string_view>

#include "platform/engine.hpp"

namespace ss::web {

// Window pixels per design pixel that captions are sized to be read at: a phone held sideways
// (844 x 390 CSS pixels shows the design area at 390 / 1080).
constexpr double kReadableScale = 390.0 / 1080.0;

// A portrait window (taller than wide) that shows the design area smaller than it can be read:
// turning the phone sideways would help. `cssWidth`, `cssHeight`: the window in CSS pixels.
bool NeedsTurnCard(double cssWidth, double cssHeight);

// The key a DOM KeyboardEvent.key names (with "shift+" or "alt+" before it for Shift+Tab and
// Alt+Left), if the story takes it.
bool KeyFromDom(std::string_view domKey, Key& out);

// The story steps only while the page is loaded, visible and not covered by the turn card; its
// sound plays under the same conditions. When they hold again it goes on as it was left (a
// story the user paused stays paused).
class PageState {
 public:
  void SetLoaded() { loaded_ = true; }
  void SetHidden(bool hidden) { hidden_ = hidden; }
  void SetTurnCard(bool shown) { turnCard_ = shown; }
  bool Loaded() const { return loaded_; }
  bool TurnCard() const { return turnCard_; }
  bool StoryRuns() const { return loaded_ && !hidden_ && !turnCard_; }
  bool SoundRuns() const { return !hidden_ && !turnCard_; }

 private:
  bool loaded_ = false, hidden_ = false, turnCard_ = false;
};

// Mouse, pen and touch arrive as DOM pointer events; the story takes one pointer at a time, and a
// second finger while one is down is ignored.
class OnePointer {
 public:
  bool Down(int id);  // true: this pointer is now the story's
  bool Owns(int id) const { return active_ && id_ == id; }
  bool Active() const { return active_; }
  bool Up(int id);  // true: the story's pointer went up
  void Reset() { active_ = false; }

 private:
  bool active_ = false;
  int id_ = 0;
};

// Where a pointer the browser cancelled (a system gesture took it) is let go: far off the screen,
// so that its press ends without tapping anything.
constexpr float kCancelledPointerAt = -1e6f;

}  // namespace ss::web
