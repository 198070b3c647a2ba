// The score keeper's sum and its sentence.
#include "quiz/score_manager.hpp"

#include <gtest/gtest.h>

#include "support/story.hpp"

namespace ss::test {
namespace {

TEST(ScoreManager, SumsEverySlotAfreshEachTimeAndWritesTheSentence) {
  Story s;
  s.Frames(1);
  ScoreManager& k = *ScoreManager::ins;
  ASSERT_EQ(k.Scores.size(), 12u);
  k.Scores = {1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1};
  k.CalculateScore();
  // Calling it twice is the point: the ten ones among the twelve slots give 10 both times, whereas
  // a total carried over from the first call would read 20.
  k.CalculateScore();
  EXPECT_EQ(k.TotalScore(), 10);
  EXPECT_EQ(k.ScoreText->text, "You answered 10 out of 11 correctly.");
  EXPECT_TRUE(s.Saw("log totalScore is ::: 10"));
}

}  // namespace
}  // namespace ss::test
