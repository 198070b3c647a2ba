#include "quiz/score_manager.hpp"

#include <cstdio>

#include "platform/engine.hpp"

namespace ss {

ScoreManager::~ScoreManager() {
  if (ins == this) ins = nullptr;
}

void ScoreManager::CalculateScore() {
  totalScore = 0;
  for (int s : Scores) totalScore += s;
  GetEngine().Log("totalScore is ::: ", totalScore);
  // The scene holds one entry more than the quizzes on the story path (the quiz off the path
  // keeps its slot at 0), so the count of entries less one is the number that could be right.
  const int outOf = static_cast<int>(Scores.size()) - 1;
  char sentence[kSentenceRoom];
  std::snprintf(sentence, sizeof sentence, "You answered %d out of %d correctly.", totalScore,
                outOf);
  SetText(*ScoreText, sentence);  // fits the room made at creation
}

const TypeInfo& ScoreManager::StaticType() {
  using T = ScoreManager;
  static const TypeInfo info{"ScoreManager",
                             [] { return static_cast<Behaviour*>(new ScoreManager); },
                             {SS_FIELD_MIN(T, Scores, IntList, 12), SS_FIELD(T, ScoreText, Caption),
                              SS_FIELD(T, totalScore, CodeInt)},
                             {SS_OP(T, CalculateScore)}};
  return info;
}

}  // namespace ss
