// Off-screen drawing of a small scene built here, checked at chosen pixels: tint and texture
// orientation, alpha, a radial fill, draw order across textures, the letterbox, caption placement
// and alignment, and what happens with a broken picture or font. No golden image: each check
// names what it proves.
#include "offscreen.hpp"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "canvas.hpp"
#include "drawing.hpp"
#include "scene/loader.hpp"
#include "session/session.hpp"
#include "stb_image.h"
#include "stb_image_write.h"
#include "support/files.hpp"

namespace ss {
namespace {

using test::CopyFonts;
using test::ReadAll;
using test::SoftwareCanvas;
using test::WritePng;

// Drawn at a quarter of the design size on a screen wider than the design (640 x 270 for
// 1920 x 1080 shown as 480 x 270): design x maps to 320 + x / 4, design y to 135 - y / 4, and
// the 80 columns either side are letterbox.
constexpr int kW = 640, kH = 270;

// List order is drawing order. Each element sits where a test probes it: Sticks spans design x 800
// to 1200 and so crosses the design edge at 960, and Words lies on the white Paper so that its
// black ink can be counted.
const char* kScene = R"({
  "elements": [
    {"name": "Backdrop", "size": [1920, 1080], "image": {"color": [0.5, 0.5, 0.5, 1]}},
    {"name": "Tinted", "pos": [-600, 300], "size": [200, 200],
     "image": {"sprite": "halves.png", "color": [0.2, 0.8, 0.4, 1]}},
    {"name": "HalfRed", "pos": [-600, -50], "size": [200, 200],
     "image": {"sprite": "white.png", "color": [1, 0, 0, 0.5]}},
    {"name": "Quarter", "pos": [-200, 300], "size": [200, 200],
     "image": {"color": [0, 0, 1, 1], "fill": "radial", "amount": 0.25}},
    {"name": "Under", "pos": [200, 300], "size": [200, 200], "image": {"sprite": "white.png", "color": [1, 0, 0, 1]}},
    {"name": "Over", "pos": [300, 300], "size": [200, 200], "image": {"color": [0, 1, 0, 1]}},
    {"name": "Sticks", "pos": [1000, 0], "size": [400, 200], "image": {"color": [1, 0, 0, 1]}},
    {"name": "Paper", "pos": [0, -300], "size": [1000, 400], "image": {"color": [1, 1, 1, 1]}},
    {"name": "Words", "pos": [0, -300], "size": [800, 200],
     "caption": {"text": "Hello", "ink": [0, 0, 0, 1], "size": 80, "align": "left"}},
    {"name": "Broken", "pos": [600, -50], "size": [100, 100], "image": {"sprite": "broken.png", "color": [1, 1, 0, 1]}}
  ]})";

