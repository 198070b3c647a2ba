// Command-line options of sepsis-story.
#pragma once
#include <optional>
#include <string>

#include "platform/preferences.hpp"

namespace ss {

struct Options {
  std::string scene;  // empty: the installed default scene
  bool headless = false;
  std::string script;  // "-" for standard input
  std::string trace;   // "-" for standard output
  int fps = 60;
  int width = 1280, height = 720;
  bool sizeGiven = false;
  bool fullscreen = false;
  bool mute = false;
  uint32_t seed = 1;
  Preferences prefs;  // --reduced-motion (or SS_REDUCED_MOTION=1), --speed, --sound-captions
  bool help = false;
};

// Parses argv; on a mistake returns nullopt and sets `error` to one line.
// Reduced motion starts on when the environment asks for it (SS_REDUCED_MOTION=1), as it does
// with --reduced-motion.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error,
                                    const char* reducedMotionEnv = nullptr);
const char* UsageText();

}  // namespace ss
