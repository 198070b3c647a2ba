// What a person asked of this run: less motion, a slower story, captions for sounds. Set by the
// command line, the browser page or the settings panel; kept by the engine across a reload of
// the scene (a restart of the story) and never written anywhere.
#pragma once

namespace ss {

// The story speeds a person may choose, as fractions of the scene's own time scale.
inline constexpr float kStorySpeeds[] = {1.0f, 0.75f, 0.5f};

struct Preferences {
  // Slides and pop-ins land at once, shakes and looping idle clips hold still, flashes stop;
  // what appears, and when, stays the same.
  bool reducedMotion = false;
  float storySpeed = 1;  // one of kStorySpeeds
  bool soundCaptions = false;
};

// True for a speed the story offers (1, 0.75 or 0.5).
inline bool IsStorySpeed(float s) {
  for (float k : kStorySpeeds)
    if (s == k) return true;
  return false;
}

}  // namespace ss
