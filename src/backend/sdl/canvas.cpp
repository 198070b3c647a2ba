// [SECTION] Picture pages   packing, decoding and uploading the scene's pictures
// [SECTION] Glyph page      caption glyphs rasterised on demand at their on-screen size
// [SECTION] Captions        fonts, layout cache, glyph quads in window pixels
// [SECTION] Frame           letterbox, batching triangles by texture where order allows
#include "canvas.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <unordered_map>

#include "atlas.hpp"
#include "font.hpp"
#include "picture.hpp"
#include "platform/engine.hpp"

namespace ss {
namespace {

constexpr int kPagePadding = 2;  // extruded edge pixels around every picture
constexpr int kWhiteBlock = 4;   // white square on every shared page, for untextured triangles
constexpr int kMaxSharedPage = 8192;  // one page holds the whole story on most renderers
constexpr int kGlyphPageStart = 1024;
constexpr float kMaxGlyphPixels = 400;  // larger captions are drawn from glyphs of this size
constexpr float kMinGlyphPixels = 2;    // smaller ones cannot be read: skipped
constexpr size_t kLayoutCacheLimit = 1024;
constexpr Uint64 kUploadBudgetMs = 4;  // per frame, for pictures decoded ahead of need

SDL_Color ToSdl(const Color& c) {
  auto ch = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// Pixel sizes of glyphs: whole pixels up to 64, then steps of about 2%, so that a caption
// being scaled by a tween does not fill the glyph page with a new size every frame.
float QuantiseGlyphPixels(float px) {
  if (px <= 64) return std::max(1.0f, std::round(px));
  const float step = std::round(std::log2(px) * 32.0f) / 32.0f;
  return std::round(std::exp2(step));
}

struct Texture {
  SDL_Texture* tex = nullptr;
  int w = 0, h = 0;
  bool shared = false;
  SDL_Point whiteAt{};  // where the white block goes on a shared page
  bool hasWhite = false;
  SDL_FPoint white{};  // uv of the middle of the white block
};

struct SpriteSlot {
  enum State : uint8_t { Broken, Pending, Ready } state = Broken;  // Broken: drawn untextured
  int page = -1;
  int x = 0, y = 0, w = 0, h = 0;  // on the page, in pixels
  int shrink = 1;                  // drawn from a copy this many times smaller
  float u0 = 0, v0 = 0, du = 0, dv = 0;
};

struct GlyphEntry {
  int x = 0, y = 0, w = 0, h = 0;  // on the glyph page; w == 0: nothing to draw (a space)
  int xoff = 0, yoff = 0;          // bitmap top left relative to the pen, y down
};

// A draw call in the making: triangles of one texture, and the window-pixel box they cover.
struct Batch {
  const Texture* tex = nullptr;  // null: no texture at all (a scene without pictures or captions)
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::vector<SDL_Vertex> vertices;
};

struct GlyphQuad {
  SDL_Vertex v[4];  // top left, top right, bottom right, bottom left
};

}  // namespace

struct Canvas::Impl {
  SDL_Renderer* r;
  Warn warn;
  std::set<std::string> warned;
  std::string folder;
  Stats stats;
  int maxTexture = 16384;

  // pictures
  std::vector<std::string> spritePaths;
  bool spritesBuilt = false;
  std::vector<SpriteSlot> slots;  // by sprite index
  std::vector<PictureJob> jobs;   // by sprite index
  std::vector<Texture> pages;
  BackgroundDecoder* decoder = nullptr;

  // glyphs
  Font fonts[2];  // regular, bold
  bool fontsTried = false;
  int fontFor[2] = {-1, -1};  // which loaded font draws regular and bold captions
  Texture glyphPage;
  int glyphSide = 0;
  std::vector<uint8_t> glyphAlpha;
  std::unique_ptr<AtlasPacker> glyphPacker;
  std::unordered_map<uint64_t, GlyphEntry> glyphs;
  int dirtyX0 = 0, dirtyY0 = 0, dirtyX1 = 0, dirtyY1 = 0;
  std::unordered_map<std::string, std::vector<LaidGlyph>> layouts;

