// Screen groups: the story's own pictures grouped by the file that shows them and laid out on
// pages that stay within the limit and are never shared between groups; the pictures a page
// cannot take reported as load problems; which groups a run keeps; the detail level pictures
// are drawn at.
#include "groups.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "picture.hpp"
#include "scene/loader.hpp"
#include "session/session.hpp"
#include "support/files.hpp"

namespace ss {
namespace {

std::string Name(const Sprite& s) { return std::filesystem::path(s.path).filename().string(); }

// Every pair of pictures on one page keeps its padding to itself.
void ExpectApart(const GroupLayout& layout) {
  for (size_t i = 0; i < layout.places.size(); ++i)
    for (size_t j = i + 1; j < layout.places.size(); ++j) {
      const auto &a = layout.places[i], &b = layout.places[j];
      if (a.at.page != b.at.page) continue;
      const int pad = kPagePadding;
      const bool apart = a.at.x + a.w + pad <= b.at.x - pad || b.at.x + b.w + pad <= a.at.x - pad ||
                         a.at.y + a.h + pad <= b.at.y - pad || b.at.y + b.h + pad <= a.at.y - pad;
      ASSERT_TRUE(apart) << "members " << i << " and " << j << " overlap";
    }
}

TEST(PictureGroups, TheStorysPicturesGoOnPagesOfTheirOwnGroupWithinTheLimit) {
  Session session(SS_ASSET_DIR "/story.json");
  const auto problems = session.Load();
  ASSERT_TRUE(problems.empty()) << problems.front().Line();
  const Engine& engine = session.GetEngine();
  EXPECT_TRUE(CheckPicturePages(engine, SS_ASSET_DIR).empty());

  const std::vector<std::string> order = PlayOrder(engine);
  const PictureGroups groups = GroupPictures(engine.sprites, order);
  // The groups follow the story's files in the order the story plays them (its setting), and
  // every picture is in exactly one.
  std::vector<std::string> files(groups.files.begin() + 1, groups.files.end());
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(files, order);
  std::map<std::string, int> groupOf;
  size_t members = 0;
  for (int g = 0; g < groups.Count(); ++g) {
    members += groups.members[g].size();
    for (int s : groups.members[g]) {
      EXPECT_EQ(groups.groupOf[s], g);
      groupOf[Name(engine.sprites[s])] = g;
    }
  }
  EXPECT_EQ(members, engine.sprites.size());
  // Shown by several files (the title, the screens and the quizzes) or by a frame file: the
  // frame. Shown by one screen file: that file's.
  for (const char* frame : {"Panel.png", "NextButton.png", "MainBg.png", "BackButton.png",
                            "PauseOverlay.png", "SoundOn.png"})
    EXPECT_EQ(groupOf[frame], PictureGroups::kFrame) << frame;
  EXPECT_EQ(groupOf["Bg_startScreen.png"], 1);
  EXPECT_EQ(groupOf["Screen3_Character.png"], 2);
  EXPECT_EQ(groupOf["Screen10_RedHand.png"], 3);
  EXPECT_EQ(groupOf["Stadium.png"], 4);
  EXPECT_EQ(groupOf["QuizCharacterHappy.png"], 4);

  for (int eighths : {8, 6, 4, 3}) {
    for (int g = 0; g < groups.Count(); ++g) {
      const GroupLayout layout = LayoutGroup(engine.sprites, groups.members[g], eighths);
      SCOPED_TRACE("group " + std::to_string(g) + ", detail " + std::to_string(eighths));
      ASSERT_FALSE(layout.pages.empty());
      EXPECT_LE(layout.pages.size(), static_cast<size_t>(kMaxGroupPages));
      for (const GroupLayout::Page& p : layout.pages) {
        EXPECT_LE(p.w, kMaxPageSide);
        EXPECT_LE(p.h, kMaxPageSide);
      }
      for (size_t m = 0; m < layout.places.size(); ++m) {
        const GroupLayout::Place& place = layout.places[m];
        const Vec2 native = engine.sprites[groups.members[g][m]].nativeSize;
        ASSERT_GE(place.at.page, 0);
        EXPECT_EQ(place.w, ScaledSide(static_cast<int>(native.x), eighths));
        EXPECT_EQ(place.h, ScaledSide(static_cast<int>(native.y), eighths));
        const GroupLayout::Page& page = layout.pages[place.at.page];
        EXPECT_GE(place.at.x, kPagePadding);
        EXPECT_GE(place.at.y, kPagePadding);
        EXPECT_LE(place.at.x + place.w + kPagePadding, page.w);
        EXPECT_LE(place.at.y + place.h + kPagePadding, page.h);
      }
      ExpectApart(layout);
    }
  }
}

TEST(PictureGroups, PicturesThatCannotGoOnAPageAreLoadProblemsNamingTheFileAndThePicture) {
  test::TempDir dir;
  dir.Png("art/huge.png", 2100, 300);
  dir.Png("art/fine.png", 300, 300);
  dir.Png("art/big.png", 2000, 2000);
  // 2000 x 2000 pictures take a page each: five of them do not fit a group's four pages.
  std::string many;
  for (int i = 0; i < kMaxGroupPages + 1; ++i)
    many += std::string(i ? "," : "") + R"({"name": "Big)" + std::to_string(i) +
            R"(", "image": {"sprite": "art/big)" + std::to_string(i) + R"(.png"}})";
  for (int i = 0; i < kMaxGroupPages + 1; ++i)
    dir.Png("art/big" + std::to_string(i) + ".png", 2000, 2000);
  dir.Write("scenes/wide.json", R"({"elements": [
    {"name": "Huge", "image": {"sprite": "art/huge.png"}},
    {"name": "Fine", "image": {"sprite": "art/fine.png"}}]})");
  dir.Write("scenes/full.json", R"({"elements": [)" + many + "]}");
  dir.Write("story.json", R"({"elements": [{"include": "scenes/wide.json"},
                                          {"include": "scenes/full.json"}]})");
  Engine engine;
  const auto loaded = LoadScene(dir / "story.json", engine, StoryTypes());
  ASSERT_TRUE(loaded.empty()) << loaded.front().Line();

  const auto problems = CheckPicturePages(engine, dir.Path().string());
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].Line(),
            "scenes/wide.json: picture 'art/huge.png' is 2100 x 300 pixels; a picture page holds "
            "at most 2044 x 2044");
  EXPECT_EQ(problems[1].file, "scenes/full.json");
  EXPECT_NE(problems[1].detail.find("picture 'art/big"), std::string::npos) << problems[1].detail;
  EXPECT_NE(problems[1].detail.find("more than 4 pages of 2048 x 2048"), std::string::npos)
      << problems[1].detail;
  for (const LoadProblem& p : problems) EXPECT_EQ(p.id, LoadError::AssetTooLarge);
}

