// [SECTION] Picture pages   screen groups on pages, decoding ahead, releasing, resizing
// [SECTION] Glyph page      caption glyphs rasterised on demand at their on-screen size
// [SECTION] Captions        fonts, layout cache, glyph quads in window pixels
// [SECTION] Frame           letterbox, hidden layers, batching triangles by texture
#include "page_canvas.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <unordered_map>

#include "atlas.hpp"
#include "font.hpp"
#include "groups.hpp"
#include "picture.hpp"
#include "platform/engine.hpp"

namespace ss {
namespace {

constexpr int kGlyphPageStart = 1024;
constexpr float kMaxGlyphPixels = 400;  // larger captions are drawn from glyphs of this size
constexpr float kMinGlyphPixels = 2;    // smaller ones cannot be read: skipped
constexpr size_t kLayoutCacheLimit = 1024;
constexpr std::chrono::milliseconds kUploadBudget{
    4};  // per frame, for pictures decoded ahead of need

CanvasColor ToSdl(const Color& c) {
  auto ch = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// Pixel sizes of glyphs: whole pixels up to 64, then steps of about 2%, so that a caption
// being scaled by a tween does not fill the glyph page with a new size every frame.
float QuantiseGlyphPixels(float px) {
  if (px <= 64) return std::max(1.0f, std::round(px));
  const float step = std::round(std::log2(px) * 32.0f) / 32.0f;
  return std::round(std::exp2(step));
}

// Window pixels per design pixel, as the engine's camera maps them.
float PixelsPerDesignPixel(const Engine& engine) {
  const float ortho = engine.cameraOrthoSize > 0 ? engine.cameraOrthoSize : 5.4f;
  return static_cast<float>(engine.screenHeight) / (ortho * 200.0f);
}

struct Texture {
  GpuTarget::TextureId tex = 0;
  int w = 0, h = 0;
  bool failed = false;  // could not be made (warned once)
  IntPoint whiteAt{};   // where the white block goes
  bool hasWhite = false;
  CanvasPoint white{};  // uv of the middle of the white block
};

struct SpriteSlot {
  // Broken: drawn untextured, never from the page. Pending: its pixels are not on the page yet.
  enum State : uint8_t { Broken, Pending, Ready } state = Broken;
  int page = -1;
  int x = 0, y = 0, w = 0, h = 0;  // on the page, in pixels
  int eighths = kFullDetail;       // drawn from a copy of this detail level
  bool opaque = false;             // every pixel fully opaque (known once Ready)
  float u0 = 0, v0 = 0, du = 0, dv = 0;
};

// One group's pictures on their pages, at one size.
struct GroupAtlas {
  int eighths = kFullDetail;   // as asked; a renderer with small textures takes less for large ones
  std::vector<Texture> pages;  // made when the first picture goes on them
  std::vector<SpriteSlot> slots;  // by member of the group
  int pending = 0;
};

struct GroupState {
  std::unique_ptr<GroupAtlas> live;    // drawn from
  std::unique_ptr<GroupAtlas> coming;  // filling at another size; replaces `live` once complete
};

struct GlyphEntry {
  int x = 0, y = 0, w = 0, h = 0;  // on the glyph page; w == 0: nothing to draw (a space)
  int xoff = 0, yoff = 0;          // bitmap top left relative to the pen, y down
};

struct Box {
  float x0, y0, x1, y1;  // window pixels
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// A draw call in the making: triangles of one texture, and the window-pixel box of each command
// they came from (one box for the lot would also cover the space between far-apart pictures).
struct Batch {
  const Texture* tex = nullptr;  // null: no texture at all (a scene without pictures or captions)
  std::vector<Box> boxes;
  std::vector<CanvasVertex> vertices;
  bool Overlaps(const Box& box) const {
    for (const Box& b : boxes)
      if (b.Overlaps(box)) return true;
    return false;
  }
};

struct GlyphQuad {
  CanvasVertex v[4];  // top left, top right, bottom right, bottom left
};

float Cross(CanvasPoint a, CanvasPoint b, CanvasPoint c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool Inside(CanvasPoint p, CanvasPoint a, CanvasPoint b, CanvasPoint c) {
  const float d0 = Cross(a, b, p), d1 = Cross(b, c, p), d2 = Cross(c, a, p);
  return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
}

// SDL's software renderer draws two triangles that make an upright rectangle in one colour as
// a copy of a rectangle of the texture, and everything else as triangles.
bool SoftwareDrawsAsRectangle(const CanvasVertex* v) {
  auto same = [](const CanvasVertex& a, const CanvasVertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y;
  };
  const CanvasVertex &a = v[0], &b = v[1], &c = v[2], &d = v[5];  // quads go a b c, a c d
  if (!same(v[3], a) || !same(v[4], c)) return false;
  const bool upright = (a.position.y == b.position.y && b.position.x == c.position.x &&
                        c.position.y == d.position.y && d.position.x == a.position.x) ||
                       (a.position.x == b.position.x && b.position.y == c.position.y &&
                        c.position.x == d.position.x && d.position.y == a.position.y);
  auto sameColour = [](const CanvasColor& p, const CanvasColor& q) {
    return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
  };
  // The copy maps the texture the same way up as the rectangle; a mirrored picture is left to
  // the triangles.
  const bool forwards = (c.uv.x - a.uv.x) * (c.position.x - a.position.x) >= 0 &&
                        (c.uv.y - a.uv.y) * (c.position.y - a.position.y) >= 0;
  return upright && forwards && sameColour(a.color, b.color) && sameColour(a.color, c.color) &&
         sameColour(a.color, d.color);
}

// SDL's software renderer maps a texture onto a triangle in 32-bit integers: a corner's texel
// coordinate times the triangle's area in quarter pixels passes 2^31 for a large triangle far
// into a page (a tilted head at 1920 x 1080), and the triangle is drawn from the wrong part of
// the page. Such triangles are split into four, with the texture mapped exactly as before,
// until each is small enough.
void AppendSafeForSoftware(const CanvasVertex& a, const CanvasVertex& b, const CanvasVertex& c,
                           float texW, float texH, int depth, std::vector<CanvasVertex>& out) {
  const double area = std::fabs(Cross(a.position, b.position, c.position)) + 2.0;
  double texel = 1;
  for (const CanvasVertex* v : {&a, &b, &c})
    texel = std::max({texel, double(v->uv.x) * texW, double(v->uv.y) * texH});
  if (depth >= 8 || texel * 4.0 * area < double(1u << 30)) {
    out.insert(out.end(), {a, b, c});
    return;
  }
  auto mid = [](const CanvasVertex& p, const CanvasVertex& q) {
    auto avg = [](uint8_t s, uint8_t t) { return static_cast<uint8_t>((s + t + 1) / 2); };
    CanvasVertex m;
    m.position = {(p.position.x + q.position.x) * 0.5f, (p.position.y + q.position.y) * 0.5f};
    m.color = {avg(p.color.r, q.color.r), avg(p.color.g, q.color.g), avg(p.color.b, q.color.b),
               avg(p.color.a, q.color.a)};
    m.uv = {(p.uv.x + q.uv.x) * 0.5f, (p.uv.y + q.uv.y) * 0.5f};
    return m;
  };
  const CanvasVertex ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
  AppendSafeForSoftware(a, ab, ca, texW, texH, depth + 1, out);
  AppendSafeForSoftware(ab, b, bc, texW, texH, depth + 1, out);
  AppendSafeForSoftware(ca, bc, c, texW, texH, depth + 1, out);
  AppendSafeForSoftware(ab, bc, ca, texW, texH, depth + 1, out);
}

}  // namespace

struct PageCanvas::Impl {
  GpuTarget& r;
  Warn warn;
  std::set<std::string> warned;
  std::string folder;
  Stats stats;
  int maxTexture = 16384;
  bool software = false;

  // pictures
  std::vector<Sprite> sprites;  // the engine's, as last drawn
  bool spritesBuilt = false;
  uint64_t clearsSeen = 0;  // engine.Clears() when the sprite table was last compared
  PictureGroups groups;
  std::vector<GroupState> states;  // by group
  std::vector<PictureJob> jobs;    // by sprite, at full size
  GroupTracker tracker;
  std::vector<char> drawnGroups;
  int detailWanted = kFullDetail;
  BackgroundDecoder* decoder = nullptr;
  uint64_t framesDrawn = 0;
  std::vector<PictureJob> asked;  // scratch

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
  size_t firstShown = 0;  // commands before it are hidden under an opaque layer
  std::vector<char> textShown;
  std::vector<GlyphQuad> quads;
  std::vector<std::pair<uint32_t, uint32_t>> textQuads;  // first quad and count, per text
  std::vector<CanvasVertex> scratch, split;
  std::vector<Batch> batches;  // the first batchCount are this frame's
  size_t batchCount = 0;

  Impl(GpuTarget& target, Warn w, BackgroundDecoder* d)
      : r(target), warn(std::move(w)), decoder(d) {
    if (r.MaxTextureSide() > 0) maxTexture = r.MaxTextureSide();
    software = r.SdlSoftwareRasteriser();
  }
  ~Impl() {
    DropGroups();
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

  Texture MakeTexture(int w, int h) {
    Texture t;
    t.tex = r.MakeTexture(w, h);
    if (!t.tex) return t;
    t.w = w;
    t.h = h;
    return t;
  }

  void DropAtlas(std::unique_ptr<GroupAtlas>& atlas) {
    if (!atlas) return;
    for (Texture& p : atlas->pages)
      if (p.tex) r.DestroyTexture(p.tex);
    atlas.reset();
  }

  void DropGroups() {
    for (GroupState& s : states) {
      DropAtlas(s.live);
      DropAtlas(s.coming);
    }
  }

  // The name a warning gives a picture: its path in the scene's folder.
  std::string PictureName(int sprite) const {
    const std::string& path = jobs[sprite].path;
    if (folder.empty()) return path;
    std::error_code ec;
    const auto base = std::filesystem::weakly_canonical(std::filesystem::absolute(folder), ec);
    const auto rel = std::filesystem::path(path).lexically_relative(base);
    return ec || rel.empty() || *rel.begin() == ".." ? path : rel.generic_string();
  }

  void BrokenPicture(int sprite, SpriteSlot& slot, const std::string& why) {
    slot.state = SpriteSlot::Broken;
    const auto& files = sprites[sprite].files;
    const std::string file = files.empty() ? std::string() : files.front() + ": ";
    Warning("picture:" + jobs[sprite].path, "sepsis-story: " + file + "picture '" +
                                                PictureName(sprite) + "' cannot be drawn (" + why +
                                                "); drawing a plain rectangle instead");
  }

  void SyncSprites(const Engine& engine) {
    // Paths are compared only after the scene may have changed: a frame's time is better spent.
    if (spritesBuilt && engine.Clears() == clearsSeen && sprites.size() == engine.sprites.size())
      return;
    clearsSeen = engine.Clears();
    const auto& now = engine.sprites;
    bool same = spritesBuilt && sprites.size() == now.size();
    for (size_t i = 0; same && i < now.size(); ++i) same = sprites[i].path == now[i].path;
    if (same) return;
    // A decoder handed to a new canvas may already hold the first frame's pictures; after a
    // reload what it holds is of the old scene.
    if (decoder && spritesBuilt) decoder->Reset();
    DropGroups();
    sprites = now;
    jobs.clear();
    for (size_t i = 0; i < sprites.size(); ++i)
      jobs.push_back({static_cast<int>(i), sprites[i].path,
                      static_cast<int>(sprites[i].nativeSize.x),
                      static_cast<int>(sprites[i].nativeSize.y), kFullDetail, kPagePadding});
    spritesBuilt = true;
    groups = GroupPictures(sprites, PlayOrder(engine));
    states.clear();
    states.resize(static_cast<size_t>(groups.Count()));
    tracker.Reset(groups.Count());
  }

  PictureJob JobFor(int sprite, const SpriteSlot& slot) const {
    PictureJob job = jobs[sprite];
    job.eighths = slot.eighths;
    return job;
  }

  // Lays out a group at a size. Its pages are made when the first picture goes on them, so that
  // a group costs memory only as its pictures arrive.
  std::unique_ptr<GroupAtlas> MakeAtlas(int group, int eighths) {
    auto atlas = std::make_unique<GroupAtlas>();
    atlas->eighths = eighths;
    const auto& members = groups.members[group];
    const GroupLayout layout =
        LayoutGroup(sprites, members, eighths, std::min(kMaxPageSide, maxTexture));
    for (const GroupLayout::Page& p : layout.pages) {
      Texture page;
      page.w = p.w;
      page.h = p.h;
      page.whiteAt = {p.whiteX, p.whiteY};
      atlas->pages.push_back(page);
    }
    atlas->slots.resize(members.size());
    for (size_t m = 0; m < members.size(); ++m) {
      const GroupLayout::Place& place = layout.places[m];
      SpriteSlot& slot = atlas->slots[m];
      slot.eighths = place.eighths;
      if (jobs[members[m]].w <= 0 || jobs[members[m]].h <= 0) {
        BrokenPicture(members[m], slot, "it has no size");
        continue;
      }
      if (place.at.page < 0) {
        BrokenPicture(members[m], slot,
                      place.tooLarge ? "it is larger than a picture page"
                                     : "its screens' pictures need more pages than allowed");
        continue;
      }
      const Texture& page = atlas->pages[place.at.page];
      slot.page = place.at.page;
      slot.x = place.at.x;
      slot.y = place.at.y;
      slot.w = place.w;
      slot.h = place.h;
      slot.u0 = static_cast<float>(slot.x) / page.w;
      slot.v0 = static_cast<float>(slot.y) / page.h;
      slot.du = static_cast<float>(slot.w) / page.w;
      slot.dv = static_cast<float>(slot.h) / page.h;
      slot.state = SpriteSlot::Pending;
      ++atlas->pending;
    }
    return atlas;
  }

  void AskFor(int group, const GroupAtlas& atlas) {
    const auto& members = groups.members[group];
    for (size_t m = 0; m < members.size(); ++m)
      if (atlas.slots[m].state == SpriteSlot::Pending)
        asked.push_back(JobFor(members[m], atlas.slots[m]));
  }

  // Stops the decoder working for a group; `keep` (may be null): an atlas whose jobs stay.
  void CancelFor(int group, const GroupAtlas* keep) {
    if (!decoder) return;
    decoder->Cancel([&](const PictureJob& j) {
      if (j.index < 0 || j.index >= static_cast<int>(groups.groupOf.size()) ||
          groups.groupOf[j.index] != group)
        return false;
      return !keep || keep->slots[groups.memberOf[j.index]].eighths != j.eighths;
    });
  }

  bool PageReady(Texture& page) {
    if (page.tex) return true;
    if (page.failed) return false;
    Texture made = MakeTexture(page.w, page.h);
    if (!made.tex) {
      page.failed = true;
      Warning("page", "sepsis-story: cannot make a texture for pictures (" + r.LastError() +
                          "); some are drawn as plain rectangles");
      return false;
    }
    made.whiteAt = page.whiteAt;
    page = made;
    Picture white;
    white.w = white.h = kWhiteBlock;
    white.rgba.assign(static_cast<size_t>(kWhiteBlock) * kWhiteBlock * 4, 255);
    white = Extrude(white, kPagePadding);
    const PixelRect rect{page.whiteAt.x - kPagePadding, page.whiteAt.y - kPagePadding, white.w,
                         white.h};
    if (r.UpdateTexture(page.tex, rect, white.rgba.data())) {
      page.hasWhite = true;
      page.white = {(page.whiteAt.x + kWhiteBlock * 0.5f) / page.w,
                    (page.whiteAt.y + kWhiteBlock * 0.5f) / page.h};
    }
    return true;
  }

  // Puts a prepared picture on the page of every atlas of its group that waits for it.
  void Upload(const PreparedPicture& prepared) {
    const int sprite = prepared.job.index;
    if (sprite < 0 || sprite >= static_cast<int>(jobs.size()) ||
        prepared.job.path != jobs[sprite].path)
      return;
    const int g = groups.groupOf[sprite], m = groups.memberOf[sprite];
    GroupState& state = states[g];
    for (GroupAtlas* atlas : {state.live.get(), state.coming.get()}) {
      if (!atlas) continue;
      SpriteSlot& slot = atlas->slots[m];
      if (slot.state != SpriteSlot::Pending || slot.eighths != prepared.job.eighths) continue;
      --atlas->pending;
      if (!prepared.ok) {
        BrokenPicture(sprite, slot, prepared.error);
        continue;
      }
      const Picture& pic = prepared.pic;
      if (pic.w != slot.w + 2 * kPagePadding || pic.h != slot.h + 2 * kPagePadding) {
        BrokenPicture(sprite, slot, "it did not decode to the size expected");
        continue;
      }
      Texture& page = atlas->pages[slot.page];
      if (!PageReady(page)) {
        slot.state = SpriteSlot::Broken;
        continue;
      }
      const PixelRect rect{slot.x - kPagePadding, slot.y - kPagePadding, pic.w, pic.h};
      if (!r.UpdateTexture(page.tex, rect, pic.rgba.data())) {
        BrokenPicture(sprite, slot, r.LastError());
        continue;
      }
      slot.state = SpriteSlot::Ready;
      slot.opaque = prepared.opaque;
    }
    if (state.coming && state.coming->pending == 0) {
      DropAtlas(state.live);
      state.live = std::move(state.coming);
    }
  }

  const SpriteSlot* LiveSlot(int sprite) const {
    if (sprite < 0 || sprite >= static_cast<int>(jobs.size())) return nullptr;
    const GroupAtlas* atlas = states[groups.groupOf[sprite]].live.get();
    return atlas ? &atlas->slots[groups.memberOf[sprite]] : nullptr;
  }

  // Keeps the groups the tracker wants, at the detail the screen needs, and lets the others go.
  // The group kept only for Back is held at half that detail: Back finds its pictures at once,
  // a little soft for the moment it takes to decode them sharp again, and the memory it holds
  // meanwhile is a quarter. Everything new is asked of the decoder at once, most urgent first,
  // so that the next group is decoding while the current one plays.
  void KeepWantedGroups() {
    drawnGroups.assign(static_cast<size_t>(groups.Count()), 0);
    for (size_t c = firstShown; c < list.commands.size(); ++c) {
      const DrawCommand& cmd = list.commands[c];
      if (cmd.kind == DrawCommand::Kind::Triangles && cmd.sprite >= 0 &&
          cmd.sprite < static_cast<int>(jobs.size()))
        drawnGroups[groups.groupOf[cmd.sprite]] = 1;
    }
    const std::vector<int>& wanted = tracker.Update(drawnGroups);
    for (int g = 0; g < groups.Count(); ++g) {
      GroupState& s = states[g];
      if (tracker.Wanted(g) || (!s.live && !s.coming)) continue;
      CancelFor(g, nullptr);
      DropAtlas(s.live);
      DropAtlas(s.coming);
    }
    asked.clear();
    for (int g : wanted) {
      GroupState& s = states[g];
      if (groups.members[g].empty()) continue;
      const int detail =
          g == tracker.Behind() && !drawnGroups[g] ? std::max(1, detailWanted / 2) : detailWanted;
      if (s.live && s.live->eighths != detail && !decoder)
        DropAtlas(s.live);  // without a decoder nothing could fill another size meanwhile
      if (!s.live) {
        s.live = MakeAtlas(g, detail);
        AskFor(g, *s.live);
      } else if (s.live->eighths == detail) {
        if (s.coming) {  // back at the detail it has: the other is not needed after all
          CancelFor(g, s.live.get());
          DropAtlas(s.coming);
        }
      } else if (!drawnGroups[g]) {
        // Not on screen: laid out again at once, so that it never holds both details.
        CancelFor(g, nullptr);
        DropAtlas(s.live);
        DropAtlas(s.coming);
        s.live = MakeAtlas(g, detail);
        AskFor(g, *s.live);
      } else if (!s.coming || s.coming->eighths != detail) {
        // The window changed size, or the group came back into play: it is laid out again and
        // drawn as it was until the new detail is complete.
        if (s.coming) CancelFor(g, s.live.get());
        DropAtlas(s.coming);
        s.coming = MakeAtlas(g, detail);
        AskFor(g, *s.coming);
        if (s.coming->pending == 0) {
          DropAtlas(s.live);
          s.live = std::move(s.coming);
        }
      }
    }
    if (decoder && !asked.empty()) decoder->Request(asked);
  }

  // Uploads whatever this frame draws that is still missing, then some of what the decoder has
  // finished ahead of need: a few milliseconds' worth a frame, so that no frame stalls on it.
  void MakePicturesReady() {
    for (size_t c = firstShown; c < list.commands.size(); ++c) {
      const DrawCommand& cmd = list.commands[c];
      if (cmd.kind != DrawCommand::Kind::Triangles) continue;
      const SpriteSlot* slot = LiveSlot(cmd.sprite);
      if (!slot || slot->state != SpriteSlot::Pending) continue;
      const PictureJob job = JobFor(cmd.sprite, *slot);
      bool waited = true;
      const PreparedPicture r = decoder ? decoder->Need(job, &waited) : PreparePicture(job, {});
      stats.picturesWaited += waited ? 1 : 0;
      Upload(r);
    }
    // The first frame shows as soon as its own pictures are up; the rest can follow.
    const bool first = framesDrawn++ == 0;
    if (!decoder || first) return;
    PreparedPicture prepared;
    if (!decoder->TakeFinished(prepared)) return;  // most frames: the clock is not read
    const auto start = std::chrono::steady_clock::now();
    do {
      Upload(prepared);
    } while (std::chrono::steady_clock::now() - start <= kUploadBudget &&
             decoder->TakeFinished(prepared));
  }

  void CountPictureMemory() {
    for (int g = 0; g < groups.Count(); ++g) {
      const GroupState& s = states[g];
      if (s.live) ++stats.groupsResident;
      for (const GroupAtlas* atlas : {s.live.get(), s.coming.get()}) {
        if (!atlas) continue;
        for (const SpriteSlot& slot : atlas->slots)
          stats.picturesReady += slot.state == SpriteSlot::Ready ? 1 : 0;
        for (const Texture& p : atlas->pages) {
          if (!p.tex) continue;
          ++stats.pages;
          stats.pictureBytes += static_cast<size_t>(p.w) * p.h * 4;
        }
      }
    }
    stats.detail = detailWanted;
    stats.currentGroup = tracker.Current();
  }

  // -------------------------------------------------------------------------------------------
  // [SECTION] Glyph page

  void DropGlyphPage() {
    if (glyphPage.tex) r.DestroyTexture(glyphPage.tex);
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
    glyphPacker = std::make_unique<AtlasPacker>(side, 1, kWhiteBlock, 1);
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
    const PixelRect rect{dirtyX0, dirtyY0, w, h};
    r.UpdateTexture(glyphPage.tex, rect, rgba.data());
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
    const CanvasColor color = ToSdl(t.color);
    auto toWindow = [&](float x, float y) {
      const Vec2 d = m.Apply({x, y});
      return CanvasPoint{d.x * k + cx, cy - d.y * k};
    };
    for (const LaidGlyph& g : Layout(t, fi)) {
      const GlyphEntry* e = nullptr;
      if (!Glyph(fi, g.glyph, px, e)) return false;
      if (e->w == 0) continue;
      const float left = g.x + e->xoff * unit, right = left + e->w * unit;
      const float top = g.y - e->yoff * unit, bottom = top - e->h * unit;
      CanvasPoint p[4] = {toWindow(left, top), toWindow(right, top), toWindow(right, bottom),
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
      const CanvasPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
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
      Warning("glyph page",
              "sepsis-story: cannot make a texture for captions (" + r.LastError() + ")");
      return;
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
      quads.clear();
      bool full = false;
      for (size_t i = 0; i < list.texts.size() && !full; ++i) {
        const uint32_t first = static_cast<uint32_t>(quads.size());
        if (!textShown[i]) {
          textQuads[i] = {first, 0};
          continue;
        }
        full = !PrepareText(list.texts[i], k, cx, cy);
        textQuads[i] = {first, static_cast<uint32_t>(quads.size()) - first};
      }
      if (!full || attempt == 2) break;
      const int side = std::min(glyphSide * 2, std::min(maxTexture, kMaxPageSide));
      if (!MakeGlyphPage(side) && !MakeGlyphPage(std::min(kGlyphPageStart, maxTexture))) return;
    }
    UploadGlyphs();
  }

  // -------------------------------------------------------------------------------------------

  // -------------------------------------------------------------------------------------------
  // [SECTION] Frame

  // Adds one command's triangles. They join the latest batch of a texture that can draw them
  // when nothing drawn since that batch overlaps them: moving them earlier past triangles they do
  // not touch cannot change a pixel, and it lets a row of buttons with labels go out as one call
  // for the pictures and one for the text. `want` null: untextured, drawn with any white block.
  void Add(const Texture* want, const CanvasVertex* v, size_t n) {
    if (n == 0) return;
    Box box{v[0].position.x, v[0].position.y, v[0].position.x, v[0].position.y};
    for (size_t i = 1; i < n; ++i) {
      box.x0 = std::min(box.x0, v[i].position.x), box.x1 = std::max(box.x1, v[i].position.x);
      box.y0 = std::min(box.y0, v[i].position.y), box.y1 = std::max(box.y1, v[i].position.y);
    }
    box.x0 -= 1, box.y0 -= 1, box.x1 += 1, box.y1 += 1;  // filtering reaches a pixel beyond
    auto fits = [&](const Batch& b) { return want ? b.tex == want : !b.tex || b.tex->hasWhite; };
    Batch* into = nullptr;
    for (size_t j = batchCount; j-- > 0;) {
      if (fits(batches[j])) {
        into = &batches[j];
        break;
      }
      if (batches[j].Overlaps(box)) break;
    }
    if (!into) {
      if (batchCount == batches.size()) batches.emplace_back();
      into = &batches[batchCount++];
      into->vertices.clear();
      into->boxes.clear();
      into->tex = want ? want : WhiteSource();
    }
    into->boxes.push_back(box);
    const size_t at = into->vertices.size();
    into->vertices.insert(into->vertices.end(), v, v + n);
    if (!want && into->tex)
      for (size_t i = at; i < into->vertices.size(); ++i) into->vertices[i].uv = into->tex->white;
  }

  // Textured triangles for SDL's software renderer: rectangles as they are, other triangles
  // split where its arithmetic would overflow (AppendSafeForSoftware).
  void AddForSoftware(const Texture* tex, const CanvasVertex* v, size_t n) {
    split.clear();
    const float tw = static_cast<float>(tex->w), th = static_cast<float>(tex->h);
    for (size_t i = 0; i + 3 <= n; i += 3) {
      if (i % 6 == 0 && i + 6 <= n && SoftwareDrawsAsRectangle(v + i)) {
        // The copy truncates the rectangle's position and size to whole pixels, which leaves its
        // right and bottom edges up to two pixels short of where a GPU draws them; rounded
        // corners give the pixels a GPU covers (those whose centres lie inside).
        const size_t at = split.size();
        split.insert(split.end(), v + i, v + i + 6);
        for (size_t j = at; j < split.size(); ++j)
          split[j].position = {std::round(split[j].position.x), std::round(split[j].position.y)};
        // Opposite corners on one line: nothing left to cover, as a GPU would cover nothing.
        if (split[at].position.x == split[at + 2].position.x ||
            split[at].position.y == split[at + 2].position.y)
          split.resize(at);
        i += 3;
        continue;
      }
      AppendSafeForSoftware(v[i], v[i + 1], v[i + 2], tw, th, 0, split);
    }
    Add(tex, split.data(), split.size());
  }

  void Submit() {
    for (size_t j = 0; j < batchCount; ++j) {
      const Batch& b = batches[j];
      r.DrawTriangles(b.tex ? b.tex->tex : 0, b.vertices.data(), b.vertices.size());
      ++stats.drawCalls;
      stats.triangles += static_cast<int>(b.vertices.size() / 3);
    }
    batchCount = 0;
  }

  // Any made texture with a white block, for untextured triangles.
  const Texture* WhiteSource() const {
    for (const GroupState& s : states)
      if (s.live)
        for (const Texture& p : s.live->pages)
          if (p.tex && p.hasWhite) return &p;
    if (glyphPage.tex && glyphPage.hasWhite) return &glyphPage;
    return nullptr;
  }

  CanvasPoint ToWindow(const DrawVertex& v, float k, float cx, float cy) const {
    return {v.x * k + cx, cy - v.y * k};
  }

  // True when quad `at` (six indices: two triangles) is opaque and covers every pixel of `clip`.
  bool QuadHidesAll(uint32_t at, const PixelRect& clip, float k, float cx, float cy) const {
    CanvasPoint p[6];
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < 6; ++i) {
      const DrawVertex& v = list.vertices[list.indices[at + i]];
      if (ToSdl(v.color).a != 255) return false;
      p[i] = ToWindow(v, k, cx, cy);
      x0 = std::min(x0, p[i].x), x1 = std::max(x1, p[i].x);
      y0 = std::min(y0, p[i].y), y1 = std::max(y1, p[i].y);
    }
    // Every pixel centre of the clip lies inside the box...
    if (x0 > clip.x + 0.49f || y0 > clip.y + 0.49f || x1 < clip.x + clip.w - 0.49f ||
        y1 < clip.y + clip.h - 0.49f)
      return false;
    // ...whose corners are the only vertices, and the two triangles are its two halves: points
    // on either side of both diagonals each lie in one of them.
    constexpr float kEps = 1e-3f;
    for (const CanvasPoint& q : p)
      if ((std::fabs(q.x - x0) > kEps && std::fabs(q.x - x1) > kEps) ||
          (std::fabs(q.y - y0) > kEps && std::fabs(q.y - y1) > kEps))
        return false;
    const float w = x1 - x0, h = y1 - y0;
    for (const CanvasPoint probe :
         {CanvasPoint{x0 + w * 0.25f, y0 + h * 0.5f}, CanvasPoint{x0 + w * 0.75f, y0 + h * 0.5f},
          CanvasPoint{x0 + w * 0.5f, y0 + h * 0.25f}, CanvasPoint{x0 + w * 0.5f, y0 + h * 0.75f}})
      if (!Inside(probe, p[0], p[1], p[2]) && !Inside(probe, p[3], p[4], p[5])) return false;
    return true;
  }

  // The first command that can show: everything before an opaque layer over the whole design
  // area (a backdrop laid over the title, which stays beneath) would be painted over, so it is
  // neither drawn nor kept decoded for it.
  size_t FirstShownCommand(const PixelRect& clip, float k, float cx, float cy) const {
    for (size_t c = list.commands.size(); c-- > 0;) {
      const DrawCommand& cmd = list.commands[c];
      if (cmd.kind != DrawCommand::Kind::Triangles) continue;
      if (cmd.sprite >= 0) {
        const SpriteSlot* slot = LiveSlot(cmd.sprite);
        if (!slot || slot->state != SpriteSlot::Ready || !slot->opaque) continue;
      }
      for (uint32_t i = cmd.firstIndex; i + 6 <= cmd.firstIndex + cmd.indexCount; i += 6)
        if (QuadHidesAll(i, clip, k, cx, cy)) return c;
    }
    return 0;
  }

  void Draw(const Engine& engine) {
    stats = {};
    SyncSprites(engine);
    engine.BuildDrawList(list);

    const float sw = static_cast<float>(engine.screenWidth),
                sh = static_cast<float>(engine.screenHeight);
    const float k = PixelsPerDesignPixel(engine);  // window pixels per design pixel
    const float cx = sw * 0.5f, cy = sh * 0.5f;
    detailWanted = DetailForScale(k);

    // Letterbox: only the design area is drawn. (An empty clip rectangle would turn clipping
    // off in SDL, so an empty design area draws nothing at all.)
    int ow = 0, oh = 0;
    r.OutputSize(ow, oh);
    const int x0 = std::max(0, static_cast<int>(std::lround(cx - Engine::kDesignWidth * 0.5f * k)));
    const int x1 =
        std::min(ow, static_cast<int>(std::lround(cx + Engine::kDesignWidth * 0.5f * k)));
    const int y0 =
        std::max(0, static_cast<int>(std::lround(cy - Engine::kDesignHeight * 0.5f * k)));
    const int y1 =
        std::min(oh, static_cast<int>(std::lround(cy + Engine::kDesignHeight * 0.5f * k)));
    const PixelRect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};

    firstShown = clip.w > 0 && clip.h > 0 ? FirstShownCommand(clip, k, cx, cy) : 0;
    stats.hiddenCommands = static_cast<int>(firstShown);
    KeepWantedGroups();
    MakePicturesReady();
    CountPictureMemory();

    r.SetClip(nullptr);
    r.Clear();
    if (clip.w <= 0 || clip.h <= 0) return r.Finish();
    r.SetClip(&clip);

    textShown.assign(list.texts.size(), 0);
    for (size_t c = firstShown; c < list.commands.size(); ++c)
      if (list.commands[c].kind == DrawCommand::Kind::Text) textShown[list.commands[c].text] = 1;
    PrepareCaptions(k, cx, cy);
    stats.glyphPageSide = glyphSide;

    batchCount = 0;
    for (size_t c = firstShown; c < list.commands.size(); ++c) {
      const DrawCommand& cmd = list.commands[c];
      if (cmd.kind == DrawCommand::Kind::Text) {
        const auto [first, count] = textQuads[cmd.text];
        scratch.clear();
        for (uint32_t q = first; q < first + count; ++q) {
          const CanvasVertex* v = quads[q].v;
          scratch.insert(scratch.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
        }
        if (software)
          AddForSoftware(&glyphPage, scratch.data(), scratch.size());
        else
          Add(&glyphPage, scratch.data(), scratch.size());
        continue;
      }
      const SpriteSlot* slot = LiveSlot(cmd.sprite);
      if (slot && slot->state != SpriteSlot::Ready) slot = nullptr;
      const Texture* page =
          slot ? &states[groups.groupOf[cmd.sprite]].live->pages[slot->page] : nullptr;
      scratch.clear();
      for (uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; ++i) {
        const DrawVertex& dv = list.vertices[list.indices[i]];
        CanvasVertex v;
        v.position = ToWindow(dv, k, cx, cy);
        v.color = ToSdl(dv.color);
        v.uv = slot ? CanvasPoint{slot->u0 + dv.u * slot->du, slot->v0 + dv.v * slot->dv}
                    : CanvasPoint{0, 0};
        scratch.push_back(v);
      }
      if (software && page)
        AddForSoftware(page, scratch.data(), scratch.size());
      else
        Add(page, scratch.data(), scratch.size());
    }
    Submit();
    r.SetClip(nullptr);
    r.Finish();
  }
};

PageCanvas::PageCanvas(GpuTarget& target, Warn warn, BackgroundDecoder* decoder)
    : impl_(std::make_unique<Impl>(target, std::move(warn), decoder)) {}

std::vector<PictureJob> PageCanvas::FirstPictures(const Engine& engine) {
  const PictureGroups groups = GroupPictures(engine.sprites, PlayOrder(engine));
  const int detail = DetailForScale(PixelsPerDesignPixel(engine));
  DrawList frame;
  engine.BuildDrawList(frame);
  std::vector<char> drawn(static_cast<size_t>(groups.Count()), 0);
  std::vector<int> order;  // the pictures drawn, then the rest of the group being played
  for (const DrawCommand& c : frame.commands)
    if (c.kind == DrawCommand::Kind::Triangles && c.sprite >= 0 &&
        c.sprite < static_cast<int>(engine.sprites.size())) {
      order.push_back(c.sprite);
      drawn[groups.groupOf[c.sprite]] = 1;
    }
  GroupTracker tracker;
  tracker.Reset(groups.Count());
  tracker.Update(drawn);
  if (tracker.Current() >= 0) {
    const auto& members = groups.members[tracker.Current()];
    order.insert(order.end(), members.begin(), members.end());
  }
  std::vector<PictureJob> out;
  std::vector<char> taken(engine.sprites.size(), 0);
  std::vector<GroupLayout> layouts(static_cast<size_t>(groups.Count()));
  for (int s : order) {
    if (taken[s]) continue;
    taken[s] = 1;
    const int g = groups.groupOf[s];
    if (layouts[g].places.empty())
      layouts[g] = LayoutGroup(engine.sprites, groups.members[g], detail);
    const GroupLayout::Place& place = layouts[g].places[groups.memberOf[s]];
    if (place.at.page < 0) continue;
    out.push_back({s, engine.sprites[s].path, static_cast<int>(engine.sprites[s].nativeSize.x),
                   static_cast<int>(engine.sprites[s].nativeSize.y), place.eighths, kPagePadding});
  }
  return out;
}

PageCanvas::~PageCanvas() = default;

void PageCanvas::SetSceneFolder(const std::string& folder) {
  if (folder == impl_->folder) return;
  impl_->folder = folder;
  impl_->fontsTried = false;
  impl_->fontFor[0] = impl_->fontFor[1] = -1;
  impl_->layouts.clear();
  impl_->glyphs.clear();
  if (impl_->glyphPage.tex) impl_->MakeGlyphPage(impl_->glyphSide);
}

void PageCanvas::Draw(const Engine& engine) { impl_->Draw(engine); }
const PageCanvas::Stats& PageCanvas::LastFrame() const { return impl_->stats; }

bool PageCanvas::GroupResident(int group) const {
  return group >= 0 && group < static_cast<int>(impl_->states.size()) &&
         impl_->states[group].live != nullptr;
}

int PageCanvas::GroupDetail(int group) const {
  return GroupResident(group) ? impl_->states[group].live->eighths : 0;
}

}  // namespace ss
