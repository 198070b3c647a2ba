// Drawing a frame without a window: SDL's software renderer onto a surface the size of the
// engine's screen, through the same canvas as the window. Needs no display and initialises no
// SDL subsystem (SDL_VIDEODRIVER may be unset, dummy or anything else).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ss {

class Engine;

// Draws the current frame and writes it as a PNG of engine.screenWidth x engine.screenHeight.
// Caption fonts come from the scene folder set with SetOffscreenSceneFolder or, when none was
// set, from the folder the scene's pictures and sounds have in common (or its parent).
bool RenderToPng(Engine& engine, const std::string& path, std::string& error);

// The folder of the scene being drawn, where fonts/Regular.ttf and fonts/Bold.ttf lie.
void SetOffscreenSceneFolder(const std::string& folder);

struct OffscreenImage {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;  // rows top first, 4 bytes a pixel
  int drawCalls = 0;          // SDL_RenderGeometry calls the frame took
};

// The same drawing into memory. `sceneFolder` empty: found as for RenderToPng. Warnings (a
// picture or font that cannot be used) go to `warn`, once each per call, or to standard error.
bool RenderToPixels(Engine& engine, const std::string& sceneFolder, OffscreenImage& out,
                    std::string& error, const std::function<void(const std::string&)>& warn = {});

}  // namespace ss
