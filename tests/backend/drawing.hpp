// What the front end's tests share: pictures written at test time (no binary is committed),
// the caption fonts, and a canvas drawing into memory through SDL's software renderer, as the
// window's would draw, frame after frame.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "canvas.hpp"
#include "stb_image_write.h"
#include "support/files.hpp"

namespace ss::test {

inline void WritePng(const TempDir& dir, const std::string& rel, int w, int h,
                     const std::function<uint32_t(int x, int y)>& rgbaAt) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t c = rgbaAt(x, y);
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = c >> 24, p[1] = (c >> 16) & 0xff, p[2] = (c >> 8) & 0xff, p[3] = c & 0xff;
    }
  std::filesystem::create_directories((dir.Path() / rel).parent_path());
  ASSERT_TRUE(stbi_write_png((dir / rel).c_str(), w, h, 4, px.data(), w * 4));
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void CopyFonts(const TempDir& dir) {
  dir.Write("fonts/Regular.ttf", ReadAll(SS_FONT_REGULAR));
  dir.Write("fonts/Bold.ttf", ReadAll(SS_FONT_BOLD));
}

// A canvas drawing into memory, as the window's would, for what RenderToPixels does not show:
// several frames through one canvas, a background decoder, and the draw calls a frame took.
struct SoftwareCanvas {
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  std::unique_ptr<Canvas> canvas;
  SoftwareCanvas(int w, int h, const std::string& folder, Canvas::Warn warn,
                 BackgroundDecoder* decoder = nullptr) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = SDL_CreateSoftwareRenderer(surface);
    canvas = std::make_unique<Canvas>(renderer, std::move(warn), decoder);
    canvas->SetSceneFolder(folder);
  }
  SDL_Color Pixel(int x, int y) const {
    const auto* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  ~SoftwareCanvas() {
    canvas.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  SoftwareCanvas(const SoftwareCanvas&) = delete;
  SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;
};

}  // namespace ss::test
