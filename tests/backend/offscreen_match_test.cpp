// Off-screen drawing checked against an independent reference: the same draw list rasterised
// here on the CPU straight from the pictures' files (not from atlas pages), nearest texel,
// blended over black and clipped to the design area. Captions are drawn only by the canvas, so
// their boxes are left out of the comparison. A picture drawn from the wrong part of a page, a
// group on the wrong pages or a layer wrongly left out shows as a patch of wrong pixels; edges
// may differ by a pixel (filtering, rounding), so a pixel counts as wrong only when no pixel
// around it in the reference matches it.
#include <gtest/gtest.h>

#include <tuple>

#include <cmath>
#include <map>

#include "drawing.hpp"
#include "offscreen.hpp"
#include "picture.hpp"
#include "scene/loader.hpp"
#include "session/session.hpp"
#include "support/story.hpp"

namespace ss {
namespace {

struct Image {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  std::vector<char> ignored;  // under a caption
};

class Reference {
 public:
  Image Draw(const Engine& engine) {
    Image out;
    out.w = engine.screenWidth;
    out.h = engine.screenHeight;
    out.rgba.assign(static_cast<size_t>(out.w) * out.h * 4, 0);
    out.ignored.assign(static_cast<size_t>(out.w) * out.h, 0);
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    const float k = out.h / (engine.cameraOrthoSize * 200.0f);
    cx_ = out.w * 0.5f, cy_ = out.h * 0.5f, k_ = k;
    x0_ = std::max(0, static_cast<int>(std::lround(cx_ - 960 * k)));
    x1_ = std::min(out.w, static_cast<int>(std::lround(cx_ + 960 * k)));
    y0_ = std::max(0, static_cast<int>(std::lround(cy_ - 540 * k)));
    y1_ = std::min(out.h, static_cast<int>(std::lround(cy_ + 540 * k)));
    DrawList list;
    engine.BuildDrawList(list);
    for (const DrawCommand& cmd : list.commands) {
      if (cmd.kind == DrawCommand::Kind::Text) {
        Ignore(list.texts[cmd.text], out);
        continue;
      }
      const Picture* pic = cmd.sprite >= 0 ? &PictureOf(engine, cmd.sprite) : nullptr;
      for (uint32_t i = cmd.firstIndex; i + 3 <= cmd.firstIndex + cmd.indexCount; i += 3)
        Triangle(list, &list.indices[i], pic, out);
    }
    return out;
  }

 private:
  const Picture& PictureOf(const Engine& engine, int sprite) {
    auto it = pictures_.find(sprite);
    if (it != pictures_.end()) return it->second;
    Picture p;
    std::string error;
    EXPECT_TRUE(DecodePicture(engine.sprites[sprite].path, {}, p, error)) << error;
    return pictures_.emplace(sprite, std::move(p)).first->second;
  }

  void Ignore(const DrawText& t, Image& out) const {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vec2 c : {Vec2{-t.box.x, -t.box.y}, Vec2{t.box.x, -t.box.y}, Vec2{t.box.x, t.box.y},
                         Vec2{-t.box.x, t.box.y}}) {
      const Vec2 d = t.world.Apply({c.x * 0.5f, c.y * 0.5f});
      x0 = std::min(x0, d.x * k_ + cx_), x1 = std::max(x1, d.x * k_ + cx_);
      y0 = std::min(y0, cy_ - d.y * k_), y1 = std::max(y1, cy_ - d.y * k_);
    }
    const float margin = t.fontSize * k_ * 0.5f + 2;
    for (int y = std::max(0, int(y0 - margin)); y < std::min(out.h, int(y1 + margin)); ++y)
      for (int x = std::max(0, int(x0 - margin)); x < std::min(out.w, int(x1 + margin)); ++x)
        out.ignored[static_cast<size_t>(y) * out.w + x] = 1;
  }

  void Triangle(const DrawList& list, const uint32_t* idx, const Picture* pic, Image& out) const {
    const DrawVertex* v[3] = {&list.vertices[idx[0]], &list.vertices[idx[1]],
                              &list.vertices[idx[2]]};
    float px[3], py[3];
    for (int i = 0; i < 3; ++i) px[i] = v[i]->x * k_ + cx_, py[i] = cy_ - v[i]->y * k_;
    const float area = (px[1] - px[0]) * (py[2] - py[0]) - (py[1] - py[0]) * (px[2] - px[0]);
    if (std::fabs(area) < 1e-6f) return;
    const int bx0 = std::max(x0_, int(std::floor(std::min({px[0], px[1], px[2]})))),
              bx1 = std::min(x1_, int(std::ceil(std::max({px[0], px[1], px[2]})))),
              by0 = std::max(y0_, int(std::floor(std::min({py[0], py[1], py[2]})))),
              by1 = std::min(y1_, int(std::ceil(std::max({py[0], py[1], py[2]}))));
    for (int y = by0; y < by1; ++y)
      for (int x = bx0; x < bx1; ++x) {
        const float qx = x + 0.5f, qy = y + 0.5f;
        const float w0 = ((px[1] - qx) * (py[2] - qy) - (py[1] - qy) * (px[2] - qx)) / area;
        const float w1 = ((px[2] - qx) * (py[0] - qy) - (py[2] - qy) * (px[0] - qx)) / area;
        const float w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        const float w[3] = {w0, w1, w2};
        float src[4] = {1, 1, 1, 1};
        if (pic) {
          float u = 0, t = 0;
          for (int i = 0; i < 3; ++i) u += w[i] * v[i]->u, t += w[i] * v[i]->v;
          const int tx = std::clamp(int(u * pic->w), 0, pic->w - 1),
                    ty = std::clamp(int(t * pic->h), 0, pic->h - 1);
          const uint8_t* s = &pic->rgba[(static_cast<size_t>(ty) * pic->w + tx) * 4];
          for (int c = 0; c < 4; ++c) src[c] = s[c] / 255.0f;
        }
        float colour[4] = {0, 0, 0, 0};
        for (int i = 0; i < 3; ++i) {
          const Color& c = v[i]->color;
          colour[0] += w[i] * c.r, colour[1] += w[i] * c.g, colour[2] += w[i] * c.b,
              colour[3] += w[i] * c.a;
        }
        uint8_t* d = &out.rgba[(static_cast<size_t>(y) * out.w + x) * 4];
        const float a = std::clamp(src[3] * colour[3], 0.0f, 1.0f);
        for (int c = 0; c < 3; ++c) {
          const float s = std::clamp(src[c] * colour[c], 0.0f, 1.0f) * 255.0f;
          d[c] = static_cast<uint8_t>(std::lround(s * a + d[c] * (1 - a)));
        }
      }
  }

