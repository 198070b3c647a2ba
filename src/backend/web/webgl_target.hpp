// WebGL 2 as the page canvas's graphics target: RGBA8 textures, one shader (texture times vertex
// colour), straight-alpha blending as SDL's blend mode, the clip as a scissor rectangle.
//
// Every WebGL call crosses from the code into the browser, so a frame's triangles are held until
// Finish: then they go up in one vertex upload, and are drawn in as few calls as the texture
// units allow. Each vertex carries the unit of its page; the shader reads from that unit, so
// runs on different pages share a draw call. Textures stay bound to their units from frame to
// frame, and state is set only when it changes.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "backend/common/page_canvas.hpp"

namespace ss::web {

class WebGlTarget final : public GpuTarget {
 public:
  // Units a draw call can read from; one more unit is kept for uploads, so that uploading never
  // disturbs what the draw units hold.
  static constexpr int kDrawUnits = 8;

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
  void Finish() override;

  // WebGL draw calls the last finished frame made.
  int DrawCallsLastFrame() const { return drawsLastFrame_; }

 private:
  struct Vertex {  // CanvasVertex and the unit its page is bound to
    CanvasPoint position;
    CanvasColor color;
    CanvasPoint uv;
    uint8_t unit, pad[3];
  };
  struct Clip {
    bool on = false;
    PixelRect rect;
    bool operator==(const Clip& o) const {
      return on == o.on && (!on || (rect.x == o.rect.x && rect.y == o.rect.y &&
                                    rect.w == o.rect.w && rect.h == o.rect.h));
    }
  };
  struct Run {  // consecutive triangles from one texture under one clip
    unsigned tex;
    Clip clip;
    size_t first, count;
  };
  struct Call {  // one draw call: its vertices, its clip, what each unit must hold
    size_t first, count;
    Clip clip;
    std::array<unsigned, kDrawUnits> units;
  };

  void PlanCalls();
  void Flush();
  void ApplyClip(const Clip& clip);
  void BindForUpload(unsigned tex);
  void Forget(unsigned tex);

  unsigned program_ = 0, buffer_ = 0, vao_ = 0, white_ = 0;
  int sizeUniform_ = -1;
  int maxSide_ = 2048, w_ = 1, h_ = 1;
  int viewportW_ = 0, viewportH_ = 0;  // the viewport and the shader's size, last set
  std::string error_;

  Clip wanted_, applied_;
  std::array<unsigned, kDrawUnits + 1> bound_{};  // the texture on each unit (the last: uploads)
  int activeUnit_ = -1;
  std::vector<Vertex> vertices_;  // this frame's, in drawing order
  std::vector<Run> runs_;
  std::vector<Call> calls_;
  int drawsThisFrame_ = 0, drawsLastFrame_ = 0;
};

}  // namespace ss::web
