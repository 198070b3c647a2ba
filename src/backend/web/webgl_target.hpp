// WebGL 2 as the page canvas's graphics target: RGBA8 textures, one streamed vertex buffer, one
// shader (texture times vertex colour), straight-alpha blending as SDL's blend mode, the clip as
// a scissor rectangle.
#pragma once
#include <string>

#include "backend/common/page_canvas.hpp"

namespace ss::web {

class WebGlTarget final : public GpuTarget {
 public:
  // Needs the page's WebGL 2 context current. False with a reason when the shaders cannot be
  // made.
  bool Init(std::string& error);
  void SetOutputSize(int w, int h) {
    w_ = w;
    h_ = h;
  }

  int MaxTextureSide() const override { return maxSide_; }
  TextureId MakeTexture(int w, int h) override;
  void DestroyTexture(TextureId tex) override;
  bool UpdateTexture(TextureId tex, const PixelRect& rect, const uint8_t* rgba) override;
  std::string LastError() const override { return "WebGL: " + error_; }
  void OutputSize(int& w, int& h) const override {
    w = w_;
    h = h_;
  }
  void Clear() override;
  void SetClip(const PixelRect* clip) override;
  void DrawTriangles(TextureId tex, const CanvasVertex* v, size_t count) override;

 private:
  unsigned program_ = 0, buffer_ = 0, vao_ = 0, white_ = 0;
  int sizeUniform_ = -1;
  int maxSide_ = 2048, w_ = 1, h_ = 1;
  int uniformW_ = 0, uniformH_ = 0;  // the output size the shader was last given
  std::string error_;
};

}  // namespace ss::web
