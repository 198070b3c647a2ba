// The page canvas: turns the engine's draw list into textured triangles for a graphics target
// (SDL's renderer in the window and for screenshots, WebGL 2 in the browser). It knows nothing of
// the API underneath beyond GpuTarget.
//
// Pictures live on atlas pages of at most 2048 x 2048, one set of pages per screen group
// (groups.hpp): the groups the story needs now and next are kept decoded, at the size the window
// shows them, and the others are let go. Consecutive triangles on one page, and caption glyphs
// on the glyph page, go out in one draw call. Everything outside the 1920 x 1080 design area is
// black (letterbox). Captions are rasterised at the size they cover on screen.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "picture.hpp"

namespace ss {

class Engine;

struct CanvasPoint {
  float x, y;
};
struct CanvasColor {
  uint8_t r, g, b, a;
};
// Window pixels (origin top left), straight-alpha colour, texture coordinates 0..1 over the page.
struct CanvasVertex {
  CanvasPoint position;
  CanvasColor color;
  CanvasPoint uv;
};
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};
struct IntPoint {
  int x = 0, y = 0;
};

// What the canvas asks of a graphics API: RGBA textures (straight alpha, linear filtering,
// blended with source-over) and triangles drawn from one of them, clipped to a rectangle.
class GpuTarget {
 public:
  using TextureId = uintptr_t;  // 0: none
  virtual ~GpuTarget() = default;
  virtual int MaxTextureSide() const = 0;
  // SDL's software renderer maps textures in 32-bit integers and copies upright one-colour
  // rectangles with truncated edges; the canvas makes up for both when this is true.
  virtual bool SdlSoftwareRasteriser() const { return false; }
  // A w x h texture whose texels are undefined until updated; 0 when it cannot be made.
  virtual TextureId MakeTexture(int w, int h) = 0;
  virtual void DestroyTexture(TextureId tex) = 0;
  // `rgba`: rect.w x rect.h pixels, rows top first, no gaps.
  virtual bool UpdateTexture(TextureId tex, const PixelRect& rect, const uint8_t* rgba) = 0;
  // Why the last call failed, with the API's name ("SDL: ...").
  virtual std::string LastError() const = 0;
  virtual void OutputSize(int& w, int& h) const = 0;
  // Clears the whole output to opaque black.
  virtual void Clear() = 0;
  // Clips what follows; null: nothing clipped.
  virtual void SetClip(const PixelRect* clip) = 0;
  // Triangles, three vertices each; `tex` 0: untextured (only when no texture exists at all).
  virtual void DrawTriangles(TextureId tex, const CanvasVertex* v, size_t count) = 0;
  // The frame's drawing is complete: a target that holds draws back to send them together
  // sends them now.
  virtual void Finish() {}
};

class PageCanvas {
 public:
  using Warn = std::function<void(const std::string&)>;
  // `target` is not owned and must outlive the canvas. `warn` receives one line per picture or
  // font that cannot be used, once each (standard error when empty). `decoder` (not owned, may
  // be null): prepares the groups' pictures ahead of need; without one, each picture is decoded
  // when it is first drawn (enough for a screenshot).
  explicit PageCanvas(GpuTarget& target, Warn warn = {}, BackgroundDecoder* decoder = nullptr);

  // The pictures the engine's current frame draws, then the rest of the group being played, at
  // the size its screen needs. Give these to the decoder as soon as the scene is loaded, so that
  // they decode while the renderer is being made.
  static std::vector<PictureJob> FirstPictures(const Engine& engine);
  ~PageCanvas();
  PageCanvas(const PageCanvas&) = delete;
  PageCanvas& operator=(const PageCanvas&) = delete;

  // Caption fonts are <folder>/fonts/Regular.ttf and <folder>/fonts/Bold.ttf, read the first
  // time a caption is drawn.
  void SetSceneFolder(const std::string& folder);

  // Clears the target and draws the engine's current frame, mapped by the engine's camera onto
  // engine.screenWidth x engine.screenHeight pixels. Does not present.
  void Draw(const Engine& engine);

  struct Stats {
    int drawCalls = 0;  // DrawTriangles calls
    int triangles = 0;
    int pages = 0;            // picture pages made
    size_t pictureBytes = 0;  // of those pages
    int picturesWaited = 0;   // pictures the frame had to decode or wait for
    int picturesReady = 0;    // on pages
    int groupsResident = 0;
    int currentGroup = -1;   // the group being played, as the frames show it
    int detail = 8;          // pictures are drawn from copies this many eighths of their size
    int hiddenCommands = 0;  // not drawn: under an opaque layer over the whole design area
    int glyphPageSide = 0;
  };
  const Stats& LastFrame() const;
  // Whether a group's pictures are on pages now, and at what detail level (eighths of their
  // files' size; 0: not resident).
  bool GroupResident(int group) const;
  int GroupDetail(int group) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ss
