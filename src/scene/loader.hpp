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

struct LoadLimits {
  uintmax_t maxImageBytes = 32u << 20;
  uint32_t maxImageSide = 8192;
  uintmax_t maxSoundBytes = 64u << 20;
  uintmax_t maxSceneBytes = 16u << 20;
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
