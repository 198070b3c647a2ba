// The canvas of the SDL front end: the page canvas (backend/common/page_canvas.hpp) drawing
// through an SDL renderer. The window and off-screen drawing (screenshots) both draw through it.
#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/common/page_canvas.hpp"

namespace ss {

// SDL_RenderGeometry and SDL textures as a GpuTarget.
class SdlTarget final : public GpuTarget {
 public:
  explicit SdlTarget(SDL_Renderer* renderer);
  int MaxTextureSide() const override { return maxSide_; }
  bool SdlSoftwareRasteriser() const override { return software_; }
  TextureId MakeTexture(int w, int h) override;
  void DestroyTexture(TextureId tex) override;
  bool UpdateTexture(TextureId tex, const PixelRect& rect, const uint8_t* rgba) override;
  std::string LastError() const override;
  void OutputSize(int& w, int& h) const override;
  void Clear() override;
  void SetClip(const PixelRect* clip) override;
  void DrawTriangles(TextureId tex, const CanvasVertex* v, size_t count) override;

 private:
  SDL_Renderer* r_;
  std::vector<SDL_Vertex> vertices_;  // scratch
  int maxSide_ = 0;
  bool software_ = false;
};

class Canvas {
 public:
  using Warn = PageCanvas::Warn;
  using Stats = PageCanvas::Stats;
  // `renderer` is not owned and must outlive the canvas. `warn` and `decoder`: see PageCanvas.
  explicit Canvas(SDL_Renderer* renderer, Warn warn = {}, BackgroundDecoder* decoder = nullptr)
      : target_(std::make_unique<SdlTarget>(renderer)),
        canvas_(*target_, std::move(warn), decoder) {}

  static std::vector<PictureJob> FirstPictures(const Engine& engine) {
    return PageCanvas::FirstPictures(engine);
  }
  void SetSceneFolder(const std::string& folder) { canvas_.SetSceneFolder(folder); }
  void Draw(const Engine& engine) { canvas_.Draw(engine); }
  const Stats& LastFrame() const { return canvas_.LastFrame(); }
  bool GroupResident(int group) const { return canvas_.GroupResident(group); }
  int GroupDetail(int group) const { return canvas_.GroupDetail(group); }

 private:
  std::unique_ptr<SdlTarget> target_;  // before the canvas, which draws through it
  PageCanvas canvas_;
};

}  // namespace ss
