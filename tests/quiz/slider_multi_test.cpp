// The slider quizzes 39 and 48 and the tick-box quiz 44: what they judge right, what every
// opening resets, and how their outcomes move the story on.
#include <gtest/gtest.h>

#include "quiz/score_manager.hpp"
#include "support/story.hpp"

namespace ss::test {
namespace {

// A value strictly inside the quiz's interval is right; the bounds themselves are wrong.
TEST(SliderQuizzes, OnlyAValueStrictlyInsideTheIntervalIsRight) {
  struct Case {
    int quiz;
    float value;
    int slot;
  } cases[] = {{39, 750, 0}, {39, 750.5f, 1}, {39, 999.9f, 1}, {39, 1000, 0},
               {48, 40, 0},  {48, 50, 1},     {48, 60, 0}};
  for (const Case& c : cases) {
    Story s;
    if (c.quiz == 39)
      ReachQuiz39(s);
    else
      ReachQuiz48(s);
    Slider* slider = c.quiz == 39 ? s.gm->Screen39_Slider : s.gm->Screen48_slider;
    // A whole-number slider takes the nearest whole number, as a drag would.
    const float given = slider->wholeNumbers ? std::round(c.value) : c.value;
    const bool right = given > (c.quiz == 39 ? 750 : 40) && given < (c.quiz == 39 ? 1000 : 60);
    SubmitSlider(s, slider, c.value);
    s.Seconds(2);
    EXPECT_EQ(ScoreManager::ins->Scores[c.quiz == 39 ? 3 : 5], right ? 1 : 0)
        << c.quiz << " at " << c.value;
    EXPECT_EQ(s.Saw(right ? "log Right Ans Slider" : "log Wrong Ans Slider"), true) << c.value;
  }
}

// Every opening, also a retry, sets the slider back to 0 and the slot to 0.
TEST(SliderQuizzes, EveryOpeningSetsTheSliderAndTheSlotBackToZero) {
  Story s;
  ReachQuiz39(s);
  EXPECT_EQ(s.gm->Screen39_Slider->Value(), 0);
  SubmitSlider(s, s.gm->Screen39_Slider, 120);
  s.Until("listener add Try-again-39", 5);
  s.Seconds(0.5);
  s.Tap("Screen17_TryAgainButton");
  s.Until("routine end _Screen39_Open", 15);
  EXPECT_EQ(s.gm->Screen39_Slider->Value(), 0);
  EXPECT_EQ(ScoreManager::ins->Scores[3], 0);
}

// Quiz 39's outcome moves on to screen 41 by itself on every path, and not after Back.
TEST(SliderQuizzes, Quiz39MovesOnToScreen41ByItselfOnEveryPathButNotAfterBack) {
  for (const char* path : {"right", "see the answer", "wrong twice", "back"}) {
    Story s;
    ReachQuiz39(s);
    const std::string p = path;
    SubmitSlider(s, s.gm->Screen39_Slider, p == "right" || p == "back" ? 900 : 10);
    if (p == "see the answer") {
      s.Until("listener add See-answer-39", 2);
      s.Tap("NextButton");
    } else if (p == "wrong twice") {
      s.Until("listener add Try-again-39", 5);
      s.Seconds(0.5);
      s.Tap("Screen17_TryAgainButton");
      s.Until("routine end _Screen39_Open", 15);
      SubmitSlider(s, s.gm->Screen39_Slider, 10);
    } else if (p == "back") {
      s.Seconds(1.5);  // screen 40 is coming in
      s.Tap("BackButton");
      EXPECT_TRUE(s.SawAt(s.E().Frame(), "routine start _Screen35_Open"));
    }
    const size_t from = s.events.size();
    s.Seconds(12);
    EXPECT_EQ(s.Saw("routine start _Screen41_Open", from), p != "back") << path;
    EXPECT_FALSE(s.Usable(s.gm->NextButton) && p != "back") << path;  // no Next on 40 to 42
  }
}

// Screen 43: the number typed a digit a quarter second apart, the ambulance standing still for
// 3 s, quiz 44 one frame and 20.75 s after the screen opens; Back silences the siren and plays
// screen 41 again, both of its listeners run.
TEST(Screen43, TheCallTheAmbulanceAndBack) {
  Story s;
  ReachQuiz39(s);
  SubmitSlider(s, s.gm->Screen39_Slider, 900);
  const uint64_t open = s.Until("routine start _Screen43_Open", 30);
  std::vector<uint64_t> typed;
  std::vector<std::string> texts;
  for (int f = 0; f < 60 * 22 && !s.Saw("routine start _Screen44_Open"); ++f) {
    const size_t from = s.lines.size();
    s.Frames(1);
    for (size_t i = from; i < s.lines.size(); ++i)
      if (s.lines[i].find("\"Screen43_PhoneNumber\"") != std::string::npos &&
          s.lines[i].find("\"text\":\"9") != std::string::npos) {
        typed.push_back(s.E().Frame());
        texts.push_back(s.lines[i].substr(s.lines[i].find("\"text\":")));
      }
  }
  EXPECT_EQ(texts,
            (std::vector<std::string>{R"("text":"9"})", R"("text":"99"})", R"("text":"999"})"}));
  ASSERT_EQ(typed.size(), 3u);
  EXPECT_EQ(typed[1] - typed[0], 15u);
  EXPECT_EQ(typed[2] - typed[1], 15u);
  EXPECT_TRUE(s.Saw("routine start _Screen44_Open"));
  EXPECT_EQ(s.Count("routine start _Screen44_Open"), 1);
  uint64_t opened = 0;
  for (const auto& e : s.events)
    if (e.find(" routine start _Screen44_Open") != std::string::npos) opened = std::stoull(e);
  EXPECT_EQ(opened - open, 1u + 1245u);

  // Again, with Back while the siren sounds.
  Story b;
  ReachQuiz39(b);
  SubmitSlider(b, b.gm->Screen39_Slider, 900);
  b.Until("routine start _Screen43_Open", 30);
  b.Until("sound play Sirene", 15);
  const Vec3 stop = b.gm->AmbulanceStop_1->position;
  b.Seconds(2.5);  // at the house, wheels still
  EXPECT_EQ(b.gm->Screen43_Ambulance->position, stop);
  b.Tap("BackButton");
  EXPECT_TRUE(b.SawAt(b.E().Frame(), "sound stop Sirene"));
  EXPECT_TRUE(b.SawAt(b.E().Frame(), "routine start _Screen41_Open"));
  EXPECT_TRUE(b.SawAt(b.E().Frame(), "routine stop _Screen43_Open"));
  EXPECT_EQ(b.gm->Screen43_PhoneNumber->text, "");
  EXPECT_FALSE(b.gm->Screen43_House->ActiveInHierarchy());
}

// Ticking: the first three options must all be ticked; the others never make it wrong.
TEST(MultiSelect, RightExactlyWhenTheFirstThreeAreTickedWhateverElse) {
  struct Case {
    const char* what;
    std::vector<int> ticks;
    bool right;
  } cases[] = {{"exactly 0 to 2", {0, 1, 2}, true},
               {"0 to 2 and all others", {0, 1, 2, 3, 4, 5}, true},
               {"2 missing", {0, 1, 3}, false},
               {"0 missing", {1, 2, 3, 4}, false},
               {"nothing ticked", {}, false}};
  for (const Case& c : cases) {
    Story s;
    ReachQuiz44(s);
    const size_t options = s.gm->Screen44_Options.size();
    for (int i : c.ticks) {
      if (static_cast<size_t>(i) >= options) continue;
      s.Tap("Screen44_Options[" + std::to_string(i) + "]");
      s.Seconds(0.4);
    }
    s.Tap("SubmitBtn");
    s.Seconds(2);
    EXPECT_EQ(ScoreManager::ins->Scores[4], c.right ? 1 : 0) << c.what;
    if (c.right) continue;
    // Try again: every option unticked and animating again once they have grown.
    ASSERT_TRUE(s.Saw("listener add Try-again-44")) << c.what;
    s.Tap("Screen17_TryAgainButton");
    s.Until("routine end _Screen44_Open", 15);
    for (Element* o : s.gm->Screen44_Options) {
      EXPECT_FALSE(o->toggle->IsOn()) << c.what << " " << o->Name();
      EXPECT_TRUE(o->animator->Enabled()) << c.what << " " << o->Name();
    }
  }
}

// Screen 45's Next comes 4.75 s after its reveal begins; screen 46's two frames and 5 s after it
// opens, screen 47's a frame and 2.5 s; Back on 46 opens quiz 44 again with its slot cleared.
TEST(MultiSelect, ScreensFortyFiveToFortySevenAndBackToTheQuiz) {
  Story s;
  ReachQuiz44(s);
  for (int i = 0; i < 3; ++i) {
    s.Tap("Screen44_Options[" + std::to_string(i) + "]");
    s.Seconds(0.4);
  }
  s.Tap("SubmitBtn");
  const uint64_t reveal = s.Until("routine start _Screen45_Reveal", 5);
  EXPECT_EQ(s.Until("listener set Leave-to-46", 10) - reveal, 285u);
  s.Seconds(0.5);
  s.Tap("NextButton");
  const uint64_t open46 = s.E().Frame();
  EXPECT_EQ(s.Until("listener add Next-to-47", 10) - open46, 2u + 300u);
  s.Tap("NextButton");
  const uint64_t open47 = s.E().Frame();
  EXPECT_EQ(s.Until("listener set Next-to-48", 10) - open47, 1u + 150u);
  s.Seconds(0.5);
  s.Tap("BackButton");  // Back-to-46
  s.Until("listener add Next-to-47", 10);
  ASSERT_EQ(ScoreManager::ins->Scores[4], 1);
  s.Seconds(0.5);
  s.Tap("BackButton");  // Back-to-44
  EXPECT_TRUE(s.SawAt(s.E().Frame(), "routine start _Screen44_Open"));
  EXPECT_EQ(ScoreManager::ins->Scores[4], 0);
  EXPECT_EQ(s.Count("routine start Screen46_AnimationControls"),
            s.Count("routine start _Screen46_Open"));  // one chain per visit, no more
}

}  // namespace
}  // namespace ss::test
