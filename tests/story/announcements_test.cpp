// What the story says to a screen reader: screen 3's lines as each slides in, a quiz's banners
// as they pop in (never while they wait at no width), and the score sentence on the end screen.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "quiz/score_manager.hpp"
#include "support/story.hpp"

namespace ss::test {
namespace {

struct Said {
  uint64_t frame;
  std::string from, text;
};

// The announcements traced from trace line `from` on.
std::vector<Said> SaidSince(const Story& s, size_t from) {
  std::vector<Said> out;
  for (size_t i = from; i < s.lines.size(); ++i) {
    const nlohmann::json j = nlohmann::json::parse(s.lines[i]);
    if (j["ev"] == "announce")
      out.push_back({j["f"].get<uint64_t>(), j.value("el", ""), j["text"].get<std::string>()});
  }
  return out;
}

std::vector<std::string> Sources(const std::vector<Said>& said) {
  std::vector<std::string> out;
  for (const Said& a : said) out.push_back(a.from);
  return out;
}

TEST(Announcements, ScreenThreesLinesAreSaidOneByOneAsEachSlidesIn) {
  Story s;
  s.Start();
  const size_t from = s.lines.size();
  s.Until("interactable NextButton on", 20);
  const std::vector<Said> said = SaidSince(s, from);
  ASSERT_EQ(Sources(said),
            (std::vector<std::string>{"Screen3_P1_L1", "Screen3_P1_L2", "Screen3_P1_L3"}));
  EXPECT_EQ(said[0].text, "Sepsis is when the body reacts badly to an infection.");
  // Each line as it slides in, three seconds or more after the one before, not all at once
  // when the screen is shown.
  EXPECT_GE(said[1].frame - said[0].frame, 180u);
  EXPECT_GE(said[2].frame - said[1].frame, 180u);
}

// Quiz 15 answered wrong, retried and answered right: the wrong answer's banner first, and the
// right answer's only after the right answer, though both wait in the quiz area, shown at no
// width, from the start.
TEST(Announcements, QuizFifteensBannersAreSaidWhenTheyPopInAndOnlyThen) {
  Story s;
  ReachQuiz15(s);
  const size_t asked = s.lines.size();
  s.Tap("Screen15_Options[0]");
  s.Tap("SubmitBtn");
  s.Until("listener add Try-again-15", 5);
  const std::vector<Said> wrong = SaidSince(s, asked);
  ASSERT_FALSE(wrong.empty());
  EXPECT_EQ(wrong.front().from, "WrongBanner_Text");
  EXPECT_EQ(wrong.front().text, "Not quite!");
  for (const Said& a : wrong) EXPECT_NE(a.from, "CongratulationsBanner_Text");

  s.Tap("Screen17_TryAgainButton");
  s.Until("routine end _Screen14_Open", 10);
  const size_t retried = s.lines.size();
  s.Tap("Screen15_Options[2]");
  s.Tap("SubmitBtn");
  s.Until("listener set Leave-to-19", 10);
  const std::vector<std::string> right = Sources(SaidSince(s, retried));
  ASSERT_FALSE(right.empty());
  EXPECT_EQ(right.front(), "CongratulationsBanner_Text");
  EXPECT_EQ(std::count(right.begin(), right.end(), "WrongBanner_Text"), 0);
}

TEST(Announcements, TheEndScreenSaysTheScoreSentence) {
  Story s;
  OpenFromScreen3(s, [](GameManager& g) { g.Screen80_Open(); });
  s.Until("interactable FinishBtn on", 30);
  for (int& v : ScoreManager::ins->Scores) v = 0;
  ScoreManager::ins->Scores[0] = ScoreManager::ins->Scores[4] = 1;
  const size_t from = s.lines.size();
  s.Seconds(0.5);
  s.Tap("FinishBtn");
  s.Seconds(3);
  const std::vector<Said> said = SaidSince(s, from);
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.front().from, "ScoreText");
  EXPECT_EQ(said.front().text, "You answered 2 out of 11 correctly.");
}

}  // namespace
}  // namespace ss::test
