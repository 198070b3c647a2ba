// The canvas: turns the engine's draw list into pixels with an SDL renderer. The window and
// off-screen drawing (screenshots) both draw through it.
//
// Pictures are packed into a few atlas pages at the first frame after the sprite table changes
// (scene load or reload), and each is decoded and uploaded when it is first drawn, or earlier
// by a background decoder; consecutive triangles on one page, and caption glyphs on the glyph
// page, go out in one SDL_RenderGeometry call. Everything outside the 1920 x 1080 design area
// is black (letterbox). Captions are rasterised at the size they cover on screen.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "picture.hpp"

struct SDL_Renderer;

namespace ss {

class Engine;

class Canvas {
 public:
  using Warn = std::function<void(const std::string&)>;
  // `renderer` is not owned and must outlive the canvas. `warn` receives one line per picture or
  // font that cannot be used, once each (standard error when empty). `decoder` (not owned, may
  // be null): prepares the scene's pictures ahead of need; without one, each picture is decoded
  // when it is first drawn (enough for a screenshot).
  explicit Canvas(SDL_Renderer* renderer, Warn warn = {}, BackgroundDecoder* decoder = nullptr);

  // The scene's pictures in the order they are wanted: those the current frame draws first,
  // then the rest by index. Give these to the decoder as soon as the scene is loaded.
  static std::vector<PictureJob> PictureJobs(const Engine& engine);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Caption fonts are <folder>/fonts/Regular.ttf and <folder>/fonts/Bold.ttf, read the first
  // time a caption is drawn.
  void SetSceneFolder(const std::string& folder);

  // Clears the target and draws the engine's current frame, mapped by the engine's camera onto
  // engine.screenWidth x engine.screenHeight pixels. Does not present.
  void Draw(const Engine& engine);

  struct Stats {
    int drawCalls = 0;  // SDL_RenderGeometry calls
    int triangles = 0;
    int pages = 0;  // picture atlas pages
    int glyphPageSide = 0;
  };
  const Stats& LastFrame() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ss