// SetUp loads kScene, Render draws the engine's present state into image_, and At, Pixel and Dark
// read that last image. A test that changes the scene must render again before probing. warnings_
// grows with every Render until a test clears it.
class Offscreen : public ::testing::Test {
 protected:
  void SetUp() override {
    WritePng(dir_, "halves.png", 16, 16,
             [](int, int y) { return y < 8 ? 0xffffffffu : 0x000000ffu; });
    WritePng(dir_, "white.png", 8, 8, [](int, int) { return 0xffffffffu; });
    dir_.Png("broken.png", 16, 16);  // laid out as a PNG, no real data: loads, cannot be decoded
    CopyFonts(dir_);
    Load(kScene);
  }
  // Adds to whatever the engine holds, so a test that loads a second scene calls Clear first. A
  // failed ASSERT here leaves Load, not the test that called it.
  void Load(const std::string& scene) {
    dir_.Write("scene.json", scene);
    const auto problems = LoadScene(dir_ / "scene.json", engine_, StoryTypes());
    ASSERT_TRUE(problems.empty()) << problems.front().Line();
    engine_.Activate();
    engine_.SetScreenSize(kW, kH);
  }
  void Render() {
    std::string error;
    ASSERT_TRUE(RenderToPixels(engine_, dir_.Path().string(), image_, error,
                               [this](const std::string& w) { warnings_.push_back(w); }))
        << error;
    // Pixel indexes the buffer by image_.w without a bounds check, so the size is confirmed before
    // anything is read.
    ASSERT_EQ(image_.w, engine_.screenWidth);
    ASSERT_EQ(image_.h, engine_.screenHeight);
  }
  // The pixel under a design point.
  SDL_Color At(float x, float y) const {
    // This mapping fits the 640 x 270 screen alone; after SetScreenSize a test must use Pixel.
    // Design (-600, 350) gives window (170, 47), the fraction being cut off.
    return Pixel(static_cast<int>(320 + x / 4), static_cast<int>(135 - y / 4));
  }
  SDL_Color Pixel(int px, int py) const {
    const uint8_t* p = &image_.rgba[(static_cast<size_t>(py) * image_.w + px) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  // Pixels darker than the paper inside a window-pixel rectangle.
  std::vector<SDL_Point> Dark(int x0, int y0, int x1, int y1) const {
    // Looks at red alone, so pure blue or green would count as dark too: use it where there is
    // just white paper and black ink. The right and bottom bounds are excluded.
    std::vector<SDL_Point> out;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (Pixel(x, y).r < 128) out.push_back({x, y});
    return out;
  }

  test::TempDir dir_;
  Engine engine_;
  OffscreenImage image_;
  std::vector<std::string> warnings_;
};

// The tolerance of 3 absorbs rounding: half grey is 127.5, which may be stored as 127 or 128.
// Alpha is not compared.
MATCHER_P3(Rgb, r, g, b, "") {
  auto near = [](int a, int e) { return std::abs(a - e) <= 3; };
  *result_listener << "(" << int(arg.r) << ", " << int(arg.g) << ", " << int(arg.b) << ")";
  return near(arg.r, r) && near(arg.g, g) && near(arg.b, b);
}

TEST_F(Offscreen, PicturesAreTintedByTheirColourTheRightWayUpWithAlpha) {
  Render();
  EXPECT_THAT(At(-600, 350), Rgb(51, 204, 102)) << "white top half times the tint";
  EXPECT_THAT(At(-600, 250), Rgb(0, 0, 0)) << "black bottom half stays black";
  // Red is half of 255 plus half of the grey 128, about 191; green and blue keep half of the grey,
  // 64.
  EXPECT_THAT(At(-600, -50), Rgb(191, 64, 64)) << "half-transparent red over grey";
}

TEST_F(Offscreen, ARadialFillCoversItsSectorClockwiseFromTheTopAndNothingElse) {
  Render();
  // An amount of 0.25 is a 90 degree sector. The square's centre is (-200, 300), and the four
  // probes lie 50 units from it on both axes, one in each quarter.
  EXPECT_THAT(At(-150, 350), Rgb(0, 0, 255)) << "top right quarter";
  EXPECT_THAT(At(-250, 350), Rgb(128, 128, 128)) << "top left";
  EXPECT_THAT(At(-150, 250), Rgb(128, 128, 128)) << "bottom right";
  EXPECT_THAT(At(-250, 250), Rgb(128, 128, 128)) << "bottom left";
}

TEST_F(Offscreen, LaterElementsCoverEarlierOnesAcrossTextures) {
  Render();
  EXPECT_THAT(At(150, 300), Rgb(255, 0, 0));
  EXPECT_THAT(At(250, 300), Rgb(0, 255, 0))
      << "the untextured square is drawn after the textured one";
  // Under covers x 100 to 300 and Over 200 to 400, so 250 lies in both. Swapping the order catches
  // a canvas that always draws one texture's triangles first.
  engine_.Find("Under")->SetAsLastSibling();
  Render();
  EXPECT_THAT(At(250, 300), Rgb(255, 0, 0)) << "moved last, it is drawn last";
}

TEST_F(Offscreen, EverythingOutsideTheDesignAreaIsBlack) {
  Render();
  EXPECT_THAT(At(940, 0), Rgb(255, 0, 0)) << "the part inside the design area";
  EXPECT_THAT(At(1000, 0), Rgb(0, 0, 0)) << "the part beyond its right edge";
  // The design area is 480 wide, leaving (640 - 480) / 2 = 80 columns on either side. Row 30 is
  // design y 420, above everything but the backdrop, so these probes find the exact edges.
  EXPECT_THAT(Pixel(79, 30), Rgb(0, 0, 0));
  EXPECT_THAT(Pixel(80, 30), Rgb(128, 128, 128));
  EXPECT_THAT(Pixel(559, 30), Rgb(128, 128, 128));
  EXPECT_THAT(Pixel(560, 30), Rgb(0, 0, 0));

  // Extreme windows: a sliver and a single pixel.
  engine_.SetScreenSize(4000, 300);  // design area 533 wide in the middle
  // The area is 1920 x 300 / 1080 = 533 wide, from about column 1733 to 2267, so 1700 and 2300
  // fall just outside it.
  Render();
  EXPECT_THAT(Pixel(1700, 150), Rgb(0, 0, 0));
  EXPECT_THAT(Pixel(2000, 5), Rgb(128, 128, 128));
  EXPECT_THAT(Pixel(2300, 150), Rgb(0, 0, 0));
  engine_.SetScreenSize(1, 1);
  Render();
}

TEST_F(Offscreen, ACaptionIsDrawnInsideItsBoxAlignedAndCentredVertically) {
  // The box spans window x 220..420 and y 185..235; the paper around it 195..445, 160..260.
  struct Case {
    const char* align;
    float lo, hi;  // where the ink's middle lies, as a fraction of the box width
  };
  for (const Case& c :
       {Case{"left", 0.0f, 0.3f}, Case{"center", 0.4f, 0.6f}, Case{"right", 0.7f, 1.0f}}) {
    std::string scene = kScene;
    scene.replace(scene.find("\"left\""), 6, std::string("\"") + c.align + "\"");
    // SetUp has already loaded the scene once; without Clear the old left-aligned caption would
    // stay beside the new one.
    engine_.Clear();
    Load(scene);
    Render();
    const auto inside = Dark(220, 185, 420, 235);
    // Also keeps the divisions below from dividing by zero when no ink was drawn.
    ASSERT_GT(inside.size(), 30u) << c.align;
    // The larger rectangle contains the smaller, so equal counts mean that no ink lies outside the
    // box.
    EXPECT_EQ(Dark(195, 160, 445, 260).size(), inside.size()) << c.align << ": ink outside the box";
    float sx = 0, sy = 0;
    for (const SDL_Point& p : inside) sx += p.x, sy += p.y;
    const float mx = (sx / inside.size() - 220) / 200, my = sy / inside.size();
    EXPECT_GE(mx, c.lo) << c.align;
    EXPECT_LE(mx, c.hi) << c.align;
    EXPECT_NEAR(my, 210, 6) << c.align << ": the line is centred on the box";
  }
}

TEST_F(Offscreen, APictureThatCannotBeDecodedIsAPlainRectangleWithOneWarning) {
  Render();
  EXPECT_THAT(At(600, -50), Rgb(255, 255, 0));
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("broken.png"), std::string::npos) << warnings_[0];
}

TEST_F(Offscreen, ABrokenOrMissingFontSkipsCaptionsWithOneWarningAndDrawsTheRest) {
  const std::string real = ReadAll(SS_FONT_REGULAR);
  const std::pair<const char*, std::string> cases[] = {
      {"missing", ""},
      {"garbage", std::string(5000, '\x11')},
      {"cut short", real.substr(0, real.size() / 3)}};
  for (const auto& [what, bytes] : cases) {
    // SetUp copied working fonts, so they must go first; empty bytes then leave the folder
    // missing.
    std::filesystem::remove_all(dir_.Path() / "fonts");
    if (!bytes.empty()) {
      dir_.Write("fonts/Regular.ttf", bytes);
      dir_.Write("fonts/Bold.ttf", bytes);
    }
    // Two frames through one canvas, as a window would draw them.
    std::vector<std::string> warnings;
    {
      SoftwareCanvas soft(kW, kH, dir_.Path().string(),
                          [&](const std::string& w) { warnings.push_back(w); });
      soft.canvas->Draw(engine_);
      soft.canvas->Draw(engine_);
    }
    int fontWarnings = 0;
    // The scene's broken picture warns through the same callback, so caption warnings are picked
    // out by their text. One after two frames shows that the failure is not reported again on the
    // second.
    for (const std::string& w : warnings) fontWarnings += w.find("caption") != std::string::npos;
    EXPECT_EQ(fontWarnings, 1) << what;
    warnings_.clear();
    Render();
    EXPECT_TRUE(Dark(220, 185, 420, 235).empty()) << what;
    EXPECT_THAT(At(-150, 350), Rgb(0, 0, 255)) << what;
  }
}

TEST_F(Offscreen, TrianglesJoinAnEarlierDrawCallOnlyPastWhatTheyDoNotOverlap) {
  // Card, Label on it, Far (away from the label), Cover (over the label). Far can go out with
  // Card; Cover cannot, or the label would be drawn over it.
  engine_.Clear();
  Load(R"({"elements": [
    {"name": "Card", "pos": [-400, 0], "size": [400, 400], "image": {"sprite": "white.png"}},
    {"name": "Label", "pos": [-400, 0], "size": [400, 100],
     "caption": {"text": "Label", "ink": [0, 0, 0, 1], "size": 80}},
    {"name": "Far", "pos": [400, 0], "size": [200, 200], "image": {"sprite": "white.png", "color": [0, 1, 0, 1]}},
    {"name": "Cover", "pos": [-400, 0], "size": [400, 100], "image": {"sprite": "white.png", "color": [0, 0, 1, 1]}}
  ]})");
  SoftwareCanvas soft(kW, kH, dir_.Path().string(), {});
  soft.canvas->Draw(engine_);
  // Card with Far, then Label, then Cover. Four would mean that Far was not joined, two that Cover
  // was joined to Card and so drawn beneath the label.
  EXPECT_EQ(soft.canvas->LastFrame().drawCalls, 3);
  Render();
  EXPECT_THAT(At(400, 0), Rgb(0, 255, 0));
  EXPECT_THAT(At(-400, 150), Rgb(255, 255, 255));
  int blue = 0;
  // Cover spans window x 170 to 270 and y 122.5 to 147.5; the loop stays inside its edges, where
  // all 98 x 23 pixels must be blue.
  for (int y = 124; y < 147; ++y)
    for (int x = 171; x < 269; ++x) {
      const SDL_Color c = Pixel(x, y);
      blue += c.r < 10 && c.g < 10 && c.b > 245;
    }
  EXPECT_EQ(blue, 98 * 23) << "the label shows through the cover";
}