  // per frame
  DrawList list;
  std::vector<GlyphQuad> quads;
  std::vector<std::pair<uint32_t, uint32_t>> textQuads;  // first quad and count, per text
  std::vector<SDL_Vertex> scratch;
  std::vector<Batch> batches;  // the first batchCount are this frame's
  size_t batchCount = 0;

  Impl(SDL_Renderer* renderer, Warn w, BackgroundDecoder* d)
      : r(renderer), warn(std::move(w)), decoder(d) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) == 0 && info.max_texture_width > 0 &&
        info.max_texture_height > 0)
      maxTexture = std::min(info.max_texture_width, info.max_texture_height);
  }
  ~Impl() {
    DropPages();
    DropGlyphPage();
  }

  void Warning(const std::string& key, const std::string& line) {
    if (!warned.insert(key).second) return;
    if (warn)
      warn(line);
    else
      std::fprintf(stderr, "%s\n", line.c_str());
  }

  // -------------------------------------------------------------------------------------------
  // [SECTION] Picture pages

  void DropPages() {
    for (Texture& p : pages)
      if (p.tex) SDL_DestroyTexture(p.tex);
    pages.clear();
    slots.clear();
    jobs.clear();
  }

  Texture MakeTexture(int w, int h) {
    Texture t;
    t.tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t.tex) return t;
    SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeLinear);
    t.w = w;
    t.h = h;
    return t;
  }

  // Uploads `p` with its edge pixels repeated kPagePadding times around it, so that filtering
  // at the outline samples the picture's own edge, never a neighbour.
  bool UploadExtruded(Texture& page, int x, int y, const Picture& p) {
    const int pad = kPagePadding, w = p.w + 2 * pad, h = p.h + 2 * pad;
    std::vector<uint8_t> buf(static_cast<size_t>(w) * h * 4);
    for (int yy = 0; yy < h; ++yy) {
      const int sy = std::clamp(yy - pad, 0, p.h - 1);
      uint8_t* row = &buf[static_cast<size_t>(yy) * w * 4];
      const uint8_t* src = &p.rgba[static_cast<size_t>(sy) * p.w * 4];
      for (int xx = 0; xx < pad; ++xx) std::memcpy(row + xx * 4, src, 4);
      std::memcpy(row + pad * 4, src, static_cast<size_t>(p.w) * 4);
      for (int xx = pad + p.w; xx < w; ++xx) std::memcpy(row + xx * 4, src + (p.w - 1) * 4, 4);
    }
    const SDL_Rect rect{x - pad, y - pad, w, h};
    return SDL_UpdateTexture(page.tex, &rect, buf.data(), w * 4) == 0;
  }

  void MakePage(int index) {
    Texture& page = pages[index];
    Texture made = MakeTexture(page.w, page.h);
    if (!made.tex) {
      Warning("page", std::string("sepsis-story: cannot make a texture for pictures (SDL: ") +
                          SDL_GetError() + "); some are drawn as plain rectangles");
      return;
    }
    made.shared = page.shared;
    made.whiteAt = page.whiteAt;
    page = made;
    if (page.shared) {
      Picture white;
      white.w = white.h = kWhiteBlock;
      white.rgba.assign(static_cast<size_t>(kWhiteBlock) * kWhiteBlock * 4, 255);
      if (UploadExtruded(page, page.whiteAt.x, page.whiteAt.y, white)) {
        page.hasWhite = true;
        page.white = {(page.whiteAt.x + kWhiteBlock * 0.5f) / page.w,
                      (page.whiteAt.y + kWhiteBlock * 0.5f) / page.h};
      }
    }
  }

  void BrokenPicture(int index, const std::string& why) {
    slots[index].state = SpriteSlot::Broken;
    const std::string& path = jobs[index].path;
    Warning("picture:" + path, "sepsis-story: picture '" + path + "' cannot be drawn (" + why +
                                   "); drawing a plain rectangle instead");
  }

  void SyncSprites(const Engine& engine) {
    const auto& sprites = engine.sprites;
    bool same = spritesBuilt && spritePaths.size() == sprites.size();
    for (size_t i = 0; same && i < sprites.size(); ++i) same = spritePaths[i] == sprites[i].path;
    if (same) return;
    DropPages();
    spritePaths.clear();
    for (const Sprite& s : sprites) spritePaths.push_back(s.path);
    spritesBuilt = true;
    slots.assign(sprites.size(), {});
    jobs.assign(sprites.size(), {});

    // Pages are laid out from the sizes the loader read from the headers, and made at once: making
    // a large texture can take tens of milliseconds, which is better spent before the first frame
    // than in the middle of an animation. The pixels follow, each picture when it is first drawn or
    // when the decoder has it ready.
    const std::vector<PictureJob> order = Canvas::PictureJobs(engine);
    // Tallest first packs pages most tightly.
    std::vector<PictureJob> byHeight = order;
    std::stable_sort(byHeight.begin(), byHeight.end(),
                     [](const PictureJob& a, const PictureJob& b) { return a.h > b.h; });
    const int pageSide = std::min(kMaxSharedPage, maxTexture);
    AtlasPacker packer(pageSide, kPagePadding, kWhiteBlock);
    std::vector<PackedRect> at(sprites.size());
    for (const PictureJob& job : byHeight) {
      jobs[job.index] = job;
      SpriteSlot& slot = slots[job.index];
      // A picture larger than the renderer allows is drawn from a smaller copy.
      while (job.w / slot.shrink + 2 * kPagePadding > maxTexture ||
             job.h / slot.shrink + 2 * kPagePadding > maxTexture)
        ++slot.shrink;
      slot.w = std::max(1, job.w / slot.shrink);
      slot.h = std::max(1, job.h / slot.shrink);
      at[job.index] = packer.Add(slot.w, slot.h);
    }
    for (int p = 0; p < packer.PageCount(); ++p) {
      Texture page;
      page.w = packer.PageWidth(p);
      page.h = packer.PageHeight(p);
      page.shared = packer.SharedPage(p);
      if (page.shared) page.whiteAt = {packer.Reserved(p).x, packer.Reserved(p).y};
      pages.push_back(page);
      MakePage(p);
    }
    for (size_t i = 0; i < sprites.size(); ++i) {
      SpriteSlot& slot = slots[i];
      if (at[i].page < 0) {
        jobs[i].path = sprites[i].path;
        BrokenPicture(static_cast<int>(i), "it has no size");
        continue;
      }
      const Texture& page = pages[at[i].page];
      if (!page.tex) {
        slot.state = SpriteSlot::Broken;  // the page could not be made (warned once)
        continue;
      }
      slot.page = at[i].page;
      slot.x = at[i].x;
      slot.y = at[i].y;
      slot.u0 = static_cast<float>(slot.x) / page.w;
      slot.v0 = static_cast<float>(slot.y) / page.h;
      slot.du = static_cast<float>(slot.w) / page.w;
      slot.dv = static_cast<float>(slot.h) / page.h;
      slot.state = SpriteSlot::Pending;
    }
    if (decoder && !decoder->Serves(spritePaths)) decoder->Reset(order);
  }

  void Upload(PreparedPicture& r) {
    if (r.index < 0 || r.index >= static_cast<int>(slots.size())) return;
    SpriteSlot& slot = slots[r.index];
    if (slot.state != SpriteSlot::Pending) return;
    if (!r.ok) return BrokenPicture(r.index, r.error);
    if (slot.shrink > 1) r.pic = Downscale(r.pic, slot.shrink);
    if (r.pic.w != slot.w || r.pic.h != slot.h ||
        !UploadExtruded(pages[slot.page], slot.x, slot.y, r.pic))
      return BrokenPicture(r.index, std::string("SDL: ") + SDL_GetError());
    slot.state = SpriteSlot::Ready;
  }

  // Uploads whatever this frame draws that is still missing, then some of what the decoder has
  // finished ahead of need: a few milliseconds' worth a frame, so that no frame stalls on it.
  void MakePicturesReady() {
    for (const DrawCommand& cmd : list.commands) {
      if (cmd.kind != DrawCommand::Kind::Triangles || cmd.sprite < 0 ||
          cmd.sprite >= static_cast<int>(slots.size()) ||
          slots[cmd.sprite].state != SpriteSlot::Pending)
        continue;
      PreparedPicture r =
          decoder ? decoder->Need(cmd.sprite) : PreparePicture(jobs[cmd.sprite], PictureLimits{});
      Upload(r);
    }
    if (!decoder) return;
    const Uint64 start = SDL_GetPerformanceCounter();
    const Uint64 budget = SDL_GetPerformanceFrequency() * kUploadBudgetMs / 1000;
    PreparedPicture r;
    while (SDL_GetPerformanceCounter() - start <= budget && decoder->TakeFinished(r)) Upload(r);
  }

  // -------------------------------------------------------------------------------------------
  // [SECTION] Glyph page

  void DropGlyphPage() {
    if (glyphPage.tex) SDL_DestroyTexture(glyphPage.tex);
    glyphPage = {};
    glyphs.clear();
    glyphPacker.reset();
  }

  bool MakeGlyphPage(int side) {
    DropGlyphPage();
    glyphPage = MakeTexture(side, side);
    if (!glyphPage.tex) return false;
    glyphSide = side;
    glyphAlpha.assign(static_cast<size_t>(side) * side, 0);
    glyphPacker = std::make_unique<AtlasPacker>(side, 1, kWhiteBlock);
    glyphPacker->Add(1, 1);  // opens the page, with its white block
    const PackedRect white = glyphPacker->Reserved(0);
    for (int y = white.y - 1; y < white.y + kWhiteBlock + 1; ++y)
      for (int x = white.x - 1; x < white.x + kWhiteBlock + 1; ++x)
        glyphAlpha[static_cast<size_t>(y) * side + x] = 255;
    glyphPage.hasWhite = true;
    glyphPage.white = {(white.x + kWhiteBlock * 0.5f) / side,
                       (white.y + kWhiteBlock * 0.5f) / side};
    // The whole page goes up once, so that no texel is left undefined.
    dirtyX0 = dirtyY0 = 0;
    dirtyX1 = dirtyY1 = side;
    return true;
  }

  // Finds or rasterises a glyph; false when the page is full.
  bool Glyph(int fontIndex, int glyph, int px, const GlyphEntry*& out) {
    const uint64_t key = (uint64_t(fontIndex) << 56) | (uint64_t(px) << 32) | uint32_t(glyph);
    if (auto it = glyphs.find(key); it != glyphs.end()) {
      out = &it->second;
      return true;
    }
    const Font& font = fonts[fontIndex];
    const float scale = font.ScaleForEm(static_cast<float>(px));
    int x0, y0, x1, y1;
    font.Box(glyph, scale, x0, y0, x1, y1);
    GlyphEntry e;
    e.xoff = x0;
    e.yoff = y0;
    if (x1 > x0 && y1 > y0) {
      const PackedRect at = glyphPacker->Add(x1 - x0, y1 - y0);
      if (at.page != 0) return false;
      e.x = at.x;
      e.y = at.y;
      e.w = x1 - x0;
      e.h = y1 - y0;
      font.Render(glyph, scale, &glyphAlpha[static_cast<size_t>(e.y) * glyphSide + e.x], e.w, e.h,
                  glyphSide);
      dirtyX0 = std::min(dirtyX0, e.x);
      dirtyY0 = std::min(dirtyY0, e.y);
      dirtyX1 = std::max(dirtyX1, e.x + e.w);
      dirtyY1 = std::max(dirtyY1, e.y + e.h);
    }
    out = &glyphs.emplace(key, e).first->second;
    return true;
  }

  void UploadGlyphs() {
    if (!glyphPage.tex || dirtyX1 <= dirtyX0 || dirtyY1 <= dirtyY0) return;
    const int w = dirtyX1 - dirtyX0, h = dirtyY1 - dirtyY0;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* d = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        d[0] = d[1] = d[2] = 255;
        d[3] = glyphAlpha[static_cast<size_t>(dirtyY0 + y) * glyphSide + dirtyX0 + x];
      }
    const SDL_Rect rect{dirtyX0, dirtyY0, w, h};
    SDL_UpdateTexture(glyphPage.tex, &rect, rgba.data(), w * 4);
    dirtyX0 = dirtyY0 = glyphSide;
    dirtyX1 = dirtyY1 = 0;
  }

  // -------------------------------------------------------------------------------------------
  // [SECTION] Captions

  void LoadFonts() {
    fontsTried = true;
    const std::filesystem::path dir = std::filesystem::path(folder) / "fonts";
    const char* names[2] = {"Regular.ttf", "Bold.ttf"};
    std::string errors[2];
    for (int i = 0; i < 2; ++i)
      if (!fonts[i].Load((dir / names[i]).string(), errors[i]))
        errors[i] = (dir / names[i]).string() + ": " + errors[i];
    const bool ok[2] = {fonts[0].Loaded(), fonts[1].Loaded()};
    fontFor[0] = ok[0] ? 0 : ok[1] ? 1 : -1;
    fontFor[1] = ok[1] ? 1 : ok[0] ? 0 : -1;
    if (!ok[0] && !ok[1])
      Warning("fonts", "sepsis-story: no caption font (" + errors[0] + "; " + errors[1] +
                           "); captions are not drawn");
    else if (!ok[0] || !ok[1])
      Warning("fonts", "sepsis-story: caption font " + errors[ok[0] ? 1 : 0] +
                           "; using the other font for all captions");
  }

  const std::vector<LaidGlyph>& Layout(const DrawText& t, int fontIndex) {
    std::string key(t.text);
    key.push_back('\0');
    char params[64];
    std::snprintf(params, sizeof params, "%g|%g|%d|%d", t.fontSize, t.box.x,
                  static_cast<int>(t.align), fontIndex);
    key += params;
    auto it = layouts.find(key);
    if (it != layouts.end()) return it->second;
    if (layouts.size() >= kLayoutCacheLimit) layouts.clear();
    std::vector<LaidGlyph> laid;
    LayoutText(fonts[fontIndex], t.text, t.fontSize, t.box, t.align, laid);
    return layouts.emplace(std::move(key), std::move(laid)).first->second;
  }

  // Appends the glyph quads of one caption, in window pixels. False when the glyph page filled up
  // (the quads that fitted are kept).
  bool PrepareText(const DrawText& t, float k, float cx, float cy) {
    const int fi = fontFor[t.bold ? 1 : 0];
    if (fi < 0) return true;
    const Affine& m = t.world;
    const float worldScale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    const float exact = t.fontSize * worldScale * k;
    if (!(exact >= kMinGlyphPixels)) return true;
    const int px = static_cast<int>(std::min(QuantiseGlyphPixels(exact), kMaxGlyphPixels));
    const float unit = t.fontSize / static_cast<float>(px);  // local units per glyph pixel
    const bool upright = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && m.a > 0 && m.d > 0;
    const SDL_Color color = ToSdl(t.color);
    auto toWindow = [&](float x, float y) {
      const Vec2 d = m.Apply({x, y});
      return SDL_FPoint{d.x * k + cx, cy - d.y * k};
    };
    for (const LaidGlyph& g : Layout(t, fi)) {
      const GlyphEntry* e = nullptr;
      if (!Glyph(fi, g.glyph, px, e)) return false;
      if (e->w == 0) continue;
      const float left = g.x + e->xoff * unit, right = left + e->w * unit;
      const float top = g.y - e->yoff * unit, bottom = top - e->h * unit;
      SDL_FPoint p[4] = {toWindow(left, top), toWindow(right, top), toWindow(right, bottom),
                         toWindow(left, bottom)};
      if (upright) {
        // Whole-pixel positions keep upright text crisp.
        const float w = p[1].x - p[0].x, h = p[3].y - p[0].y;
        p[0] = {std::round(p[0].x), std::round(p[0].y)};
        p[1] = {p[0].x + w, p[0].y};
        p[2] = {p[0].x + w, p[0].y + h};
        p[3] = {p[0].x, p[0].y + h};
      }
      const float s = static_cast<float>(glyphSide);
      const float u0 = e->x / s, v0 = e->y / s, u1 = (e->x + e->w) / s, v1 = (e->y + e->h) / s;
      const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
      GlyphQuad q;
      for (int i = 0; i < 4; ++i) q.v[i] = {p[i], color, uv[i]};
      quads.push_back(q);
    }
    return true;
  }

  // Rasterises every glyph the frame needs before anything is drawn, so that the glyph page
  // is uploaded once. A page that fills up is cleared and, while the renderer allows, doubled.
  void PrepareCaptions(float k, float cx, float cy) {
    textQuads.assign(list.texts.size(), {0, 0});
    if (list.texts.empty()) return;
    if (!fontsTried) LoadFonts();
    if (fontFor[0] < 0) return;
    if (!glyphPage.tex && !MakeGlyphPage(std::min(kGlyphPageStart, maxTexture))) {
      Warning("glyph page", std::string("sepsis-story: cannot make a texture for captions (SDL: ") +
                                SDL_GetError() + ")");
      return;
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
      quads.clear();
      bool full = false;
      for (size_t i = 0; i < list.texts.size() && !full; ++i) {
        const uint32_t first = static_cast<uint32_t>(quads.size());
        full = !PrepareText(list.texts[i], k, cx, cy);
        textQuads[i] = {first, static_cast<uint32_t>(quads.size()) - first};
      }
      if (!full || attempt == 2) break;
      const int side = std::min(glyphSide * 2, std::min(maxTexture, kMaxSharedPage));
      if (!MakeGlyphPage(side) && !MakeGlyphPage(std::min(kGlyphPageStart, maxTexture))) return;
    }
    UploadGlyphs();
  }

  // -------------------------------------------------------------------------------------------
  // [SECTION] Frame

  static bool Overlap(const Batch& b, float x0, float y0, float x1, float y1) {
    return b.x0 < x1 && x0 < b.x1 && b.y0 < y1 && y0 < b.y1;
  }

  // Adds one command's triangles. They join the latest batch of a texture that can draw them
  // when nothing drawn since that batch overlaps them: moving them earlier past triangles they do
  // not touch cannot change a pixel, and it lets a row of buttons with labels go out as one call
  // for the pictures and one for the text. `want` null: untextured, drawn with any white block.
  void Add(const Texture* want, const SDL_Vertex* v, size_t n) {
    if (n == 0) return;
    float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
    for (size_t i = 1; i < n; ++i) {
      x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
      y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
    }
    x0 -= 1, y0 -= 1, x1 += 1, y1 += 1;  // filtering reaches a pixel beyond the edge
    auto fits = [&](const Batch& b) { return want ? b.tex == want : !b.tex || b.tex->hasWhite; };
    Batch* into = nullptr;
    for (size_t j = batchCount; j-- > 0;) {
      if (fits(batches[j])) {
        into = &batches[j];
        break;
      }
      if (Overlap(batches[j], x0, y0, x1, y1)) break;
    }
    if (!into) {
      if (batchCount == batches.size()) batches.emplace_back();
      into = &batches[batchCount++];
      into->vertices.clear();
      into->tex = want ? want : WhiteSource();
      into->x0 = x0, into->y0 = y0, into->x1 = x1, into->y1 = y1;
    }
    into->x0 = std::min(into->x0, x0), into->y0 = std::min(into->y0, y0);
    into->x1 = std::max(into->x1, x1), into->y1 = std::max(into->y1, y1);
    const size_t at = into->vertices.size();
    into->vertices.insert(into->vertices.end(), v, v + n);
    if (!want && into->tex)
      for (size_t i = at; i < into->vertices.size(); ++i)
        into->vertices[i].tex_coord = into->tex->white;
  }

  void Submit() {
    for (size_t j = 0; j < batchCount; ++j) {
      const Batch& b = batches[j];
      SDL_RenderGeometry(r, b.tex ? b.tex->tex : nullptr, b.vertices.data(),
                         static_cast<int>(b.vertices.size()), nullptr, 0);
      ++stats.drawCalls;
      stats.triangles += static_cast<int>(b.vertices.size() / 3);
    }
    batchCount = 0;
  }

  // Any made texture with a white block, for untextured triangles.
  const Texture* WhiteSource() const {
    for (const Texture& p : pages)
      if (p.tex && p.hasWhite) return &p;
    if (glyphPage.tex && glyphPage.hasWhite) return &glyphPage;
    return nullptr;
  }

  void Draw(const Engine& engine) {
    stats = {};
    SyncSprites(engine);
    engine.BuildDrawList(list);
    MakePicturesReady();

    const float sw = static_cast<float>(engine.screenWidth),
                sh = static_cast<float>(engine.screenHeight);
    const float ortho = engine.cameraOrthoSize > 0 ? engine.cameraOrthoSize : 5.4f;
    const float k = sh / (ortho * 200.0f);  // window pixels per design pixel
    const float cx = sw * 0.5f, cy = sh * 0.5f;

    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_RenderClear(r);
    stats.pages = static_cast<int>(pages.size());

    // Letterbox: only the design area is drawn. (An empty clip rectangle would turn clipping
    // off in SDL, so an empty design area draws nothing at all.)
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    const int x0 = std::max(0, static_cast<int>(std::lround(cx - Engine::kDesignWidth * 0.5f * k)));
    const int x1 =
        std::min(ow, static_cast<int>(std::lround(cx + Engine::kDesignWidth * 0.5f * k)));
    const int y0 =
        std::max(0, static_cast<int>(std::lround(cy - Engine::kDesignHeight * 0.5f * k)));
    const int y1 =
        std::min(oh, static_cast<int>(std::lround(cy + Engine::kDesignHeight * 0.5f * k)));
    if (x1 <= x0 || y1 <= y0) return;
    const SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(r, &clip);

    PrepareCaptions(k, cx, cy);
    stats.glyphPageSide = glyphSide;

    batchCount = 0;
    for (const DrawCommand& cmd : list.commands) {
      if (cmd.kind == DrawCommand::Kind::Text) {
        const auto [first, count] = textQuads[cmd.text];
        scratch.clear();
        for (uint32_t q = first; q < first + count; ++q) {
          const SDL_Vertex* v = quads[q].v;
          scratch.insert(scratch.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
        }
        Add(&glyphPage, scratch.data(), scratch.size());
        continue;
      }
      const SpriteSlot* slot = cmd.sprite >= 0 && cmd.sprite < static_cast<int>(slots.size()) &&
                                       slots[cmd.sprite].state == SpriteSlot::Ready
                                   ? &slots[cmd.sprite]
                                   : nullptr;
      scratch.clear();
      for (uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; ++i) {
        const DrawVertex& dv = list.vertices[list.indices[i]];
        SDL_Vertex v;
        v.position = {dv.x * k + cx, cy - dv.y * k};
        v.color = ToSdl(dv.color);
        v.tex_coord = slot ? SDL_FPoint{slot->u0 + dv.u * slot->du, slot->v0 + dv.v * slot->dv}
                           : SDL_FPoint{0, 0};
        scratch.push_back(v);
      }
      Add(slot ? &pages[slot->page] : nullptr, scratch.data(), scratch.size());
    }
    Submit();
    SDL_RenderSetClipRect(r, nullptr);
  }
};