TEST(GroupTracker, KeepsTheFrameTheGroupsDrawnTheOneBeingPlayedItsNextAndTheOneBefore) {
  // Groups: 0 the frame, 1 to 5 the story's files in order.
  struct Step {
    std::set<int> drawn;
    int current;
    std::set<int> wanted;
  };
  const Step steps[] = {
      {{1}, 1, {0, 1, 2}},           // the title: the next is decoded meanwhile
      {{0, 1, 2}, 2, {0, 1, 2, 3}},  // the title fading under the next screen
      {{0, 2}, 2, {0, 1, 2, 3}},     // the one before stays for Back
      {{0}, 2, {0, 1, 2, 3}},        // nothing of a screen group drawn: no change
      {{0, 3}, 3, {0, 2, 3, 4}},     // the title goes
      {{0, 5}, 5, {0, 4, 5}},        // a jump: the last group has no next
      {{1, 5}, 5, {0, 1, 4, 5}},     // whatever is drawn is kept
      {{0, 4}, 4, {0, 3, 4, 5}},     // Back
  };
  GroupTracker tracker;
  tracker.Reset(6);
  for (const Step& step : steps) {
    std::vector<char> drawn(6, 0);
    for (int g : step.drawn) drawn[g] = 1;
    const std::vector<int>& wanted = tracker.Update(drawn);
    EXPECT_EQ(tracker.Current(), step.current);
    EXPECT_EQ(std::set<int>(wanted.begin(), wanted.end()), step.wanted);
    EXPECT_EQ(std::set<int>(wanted.begin(), wanted.end()).size(), wanted.size()) << "each once";
    for (size_t i = 0; i < step.drawn.size(); ++i)
      EXPECT_TRUE(step.drawn.count(wanted[i])) << "the groups drawn come first";
  }
}

TEST(DetailForScale, PicturesAreDrawnFromTheSmallestCopyThatLosesNoDetail) {
  const std::pair<float, int> cases[] = {
      {2.0f, 8},                                  // 3840 x 2160: no copy is larger than its file
      {1.0f, 8},                                  // 1920 x 1080
      {0.999f, 8},                                // a pixel short of it
      {0.667f, 6},                                // 1280 x 720
      {0.5f, 4},                                  // 960 x 540
      {0.499f, 4},                                // a pixel short of it
      {390 / 1080.0f, 3},                         // a phone held sideways, 844 x 390: 3/8 for 0.36
      {0.3f, 3},          {0.2f, 2}, {0.01f, 1},  // never smaller than an eighth
      {0.0f, 8},
  };
  for (const auto& [scale, eighths] : cases) EXPECT_EQ(DetailForScale(scale), eighths) << scale;
}

}  // namespace
}  // namespace ss
