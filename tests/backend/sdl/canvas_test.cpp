// The canvas keeping screen groups decoded as a story plays: a scene of four screen files and a
// frame file, drawn through one canvas with a deliberately slow background decoder, as the
// window draws. A screen change must find its pictures ready (the decoder was asked in time),
// forwards and Back, a group let go must come back when Back returns to it, the group kept for
// Back is held at half detail, a larger window must get sharp pictures again, a layer hidden
// under an opaque backdrop must not keep its group, and a picture that cannot be decoded must
// never be drawn from another picture's place.
#include "canvas.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "session/session.hpp"
#include "drawing.hpp"
#include "groups.hpp"
#include "picture.hpp"
#include "scene/loader.hpp"

namespace ss {
namespace {

using test::SoftwareCanvas;
using test::WritePng;

// Design (x, y) on a 640 x 360 window: a third of the design size.
constexpr int kW = 640, kH = 360;
SDL_Point At(float x, float y) {
  return {static_cast<int>(320 + x / 3), static_cast<int>(180 - y / 3)};
}

MATCHER_P3(Rgb, r, g, b, "") {
  auto near = [](int a, int e) { return std::abs(a - e) <= 3; };
  *result_listener << "(" << int(arg.r) << ", " << int(arg.g) << ", " << int(arg.b) << ")";
  return near(arg.r, r) && near(arg.g, g) && near(arg.b, b);
}

// A decoder that takes a while over every picture and notes what it was given.
class SlowDecoder {
 public:
  SlowDecoder()
      : decoder_(2, {}, [this](const PictureJob& job, const PictureLimits& limits) {
          std::this_thread::sleep_for(std::chrono::milliseconds(15));
          {
            std::lock_guard lock(mutex_);
            seen_.insert(std::filesystem::path(job.path).filename().string());
          }
          return PreparePicture(job, limits);
        }) {}
  BackgroundDecoder& Get() { return decoder_; }
  bool Saw(const std::string& name) {
    std::lock_guard lock(mutex_);
    return seen_.count(name) > 0;
  }

 private:
  std::mutex mutex_;
  std::set<std::string> seen_;
  BackgroundDecoder decoder_;  // last: its workers stop before the rest goes
};

// Screens A to D, one file each, in that order, and a frame file with a bar on every screen.
// Each screen shows two pictures of its own colour; A also has one that cannot be decoded.
class Groups : public ::testing::Test {
 protected:
  static constexpr uint32_t kColours[4] = {0xff0000ffu, 0x00ff00ffu, 0x0000ffffu, 0xffff00ffu};
  void SetUp() override { Build(false); }
  // `backdrop`: a frame file with an opaque backdrop over the whole design area, included after
  // screen A, as a story that lays its screens over the title without hiding it.
  void Build(bool backdrop) {
    std::string includes;
    for (int s = 0; s < 4; ++s) {
      const std::string n(1, static_cast<char>('a' + s));
      for (int i = 1; i <= 2; ++i)
        WritePng(dir_, "art/" + n + std::to_string(i) + ".png", 60, 60,
                 [&](int, int) { return kColours[s]; });
      std::string elements =
          R"({"name": "Screen)" + n + R"(", "active": )" + (s == 0 ? "true" : "false") +
          R"(, "children": [
          {"name": ")" +
          n + R"(1", "pos": [-300, 0], "size": [300, 300], "image": {"sprite": "art/)" + n +
          R"(1.png"}},
          {"name": ")" +
          n + R"(2", "pos": [300, 0], "size": [300, 300], "image": {"sprite": "art/)" + n +
          R"(2.png"}})";
      if (s == 0)
        elements += R"(,
          {"name": "Broken", "pos": [0, 300], "size": [150, 150],
           "image": {"sprite": "art/broken.png", "color": [1, 0, 1, 1]}})";
      dir_.Write("scenes/" + n + ".json", R"({"elements": [)" + elements + "]}]}");
      includes += R"({"include": "scenes/)" + n + R"(.json"},)";
    }
    dir_.Png("art/broken.png", 60, 60);  // a header only: loads, cannot be decoded
    WritePng(dir_, "art/bar.png", 40, 40, [](int, int) { return 0x808080ffu; });
    dir_.Write("scenes/frame_bar.json", R"({"elements": [
      {"name": "Bar", "pos": [0, -450], "size": [1800, 120], "image": {"sprite": "art/bar.png"}}]})");
    WritePng(dir_, "art/backdrop.png", 32, 18, [](int, int) { return 0x204060ffu; });
    dir_.Write("scenes/frame_backdrop.json", R"({"elements": [{"name": "Backdrop",
        "active": false, "size": [1920, 1080], "image": {"sprite": "art/backdrop.png"}}]})");
    if (backdrop)
      includes.insert(includes.find(R"({"include": "scenes/b.json"})"),
                      R"({"include": "scenes/frame_backdrop.json"},)");
    dir_.Write("story.json",
               R"({"elements": [)" + includes + R"({"include": "scenes/frame_bar.json"}]})");
    const auto problems = LoadScene(dir_ / "story.json", engine_, StoryTypes());
    ASSERT_TRUE(problems.empty()) << problems.front().Line();
    engine_.Activate();
    engine_.SetScreenSize(kW, kH);
  }
  void Show(char screen) {
    for (char s = 'a'; s <= 'd'; ++s)
      engine_.Find(std::string("Screen") + s)->SetActive(s == screen);
  }
  // One frame, then the decoder's time to work, then frames until everything it finished is
  // uploaded: the user reading the screen before moving on. (A frame uploads for a few
  // milliseconds at most, so a busy machine may need more than one.)
  void Read(SoftwareCanvas& soft) {
    soft.canvas->Draw(engine_);
    UploadAll(soft);
  }
  void UploadAll(SoftwareCanvas& soft) {
    do {
      slow_.Get().WaitIdle();
      soft.canvas->Draw(engine_);
    } while (slow_.Get().FinishedCount() > 0);
  }

  test::TempDir dir_;
  Engine engine_;
  SlowDecoder slow_;
  std::vector<std::string> warnings_;
};

