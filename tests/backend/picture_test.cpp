// Preparing pictures: size checks before decoding, the outline colouring that keeps filtering
// from darkening edges, the shrinking of oversized pictures, and the background decoder handing
// every picture over exactly once however its results are asked for.
#include "picture.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "stb_image_write.h"
#include "support/files.hpp"

namespace ss {
namespace {

std::string Png(int w, int h, uint32_t rgba) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4)
    px[i] = rgba >> 24, px[i + 1] = (rgba >> 16) & 0xff, px[i + 2] = (rgba >> 8) & 0xff,
    px[i + 3] = rgba & 0xff;
  std::string out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size);
      },
      &out, w, h, 4, px.data(), w * 4);
  return out;
}

TEST(Picture, LimitsAreCheckedBeforeDecoding) {
  test::TempDir dir;
  dir.Write("ok.png", Png(20, 10, 0x112233ff));
  dir.Write("wide.png", Png(300, 2, 0x112233ff));
  dir.Write("text.png", "not a picture at all");
  Picture p;
  std::string error;
  ASSERT_TRUE(DecodePicture(dir / "ok.png", {}, p, error)) << error;
  EXPECT_EQ(p.w, 20);
  EXPECT_EQ(p.h, 10);
  EXPECT_EQ(p.rgba[0], 0x11);
  EXPECT_FALSE(DecodePicture(dir / "wide.png", {1u << 20, 256}, p, error));
  EXPECT_NE(error.find("300 x 2"), std::string::npos) << error;
  EXPECT_FALSE(DecodePicture(dir / "ok.png", {10, 8192}, p, error)) << "larger than the byte limit";
  EXPECT_FALSE(DecodePicture(dir / "text.png", {}, p, error));
  EXPECT_FALSE(DecodePicture(dir / "none.png", {}, p, error));
}

TEST(Picture, TransparentPixelsBesideVisibleOnesTakeTheirColourAndStayTransparent) {
  Picture p;
  p.w = 3, p.h = 1;
  p.rgba = {200, 10, 20, 255, 0, 0, 0, 0, 0, 0, 0, 0};
  BleedIntoTransparent(p);
  EXPECT_EQ(std::vector<uint8_t>(p.rgba.begin() + 4, p.rgba.end()),
            (std::vector<uint8_t>{200, 10, 20, 0, 0, 0, 0, 0}))
      << "only the neighbour changes colour; the far pixel keeps black";
}

TEST(Picture, ShrinkingAveragesInPremultipliedAlpha) {
  Picture p;
  p.w = 2, p.h = 2;
  p.rgba = {255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const Picture q = Downscale(p, 2);
  ASSERT_EQ(q.w, 1);
  EXPECT_EQ(q.rgba, (std::vector<uint8_t>{255, 255, 255, 63}))
      << "transparent black does not darken";
}

TEST(BackgroundDecoder, EveryPictureArrivesOnceWhetherNeededOrTakenAndAResetDropsTheOld) {
  test::TempDir dir;
  std::vector<PictureJob> jobs;
  for (int i = 0; i < 40; ++i) {
    const std::string name = std::to_string(i) + ".png";
    dir.Write(name, Png(64, 64, (uint32_t(i) << 24) | 0xff));
    jobs.push_back({i, dir / name, 64, 64});
  }
  jobs.push_back({40, dir / "0.png", 32, 32});  // no longer the size the scene expects

  BackgroundDecoder decoder(3);
  decoder.Reset(jobs);
  std::multiset<int> seen;
  auto check = [&](const PreparedPicture& r) {
    seen.insert(r.index);
    if (r.index == 40) {
      EXPECT_FALSE(r.ok);
      return;
    }
    ASSERT_TRUE(r.ok) << r.index << ": " << r.error;
    EXPECT_EQ(r.pic.rgba[0], r.index);
  };
  std::mt19937 rng(3);
  std::vector<int> order(41);
  for (int i = 0; i < 41; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), rng);
  for (int k = 0; k < 15; ++k) check(decoder.Need(order[k]));  // while the workers run
  PreparedPicture r;
  while (seen.size() < 41) {
    if (decoder.TakeFinished(r))
      check(r);
    else
      std::this_thread::yield();
  }
  for (int i = 0; i <= 40; ++i) EXPECT_EQ(seen.count(i), 1u) << i;

  decoder.Reset({jobs[0], jobs[1]});
  decoder.Reset({jobs[5]});
  const PreparedPicture five = decoder.Need(5);
  EXPECT_EQ(five.pic.rgba[0], 5);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(decoder.TakeFinished(r)) << "results of the replaced work are dropped";
  EXPECT_FALSE(decoder.Serves({dir / "0.png"}));
}

}  // namespace
}  // namespace ss
