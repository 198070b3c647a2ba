// Command-line options of sepsis-story.
#pragma once
#include <optional>
#include <string>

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
  bool help = false;
};

// Parses argv; on a mistake returns nullopt and sets `error` to one line.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* UsageText();

}  // namespace ss