  std::map<int, Picture> pictures_;
  float k_ = 1, cx_ = 0, cy_ = 0;
  int x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0;
};

struct Mismatch {
  size_t wrong = 0, compared = 0;
  int worstX = -1, worstY = -1;
};

// Pixels of the drawing whose colour lies outside the range of the reference's colours around
// them: a pixel at an edge may blend its neighbours (filtering, smaller copies), but not bring
// in a colour from elsewhere.
Mismatch Compare(const OffscreenImage& drawn, const Image& ref) {
  constexpr int kTolerance = 24;
  Mismatch m;
  for (int y = 0; y < ref.h; ++y)
    for (int x = 0; x < ref.w; ++x) {
      if (ref.ignored[static_cast<size_t>(y) * ref.w + x]) continue;
      ++m.compared;
      int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int qx = std::clamp(x + dx, 0, ref.w - 1), qy = std::clamp(y + dy, 0, ref.h - 1);
          const uint8_t* q = &ref.rgba[(static_cast<size_t>(qy) * ref.w + qx) * 4];
          for (int c = 0; c < 3; ++c)
            lo[c] = std::min<int>(lo[c], q[c]), hi[c] = std::max<int>(hi[c], q[c]);
        }
      const uint8_t* p = &drawn.rgba[(static_cast<size_t>(y) * drawn.w + x) * 4];
      bool inside = true;
      for (int c = 0; c < 3; ++c)
        inside &= p[c] >= lo[c] - kTolerance && p[c] <= hi[c] + kTolerance;
      if (!inside && m.wrong++ == 0) m.worstX = x, m.worstY = y;
    }
  return m;
}

void ExpectMatches(Engine& engine, const std::string& folder, int w, int h, double allowed) {
  SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
  engine.SetScreenSize(w, h);
  OffscreenImage drawn;
  std::string error;
  ASSERT_TRUE(RenderToPixels(engine, folder, drawn, error)) << error;
  Reference reference;
  const Image ref = reference.Draw(engine);
  const Mismatch m = Compare(drawn, ref);
  ASSERT_GT(m.compared, static_cast<size_t>(w) * h / 2);
  EXPECT_LE(static_cast<double>(m.wrong) / m.compared, allowed)
      << m.wrong << " of " << m.compared << " pixels differ, the first at (" << m.worstX << ", "
      << m.worstY << ")";
}

TEST(OffscreenMatch, ScreenTenOfTheStoryMatchesTheReferenceAtEverySize) {
  // Screen 10: the character in parts, its head tilting, the hand, drops and an arrow over the
  // backdrop, which lies over the title; the frame's buttons on top.
  test::Story s;
  s.Start();
  s.Until("interactable NextButton on");
  s.Tap("NextButton");
  s.Until("routine end _Screen4_Open", 30);
  s.Tap("NextButton");
  s.Seconds(6);
  // Drawn larger than its files (2560 x 1440), a picture's straight edges may land a pixel
  // further than the reference's: a line of pixels along some edges, a few in a thousand. A
  // picture drawn from another's place differs over its whole area.
  for (const auto& [w, h, allowed] :
       {std::tuple{1920, 1080, 0.001}, std::tuple{844, 390, 0.001}, std::tuple{2560, 1440, 0.003}})
    ExpectMatches(s.E(), SS_ASSET_DIR, w, h, allowed);
}

TEST(OffscreenMatch, ALargeTiltedPictureFarIntoItsPageIsDrawnFromItsOwnPixels) {
  // Large triangles whose texels lie far into a page overflow the software renderer's
  // arithmetic unless they are split.
  test::TempDir dir;
  test::WritePng(dir, "filler.png", 1900, 1000, [](int, int) { return 0x808080ffu; });
  test::WritePng(dir, "quarters.png", 500, 500, [](int x, int y) {
    return x < 250 ? (y < 250 ? 0xff0000ffu : 0x00ff00ffu) : (y < 250 ? 0x0000ffffu : 0xffff00ffu);
  });
  dir.Write("scene.json", R"({"elements": [
    {"name": "Filler", "pos": [0, 0], "size": [100, 50], "image": {"sprite": "filler.png"}},
    {"name": "Tilted", "rot": 10, "size": [1000, 1000], "image": {"sprite": "quarters.png"}}]})");
  Engine engine;
  const auto problems = LoadScene(dir / "scene.json", engine, StoryTypes());
  ASSERT_TRUE(problems.empty()) << problems.front().Line();
  engine.Activate();
  for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{844, 390}, std::pair{3840, 2160}})
    ExpectMatches(engine, dir.Path().string(), w, h, 0.001);
}

}  // namespace
}  // namespace ss