Canvas::Canvas(SDL_Renderer* renderer, Warn warn, BackgroundDecoder* decoder)
    : impl_(std::make_unique<Impl>(renderer, std::move(warn), decoder)) {}

std::vector<PictureJob> Canvas::PictureJobs(const Engine& engine) {
  const auto& sprites = engine.sprites;
  std::vector<PictureJob> out;
  std::vector<bool> taken(sprites.size(), false);
  auto add = [&](int i) {
    if (i < 0 || i >= static_cast<int>(sprites.size()) || taken[i]) return;
    taken[i] = true;
    const int w = static_cast<int>(sprites[i].nativeSize.x),
              h = static_cast<int>(sprites[i].nativeSize.y);
    if (w > 0 && h > 0) out.push_back({i, sprites[i].path, w, h});
  };
  DrawList frame;
  engine.BuildDrawList(frame);
  for (const DrawCommand& c : frame.commands)
    if (c.kind == DrawCommand::Kind::Triangles) add(c.sprite);
  for (int i = 0; i < static_cast<int>(sprites.size()); ++i) add(i);
  return out;
}
Canvas::~Canvas() = default;

void Canvas::SetSceneFolder(const std::string& folder) {
  if (folder == impl_->folder) return;
  impl_->folder = folder;
  impl_->fontsTried = false;
  impl_->fontFor[0] = impl_->fontFor[1] = -1;
  impl_->layouts.clear();
  impl_->glyphs.clear();
  if (impl_->glyphPage.tex) impl_->MakeGlyphPage(impl_->glyphSide);
}

void Canvas::Draw(const Engine& engine) { impl_->Draw(engine); }
const Canvas::Stats& Canvas::LastFrame() const { return impl_->stats; }

}  // namespace ss
