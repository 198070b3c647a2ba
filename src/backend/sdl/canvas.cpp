/*
 * Carries out the canvas's drawing operations on an SDL renderer that it uses but never destroys.
 * Texture ids are SDL_Texture pointers in integer form, so an id is good only until
 * DestroyTexture. A texture is made first, filled through UpdateTexture, then named in
 * DrawTriangles.
 */
#include "canvas.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace ss {

// DrawTriangles copies vertices bytewise, so the fields must also match SDL_Vertex in order and
// type.
static_assert(sizeof(CanvasVertex) == sizeof(SDL_Vertex));

SdlTarget::SdlTarget(SDL_Renderer* renderer) : r_(renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r_, &info) == 0) {
    // A renderer may report 0 for no known limit; maxSide_ then keeps its initial value.
    if (info.max_texture_width > 0 && info.max_texture_height > 0)
      maxSide_ = std::min(info.max_texture_width, info.max_texture_height);
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
}

GpuTarget::TextureId SdlTarget::MakeTexture(int w, int h) {
  SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  // 0 means failure; LastError has the reason.
  if (!t) return 0;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return reinterpret_cast<TextureId>(t);
}

void SdlTarget::DestroyTexture(TextureId tex) {
  SDL_DestroyTexture(reinterpret_cast<SDL_Texture*>(tex));
}

bool SdlTarget::UpdateTexture(TextureId tex, const PixelRect& rect, const uint8_t* rgba) {
  const SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
  // Rows must be tightly packed: a 10 pixel wide rect advances 40 bytes a row.
  return SDL_UpdateTexture(reinterpret_cast<SDL_Texture*>(tex), &r, rgba, rect.w * 4) == 0;
}

std::string SdlTarget::LastError() const { return std::string("SDL: ") + SDL_GetError(); }

void SdlTarget::OutputSize(int& w, int& h) const {
  // Stays 0 x 0 if the query fails.
  w = h = 0;
  SDL_GetRendererOutputSize(r_, &w, &h);
}

void SdlTarget::Clear() {
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  SDL_RenderClear(r_);
}

void SdlTarget::SetClip(const PixelRect* clip) {
  if (!clip) {
    SDL_RenderSetClipRect(r_, nullptr);
    return;
  }
  const SDL_Rect r{clip->x, clip->y, clip->w, clip->h};
  SDL_RenderSetClipRect(r_, &r);
}

void SdlTarget::DrawTriangles(TextureId tex, const CanvasVertex* v, size_t count) {
  // The same layout as SDL_Vertex; copied rather than cast, since the types are distinct.
  vertices_.resize(count);
  if (count) std::memcpy(vertices_.data(), v, count * sizeof(SDL_Vertex));
  // Without indices, each three vertices form one triangle; texture id 0 draws vertex colours
  // alone.
  SDL_RenderGeometry(r_, reinterpret_cast<SDL_Texture*>(tex), vertices_.data(),
                     static_cast<int>(count), nullptr, 0);
}

}  // namespace ss
