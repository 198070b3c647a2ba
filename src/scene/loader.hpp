// Loads a scene file (JSON, with the files it includes) into an engine.
//
// Everything is checked before anything runs: on any problem the engine is left empty and every
// problem is returned, one line each, naming the file and the element. Asset paths are relative
// to the scene's folder and may not leave it. See docs/scene-format.md.
#pragma once
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/reflect.hpp"
#include "scene/errors.hpp"

namespace ss {

// Checked before the work they bound, so that no scene file, however hostile, costs more time or
// memory than these allow. The story uses a small part of each.
struct LoadLimits {
  uintmax_t maxImageBytes = 32u << 20;
  uint32_t maxImageSide = 8192;
  uint64_t maxScenePixels = 128'000'000;  // the pictures' areas added up, each picture once
  uintmax_t maxSoundBytes = 64u << 20;
  uintmax_t maxSceneBytes = 16u << 20;       // one scene file
  uintmax_t maxTotalSceneBytes = 32u << 20;  // the scene file and its included files together
  int maxIncludes = 256;                     // included files, each time it is included
  int maxJsonDepth = 128;                    // lists and objects inside one another, in a file
  size_t maxJsonValues = 2'000'000;          // in all the scene's files together
  int maxElementDepth = 64;                  // elements inside one another, across files
  size_t maxElements = 50'000;
};

// On success the scene is built but not yet activated: call engine.Activate() to run the
// behaviours' creation hooks.
std::vector<LoadProblem> LoadScene(const std::string& path, Engine& engine,
                                   const TypeRegistry& types, const LoadLimits& limits = {});

// Parses only the text of a scene held in memory, with `folder` standing for its folder; for
// tests and tools.
std::vector<LoadProblem> LoadSceneText(const std::string& text, const std::string& name,
                                       const std::string& folder, Engine& engine,
                                       const TypeRegistry& types, const LoadLimits& limits = {});

// The element that a script or test means by NAME: an element's name, or a reference field of a
// behaviour ("SubmitBtn", "_NextButton"), or a list field with an index ("Screen15_Options[2]").
Element* ResolveElementName(Engine& engine, const std::string& name);

}  // namespace ss
