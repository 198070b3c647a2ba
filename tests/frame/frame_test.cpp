// The controller's start-up, the navigation bar, the title and screen 3, pause, and the sound
// switches, on the default story.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "support/story.hpp"
#include "support/variant.hpp"

namespace ss::test {
namespace {

TEST(StartUp, CachesButtonsOrdersOverlaysTakesLayoutHomesAndStartsTheTitle) {
  Story s;
  GameManager& g = *s.gm;
  const std::pair<Vec3*, Element*> homes[] = {
      {&g.PosScreen4_P1, g.Screen4_P1},   {&g.PosScreen4_P1_1, g.Screen4_P1_1},
      {&g.PosScreen4_P2, g.Screen4_P2},   {&g.PosScreen5_P1, g.Screen5_P1},
      {&g.PosScreen6_P1, g.Screen6_P1},   {&g.PosScreen10_P1, g.Screen10_P1},
      {&g.PosScreen11_P1, g.Screen11_P1}, {&g.PosScreen12_P1, g.Screen12_P1},
      {&g.PosScreen12_P2, g.Screen12_P2}, {&g.PosScreen12_P3, g.Screen12_P3},
      {&g.PosScreen13_P1, g.Screen13_P1}, {&g.PosScreen13_P2, g.Screen13_P2},
      {&g.PosScreen13_P3, g.Screen13_P3}, {&g.PosScreen13_P4, g.Screen13_P4}};
  std::vector<Vec3> layout;
  for (auto [pos, el] : homes) layout.push_back(el->position);
  EXPECT_EQ(g._NextButton, nullptr);
  s.Frames(1);
  EXPECT_EQ(g._BackButton, g.BackButton->button.get());
  EXPECT_EQ(g._NextButton, g.NextButton->button.get());
  EXPECT_EQ(g._SubmitBtn, g.SubmitBtn->button.get());
  EXPECT_EQ(g._FinishBtn, g.FinishBtn->button.get());
  const auto& top = s.E().Root().Children();
  std::vector<std::string> last;
  for (size_t i = top.size() - 14; i < top.size(); ++i) last.push_back(top[i]->Name());
  // The pause overlay covers the end screen too; the help card and the settings cover all.
  EXPECT_EQ(last, (std::vector<std::string>{"EndScreenParent", "BackButton", "NextButton",
                                            "SubmitBtn", "SoundCaptionBox", "PauseOverlay",
                                            "CornerStrip", "PlayButton", "PauseButton", "SoundOff",
                                            "SoundOn", "HelpButton", "SettingsPanel", "HelpCard"}));
  for (size_t i = 0; i < std::size(homes); ++i)
    EXPECT_EQ(*homes[i].first, layout[i]) << homes[i].second->Name();
  EXPECT_TRUE(s.Saw("routine start StartGame"));
  EXPECT_TRUE(g.canTryAgain15 && g.canTryAgain78 && g.CanTryAgain44);
}

TEST(Title, FadesInAfterTheSplashAndStartCoversItWithTheMainBackground) {
  Story s;
  s.Frames(1);
  EXPECT_EQ(s.gm->StartBtn->image->color, s.gm->Fade);
  s.Seconds(3);
  EXPECT_TRUE(s.Saw("sound stop Sirene"));
  EXPECT_FALSE(s.gm->SplashGlares->ActiveSelf());
  s.Seconds(1.5);
  EXPECT_EQ(s.gm->StartBtn->image->color, (Color{1, 1, 1, 1}));
  s.Tap("StartBtn");
  EXPECT_TRUE(s.Saw("sound play Bg"));
  EXPECT_TRUE(s.gm->MainBg->ActiveSelf());
  EXPECT_TRUE(s.gm->StartScreen->ActiveSelf());  // the title is covered, never hidden
  s.Tap("StartBtn");                             // covered: the tap lands on the background
  EXPECT_EQ(std::count(s.events.begin(), s.events.end(),
                       std::to_string(s.E().Frame()) + " click StartBtn"),
            0);
}

TEST(Screen3, NextStaysDisabledUntilTheLastStepWithAndWithoutTheCharacter) {
  for (bool withCharacter : {true, false}) {
    Story s;
    s.Frames(1);
    if (!withCharacter) {
      s.gm->Screen3_Character->Parent()->SetActive(false);
      s.gm->Screen3_Character = nullptr;
    }
    const uint64_t start = s.Start();
    EXPECT_FALSE(s.gm->_NextButton->Interactable());
    s.Seconds(1);
    ASSERT_TRUE(s.gm->NextButton->ActiveInHierarchy());  // shown, so the tap reaches it
    s.Tap("NextButton");                                 // disabled: nothing happens
    EXPECT_FALSE(s.Saw("routine start _Screen4_Open"));
    const uint64_t enabled = s.Until("interactable NextButton on");
    EXPECT_EQ(enabled - start, withCharacter ? 720u : 660u);
    EXPECT_EQ(s.LabelOf(s.gm->_NextButton), "Next-to-4");
    for (Element* line :
         {s.gm->Screen3_P1_L1, s.gm->Screen3_P1_L2, s.gm->Screen3_P1_L3, s.gm->Screen3_P2})
      EXPECT_EQ(line->position.x, 0) << line->Name();
  }
}

TEST(NextFlasher, NextTappedMidFlashOpensTheNextScreenAtOnceAndTheFlashEndsOnWhite) {
  Story s;
  s.Start();
  s.Until("interactable NextButton on");
  s.Seconds(0.4);
  s.Tap("NextButton");
  const std::string tapFrame = std::to_string(s.E().Frame());
  EXPECT_TRUE(s.Saw("routine start _Screen4_Open"));
  EXPECT_TRUE(std::find(s.events.begin(), s.events.end(),
                        tapFrame + " routine start _Screen4_Open") != s.events.end());
  s.Until("routine end _NextButtonFlasher", 3);
  s.Seconds(0.3);
  EXPECT_EQ(s.gm->NextButton->image->color, s.gm->White);
  EXPECT_EQ(std::count_if(s.lines.begin(), s.lines.end(),
                          [](const std::string& l) {
                            return l.find("\"text\":\"_NextButtonFlasher\"") != std::string::npos;
                          }),
            3);
}

TEST(TimeScale, ASceneTimeScaleOfTwoHalvesEveryWaitAndAChangeAppliesOnTheNextFrameOnce) {
  StoryVariant fast("fast", "scenes/managers.json", "\"TimeScale\": 1", "\"TimeScale\": 2");
  ASSERT_TRUE(fast.Found());
  Story s(fast.Path());
  EXPECT_EQ(s.E().TimeScale(), 2);
  s.Frames(1);
  s.Seconds(2.25);
  s.Tap("StartBtn");
  const uint64_t start = s.E().Frame();
  // Screen 3's seven waits (12 s in all) halve, each ending on the first frame that reaches it:
  // the two 0.25 s waits take 8 frames each rather than 7.5.
  EXPECT_EQ(s.Until("interactable NextButton on") - start, 8u + 8 + 30 + 90 + 105 + 90 + 30);
  s.gm->TimeScale = 0.5f;
  s.Frames(1);
  EXPECT_EQ(s.E().TimeScale(), 0.5f);
  EXPECT_EQ(
      std::count_if(s.events.begin(), s.events.end(),
                    [](const std::string& e) { return e.find(" timescale") != std::string::npos; }),
      2);  // 2 at creation, 0.5 now
}

TEST(Pause, FreezesAWaitMidwayAndResumeRestoresTheSceneTimeScale) {
  StoryVariant slow("slow", "scenes/managers.json", "\"TimeScale\": 1", "\"TimeScale\": 0.5");
  Story s(slow.Path());
  s.Frames(1);
  s.Seconds(1);  // the title waits 3 scaled seconds: 6 s here
  s.Tap("PauseButton");
  s.Frames(1);  // takes effect a frame after the tap
  EXPECT_EQ(s.E().TimeScale(), 0);
  EXPECT_TRUE(s.gm->PauseOverlay->ActiveSelf());
  EXPECT_TRUE(s.Saw("log PauseSounds"));
  s.Seconds(20);
  EXPECT_FALSE(s.Saw("sound stop Sirene"));
  s.Tap("PlayButton");
  s.Frames(1);
  EXPECT_EQ(s.E().TimeScale(), 0.5f);  // not a flat 1
  EXPECT_FALSE(s.gm->PauseOverlay->ActiveSelf());
  // The title had run 62 frames at half speed before the pause froze it; the rest of its 3 s
  // wait takes twice as long again after the resume.
  const double left = 3 - 62 * 0.5 / 60;
  const uint64_t resumed = s.E().Frame();
  const uint64_t stopped = s.Until("sound stop Sirene", 10);
  EXPECT_NEAR(static_cast<double>(stopped - resumed), left / 0.5 * 60, 1);
}

TEST(Sounds, ToggleMutesAndUnmutesAllNineInOrderAndTheyPlayOnSilently) {
  Story s;
  s.Frames(1);
  s.sm->PlayStopwtach();
  const size_t from = s.events.size();
  s.sm->toggleSound();
  s.sm->toggleSound();
  std::vector<std::string> got;
  for (size_t i = from; i < s.events.size(); ++i)
    got.push_back(s.events[i].substr(s.events[i].find(' ') + 1));
  std::vector<std::string> want;
  for (const char* op : {"mute", "unmute"})
    for (const char* n : {"Bg", "Click", "Popup", "Congratulations", "Wrong", "Sirene", "Stopwtach",
                          "HeartRate", "PenPencil"})
      want.push_back(std::string("sound ") + op + " " + n);
  EXPECT_EQ(got, want);
  EXPECT_TRUE(s.sm->Stopwtach->Playing());
  EXPECT_TRUE(s.sm->SoundOn);
}

void ExpectOneProblem(const StoryVariant& broken, const char* tag, const char* mentions) {
  ASSERT_TRUE(broken.Found()) << tag;
  Engine engine;
  const auto problems = LoadScene(broken.Path(), engine, StoryTypes());
  ASSERT_EQ(problems.size(), 1u) << tag << ": " << (problems.empty() ? "" : problems[0].Line());
  EXPECT_NE(problems[0].Line().find(mentions), std::string::npos) << problems[0].Line();
}

// A story the controller cannot play fails to load with one line naming the field, instead of
// failing later when the screen plays.
TEST(SceneCheck, AStoryMissingWhatTheControllerNeedsFailsToLoadNamingTheField) {
  struct Case {
    const char* tag;
    const char* file;
    const char* from;
    const char* to;
    const char* mentions;
  } cases[] = {
      {"nolungs", "scenes/screens04_13.json", "\"name\": \"Screen6_Lungs\"",
       "\"name\": \"Screen6_Lung\"", "field 'Screen6_Lungs'"},
      {"twooptions", "scenes/managers.json", "\"Screen15_Option1\",", "",
       "field 'Screen15_Options' has 2 entries"},
      {"notoggle", "scenes/managers.json", "\"Settings_SpeedMarks\": [",
       "\"Settings_ReducedMotion\": \"SettingsCard_Title\", \"Settings_SpeedMarks\": [",
       "field 'Settings_ReducedMotion': element 'SettingsCard_Title' needs a toggle"},
  };
  for (const Case& c : cases) {
    StoryVariant broken(c.tag, c.file, c.from, c.to);
    ExpectOneProblem(broken, c.tag, c.mentions);
  }
}

// The children the screens reach by index are part of the same check: a scene that leaves one
// out fails to load instead of crashing the screen that reaches for it.
TEST(SceneCheck, AStoryMissingAChildAScreenReachesForFailsToLoadNamingTheChild) {
  using json = nlohmann::json;
  const auto dropLastChild = [](json& e) { e["children"].erase(e["children"].size() - 1); };
  const auto dropChildren = [](json& e) { e.erase("children"); };
  struct Case {
    const char* tag;
    const char* file;
    const char* element;
    std::function<void(json&)> edit;
    const char* mentions;
  } cases[] = {
      {"twostadiums", "scenes/quizzes15_19.json", "Screen16_Stadiums", dropLastChild,
       "element 'Screen16_Stadiums' has no child 2 (it has 2)"},
      {"barelessline", "scenes/screens57_62.json", "Screen60_Line0", dropChildren,
       "field 'Screen60_TextParent': element 'Screen60_TextParent' has no child 0/0"},
      {"stillnews", "scenes/finale.json", "Screen80_Writing", [](json& e) { e.erase("animator"); },
       "element 'Screen80_News' child 0 needs an animator"},
      {"stillring", "scenes/screens04_13.json", "Screen6_LungsPointer",
       [](json& e) {
         for (json& c : e["children"]) c.erase("animator");
         json& ring = e["children"][1];
         if (ring.contains("children"))
           for (json& c : ring["children"]) c.erase("animator");
       },
       "child 1 needs an animator (on it or below it)"},
  };
  for (const Case& c : cases) {
    StoryVariant broken(c.tag, c.file, c.element, c.edit);
    ExpectOneProblem(broken, c.tag, c.mentions);
  }
}

TEST(Robustness, RandomTapsAtAnyMomentNeverCrashAndNeverLeaveTheBarDead) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    Story s;
    std::mt19937 rng(seed);
    const char* targets[] = {"NextButton", "BackButton", "StartBtn", "PauseButton", "PlayButton",
                             "SoundOn",    "SoundOff",   "AboutBtn", "AboutClose"};
    std::uniform_int_distribution<int> pick(0, std::size(targets) - 1), gap(1, 90);
    for (int i = 0; i < 300; ++i) {
      s.Frames(gap(rng));
      Element* e = s.Find(targets[pick(rng)]);
      const Vec2 p = s.E().WindowCentreOf(*e);
      s.E().PointerDown(p.x, p.y);
      s.E().PointerUp(p.x, p.y);
    }
    // Wherever the taps left it, a user can still play the story on to its next quiz and past.
    EXPECT_TRUE(PlayOn(s, [&] { return s.gm->Screen24_Parent->ActiveInHierarchy(); }))
        << "seed " << seed;
  }
}