TEST_F(Offscreen, AReloadedSceneWithOtherPicturesIsDrawnWithThoseNotTheOldOnes) {
  WritePng(dir_, "red.png", 8, 8, [](int, int) { return 0xff0000ffu; });
  WritePng(dir_, "blue.png", 4, 4, [](int, int) { return 0x0000ffffu; });
  auto scene = [](const char* sprite) {
    return std::string(
               R"({"elements": [{"name": "Picture", "size": [400, 400], "image": {"sprite": ")") +
           sprite + R"("}}]})";
  };
  // One canvas serves both loads, so a texture kept from the first scene would show up as red in
  // the second.
  SoftwareCanvas soft(kW, kH, dir_.Path().string(), {});
  engine_.Clear();
  Load(scene("red.png"));
  soft.canvas->Draw(engine_);
  EXPECT_THAT(soft.Pixel(320, 135), Rgb(255, 0, 0));
  engine_.Clear();
  Load(scene("blue.png"));
  soft.canvas->Draw(engine_);
  EXPECT_THAT(soft.Pixel(320, 135), Rgb(0, 0, 255));
}

TEST_F(Offscreen, AScreenshotIsAPngOfTheScreenSize) {
  // RenderToPng takes no folder argument, so the place to find pictures and fonts is set
  // beforehand. The setting outlasts the call, which is why the test replaces it at the end.
  SetOffscreenSceneFolder(dir_.Path().string());
  std::string error;
  ASSERT_TRUE(RenderToPng(engine_, dir_ / "shot.png", error)) << error;
  const std::string png = ReadAll(dir_ / "shot.png");
  int w = 0, h = 0, n = 0;
  // Reads the size from the PNG's header without decoding the pixels, so this proves format and
  // dimensions, not content.
  ASSERT_TRUE(stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                                    static_cast<int>(png.size()), &w, &h, &n));
  EXPECT_EQ(w, kW);
  EXPECT_EQ(h, kH);
  // A path in a folder that does not exist must be reported as a failure.
  EXPECT_FALSE(RenderToPng(engine_, dir_ / "no-such-folder/shot.png", error));
  SetOffscreenSceneFolder("");
}

}  // namespace
}  // namespace ss
