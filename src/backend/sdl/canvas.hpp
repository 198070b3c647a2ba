// The canvas: turns the engine's draw list into pixels with an SDL renderer. The window and
// off-screen drawing (screenshots) both draw through it.
//
// Pictures live on atlas pages of at most 2048 x 2048, one set of pages per screen group
// (groups.hpp): the groups the story needs now and next are kept decoded, at the size the window
// shows them, and the others are let go. Consecutive triangles on one page, and caption glyphs
// on the glyph page, go out in one SDL_RenderGeometry call. Everything outside the 1920 x 1080
// design area is black (letterbox). Captions are rasterised at the size they cover on screen.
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
  // be null): prepares the groups' pictures ahead of need; without one, each picture is decoded
  // when it is first drawn (enough for a screenshot).
  explicit Canvas(SDL_Renderer* renderer, Warn warn = {}, BackgroundDecoder* decoder = nullptr);

  // The pictures the engine's current frame draws, then the rest of the group being played, at
  // the size its screen needs. Give these to the decoder as soon as the scene is loaded, so that
  // they decode while the renderer is being made.
  static std::vector<PictureJob> FirstPictures(const Engine& engine);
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
