// ScoreManager: one score slot per quiz, and the result sentence for the end screen.
#pragma once
#include <vector>

#include "platform/element.hpp"
#include "platform/reflect.hpp"

namespace ss {

class ScoreManager : public Behaviour {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& Type() const override { return StaticType(); }
  ~ScoreManager() override;

  // The keeper of the running scene; every quiz reaches the slots through it.
  static inline ScoreManager* ins = nullptr;

  std::vector<int> Scores;       // slot per quiz: 1 answered right, 0 otherwise
  Caption* ScoreText = nullptr;  // receives the result sentence

  void OnCreate() override {
    ins = this;
    if (ScoreText) ScoreText->text.reserve(kSentenceRoom);  // the sentence is written in a frame
  }
  // Sums every slot and writes "You answered N out of M correctly." into ScoreText.
  void CalculateScore();
  int TotalScore() const { return totalScore; }

 private:
  static constexpr size_t kSentenceRoom = 64;
  int totalScore = 0;
};

}  // namespace ss
