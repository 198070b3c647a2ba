// Preparing pictures: size checks before decoding, the outline colouring that keeps filtering
// from darkening edges, resampling to a detail level, and the background decoder handing every
// picture over exactly once however its results are asked for, and dropping what is cancelled.
#include "picture.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "stb_image_write.h"
#include "support/files.hpp"

namespace ss {
namespace {

// Encodes a picture of one flat colour in memory, red in the top byte of rgba, so a test can
// recognise a decoded picture from its first byte. The tests write these files to a temporary
// folder and follow them through DecodePicture and PreparePicture, while bleeding and resampling
// work on pixels set by hand. The last test sends 41 jobs through BackgroundDecoder, where each
// picture's red value is its job index.
std::string Png(int w, int h, uint32_t rgba) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4)
    px[i] = rgba >> 24, px[i + 1] = (rgba >> 16) & 0xff, px[i + 2] = (rgba >> 8) & 0xff,
    px[i + 3] = rgba & 0xff;
  std::string out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        // The writer takes a plain function pointer, so the lambda captures nothing and reaches
        // the string through ctx.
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
  // The limits are the file's bytes and then the longest side: 300 is over 256 here, and below the
  // file is over 10 bytes.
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
  // Skips the first pixel's four bytes. The middle pixel takes a colour but must not pass it on to
  // the third, so the colour spreads by one pixel.
  EXPECT_EQ(std::vector<uint8_t>(p.rgba.begin() + 4, p.rgba.end()),
            (std::vector<uint8_t>{200, 10, 20, 0, 0, 0, 0, 0}))
      << "only the neighbour changes colour; the far pixel keeps black";
}

TEST(Picture, ResamplingAveragesTheAreaCoveredInPremultipliedAlpha) {
  Picture p;
  p.w = 2, p.h = 2;
  p.rgba = {255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const Picture q = Resample(p, 1, 1);
  ASSERT_EQ(q.w, 1);
  // Alpha is 255 / 4, rounded to 64. Colour is weighted by alpha, so the three clear pixels add
  // nothing and white stays 255.
  EXPECT_EQ(q.rgba, (std::vector<uint8_t>{255, 255, 255, 64}))
      << "transparent black does not darken";
  // Three columns into two: the middle one is shared half and half.
  p.w = 3, p.h = 1;
  p.rgba = {0, 0, 0, 255, 90, 90, 90, 255, 180, 180, 180, 255};
  const Picture r = Resample(p, 2, 1);
  ASSERT_EQ(r.w, 2);
  // Each new column covers one and a half old ones: (0 + 90 / 2) / 1.5 = 30 and (90 / 2 + 180) /
  // 1.5 = 150.
  EXPECT_EQ(r.rgba, (std::vector<uint8_t>{30, 30, 30, 255, 150, 150, 150, 255}));
}

TEST(Picture, AJobIsResampledExtrudedAndToldOpaqueOrNot) {
  test::TempDir dir;
  dir.Write("solid.png", Png(9, 5, 0x336699ffu));
  dir.Write("glass.png", Png(8, 8, 0x33669980u));
  // The job gives the index, path, expected size, eighths and edge width. At 4 eighths, 9 x 5
  // becomes 4.5 x 2.5, rounded to 5 x 3.
  const PreparedPicture solid = PreparePicture({0, dir / "solid.png", 9, 5, 4, 2}, {});
  ASSERT_TRUE(solid.ok) << solid.error;
  EXPECT_EQ(solid.pic.w, 5 + 4) << "half of 9, rounded, and the edge twice each side";
  EXPECT_EQ(solid.pic.h, 3 + 4);
  EXPECT_TRUE(solid.opaque);
  EXPECT_EQ(solid.pic.rgba[0], 0x33) << "the corner of the extruded edge is the picture's";
  const PreparedPicture glass = PreparePicture({1, dir / "glass.png", 8, 8, 8, 0}, {});
  ASSERT_TRUE(glass.ok) << glass.error;
  EXPECT_FALSE(glass.opaque);
  EXPECT_FALSE(PreparePicture({2, dir / "solid.png", 10, 5, 8, 0}, {}).ok)
      << "no longer the size the scene read";
}

TEST(BackgroundDecoder, EveryPictureArrivesOnceWhetherNeededOrTakenAndCancelledWorkIsDropped) {
  test::TempDir dir;
  std::vector<PictureJob> jobs;
  for (int i = 0; i < 40; ++i) {
    const std::string name = std::to_string(i) + ".png";
    dir.Write(name, Png(64, 64, (uint32_t(i) << 24) | 0xff));
    jobs.push_back({i, dir / name, 64, 64});
  }
  jobs.push_back({40, dir / "0.png", 32, 32});  // no longer the size the scene expects

  BackgroundDecoder decoder(3);
  decoder.Request(jobs);
  decoder.Request(jobs);  // asked twice: done once
  std::multiset<int> seen;
  auto check = [&](const PreparedPicture& r) {
    // Recorded before any check can return, so a failed picture counts as handed over and the loop
    // waiting for 41 can end.
    seen.insert(r.job.index);
    if (r.job.index == 40) {
      EXPECT_FALSE(r.ok);
      return;
    }
    ASSERT_TRUE(r.ok) << r.job.index << ": " << r.error;
    EXPECT_EQ(r.pic.rgba[0], r.job.index);
  };
  std::mt19937 rng(3);
  std::vector<int> order(41);
  for (int i = 0; i < 41; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), rng);
  for (int k = 0; k < 15; ++k) check(decoder.Need(jobs[order[k]]));  // while the workers run
  PreparedPicture r;
  // Finished results are taken first; when there are none, WaitIdle blocks until the work is done
  // and the next pass collects it.
  while (seen.size() < 41) {
    if (decoder.TakeFinished(r))
      check(r);
    else
      decoder.WaitIdle();
  }
  for (int i = 0; i <= 40; ++i) EXPECT_EQ(seen.count(i), 1u) << i;
  // Neither the repeated request nor the calls to Need add to the count.
  EXPECT_EQ(decoder.RequestedCount(), 41u);

  // The same pictures at half size are other jobs; cancelling some drops them whatever stage
  // they are at.
  std::vector<PictureJob> half(jobs.begin(), jobs.begin() + 10);
  for (PictureJob& j : half) j.eighths = 4;
  decoder.Request(half);
  decoder.Cancel([](const PictureJob& j) { return j.index < 5; });
  // Without this wait, an empty TakeFinished could just mean that work is still running, and the
  // set would come out short.
  decoder.WaitIdle();
  std::set<int> after;
  while (decoder.TakeFinished(r)) {
    after.insert(r.job.index);
    EXPECT_EQ(r.pic.w, 32);
  }
  EXPECT_EQ(after, (std::set<int>{5, 6, 7, 8, 9}));

  decoder.Request(half);
  decoder.Reset();
  decoder.WaitIdle();
  EXPECT_FALSE(decoder.TakeFinished(r)) << "a reset drops work and results";
  bool waited = false;
  // This job was cancelled and then reset away, yet Need still delivers it by doing the work
  // during the call, which waited reports.
  EXPECT_EQ(decoder.Need(half[3], &waited).pic.rgba[0], 3);
  EXPECT_TRUE(waited) << "prepared on the spot";
}

}  // namespace
}  // namespace ss