// Input in the program's very first frame finds the story started up (a tap on Start there
// used to crash), and does what it would do a moment later.
TEST(Robustness, AnyInputInTheFirstFrameIsSafe) {
  struct Case {
    const char* what;
    std::function<void(Story&)> input;
  } cases[] = {
      {"tap Start",
       [](Story& s) {
         const Vec2 p = s.E().WindowCentreOf(*s.gm->StartBtn);
         s.E().PointerDown(p.x, p.y);
         s.E().PointerUp(p.x, p.y);
       }},
      {"tap Next",
       [](Story& s) {
         const Vec2 p = s.E().WindowCentreOf(*s.gm->NextButton);
         s.E().PointerDown(p.x, p.y);
         s.E().PointerUp(p.x, p.y);
       }},
      {"Return", [](Story& s) { s.E().KeyPress(Key::Return); }},
      {"Escape", [](Story& s) { s.E().KeyPress(Key::Escape); }},
      {"m", [](Story& s) { s.E().KeyPress(Key::M); }},
  };
  for (const Case& c : cases) {
    Story s;
    c.input(s);
    s.Frames(1);
    EXPECT_TRUE(s.Saw("routine start StartGame")) << c.what;
    if (std::string(c.what) == "tap Start") {
      EXPECT_TRUE(s.Saw("sound play Bg"));
      s.Until("interactable NextButton on", 20);
    }
    EXPECT_TRUE(PlayOn(s, [&] { return s.gm->Screen14->ActiveInHierarchy(); })) << c.what;
  }
}

}  // namespace
}  // namespace ss::test