TEST_F(Groups, EveryScreenChangeFindsItsPicturesAndAGroupLetGoComesBackOnBack) {
  SoftwareCanvas soft(
      kW, kH, dir_.Path().string(), [this](const std::string& w) { warnings_.push_back(w); },
      &slow_.Get());
  soft.canvas->Draw(engine_);
  EXPECT_GT(soft.canvas->LastFrame().picturesWaited, 0) << "the first frame waits for its own";
  slow_.Get().WaitIdle();
  EXPECT_TRUE(slow_.Saw("b1.png") && slow_.Saw("b2.png")) << "the next screen was asked for";
  EXPECT_FALSE(slow_.Saw("c1.png")) << "the one after it was not";
  UploadAll(soft);

  // Groups: 0 the frame, 1 to 4 screens A to D.
  struct Step {
    char screen;
    std::set<int> resident;  // after the user has read the screen
  };
  const Step steps[] = {{'b', {0, 1, 2, 3}}, {'c', {0, 2, 3, 4}}, {'d', {0, 3, 4}},
                        {'c', {0, 2, 3, 4}}, {'b', {0, 1, 2, 3}}, {'a', {0, 1, 2}}};
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string("screen ") + step.screen);
    Show(step.screen);
    soft.canvas->Draw(engine_);
    EXPECT_EQ(soft.canvas->LastFrame().picturesWaited, 0);
    const uint32_t c = kColours[step.screen - 'a'];
    for (float x : {-300.0f, 300.0f}) {
      const SDL_Point p = At(x, 0);
      EXPECT_THAT(soft.Pixel(p.x, p.y), Rgb(c >> 24, (c >> 16) & 0xff, (c >> 8) & 0xff));
    }
    const SDL_Point bar = At(0, -450);
    EXPECT_THAT(soft.Pixel(bar.x, bar.y), Rgb(128, 128, 128));
    Read(soft);
    // The group before is kept for Back at half the detail (3/8 here), the others at full.
    const int current = step.screen - 'a' + 1;
    for (int g = 0; g < 5; ++g) {
      EXPECT_EQ(soft.canvas->GroupResident(g), step.resident.count(g) > 0) << "group " << g;
      if (step.resident.count(g)) {
        EXPECT_EQ(soft.canvas->GroupDetail(g), g > 0 && g == current - 1 ? 1 : 3) << "group " << g;
      }
    }
  }

  // The picture that cannot be decoded: one line naming its file and itself, and a plain
  // rectangle in its colour, never pixels from elsewhere on its page.
  const SDL_Point broken = At(0, 300);
  EXPECT_THAT(soft.Pixel(broken.x, broken.y), Rgb(255, 0, 255));
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_THAT(warnings_[0], ::testing::HasSubstr("scenes/a.json: picture 'art/broken.png'"));
}

TEST_F(Groups, AWindowMadeLargerGetsSharpPicturesAgainWithoutWaiting) {
  // Screen A's first picture in one-pixel stripes, drawn at its own size.
  WritePng(dir_, "art/a1.png", 60, 60,
           [](int x, int) { return x % 2 ? 0xffffffffu : 0x000000ffu; });
  engine_.Find("a1")->size = {60, 60};
  SoftwareCanvas soft(1920, 1080, dir_.Path().string(), {}, &slow_.Get());
  Read(soft);
  EXPECT_EQ(soft.canvas->GroupDetail(1), 3) << "3/8 of full size, for a third of the design size";

  engine_.SetScreenSize(1920, 1080);
  soft.canvas->Draw(engine_);
  EXPECT_EQ(soft.canvas->LastFrame().picturesWaited, 0) << "drawn from the small copies meanwhile";
  EXPECT_EQ(soft.canvas->GroupDetail(1), 3);
  Read(soft);
  EXPECT_EQ(soft.canvas->GroupDetail(1), kFullDetail);
  // Design (-300, 0) is window (660, 540): the stripes alternate pixel by pixel again.
  int contrast = 0;
  for (int x = 640; x < 680; ++x)
    contrast += std::abs(soft.Pixel(x, 540).r - soft.Pixel(x + 1, 540).r);
  EXPECT_GT(contrast, 40 * 200);
}

TEST_F(Groups, AScreenLeftBeneathAnOpaqueBackdropIsNeitherDrawnNorKept) {
  engine_.Clear();
  Build(true);
  SoftwareCanvas soft(kW, kH, dir_.Path().string(), {}, &slow_.Get());
  Read(soft);
  engine_.Find("Backdrop")->SetActive(true);
  for (char s : {'b', 'c'}) {
    engine_.Find(std::string("Screen") + s)->SetActive(true);  // A stays active beneath
    Read(soft);
    engine_.Find(std::string("Screen") + s)->SetActive(false);
  }
  engine_.Find("Screenc")->SetActive(true);
  soft.canvas->Draw(engine_);
  EXPECT_GT(soft.canvas->LastFrame().hiddenCommands, 0);
  EXPECT_FALSE(soft.canvas->GroupResident(1)) << "screen A lies under the backdrop";
  const SDL_Point p = At(0, 300);  // where screen A's third picture lies beneath
  EXPECT_THAT(soft.Pixel(p.x, p.y), Rgb(0x20, 0x40, 0x60));
}

}  // namespace
}  // namespace ss
