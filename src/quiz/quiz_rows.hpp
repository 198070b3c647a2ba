// The quiz families' rows: what each member of a family differs in, as data. The routines that
// read them live in the family's own file; what every quiz shares (the first-wrong offer, the
// see-answer and try-again handlers) reads only the QuizRow part.
#pragma once
#include "frame/game_manager.hpp"

namespace ss {

struct GameManager::QuizRow {
  int number, slot;
  bool GameManager::*canTryAgain;
  // routine names (string literals: the trace keeps them) and handler labels
  const char *openName, *rightName, *wrongName;
  const char *back, *leave, *seeAnswer, *tryAgain;
  Handler backTo, leaveTo;  // leaveTo may be null: the quiz moves on by itself
  // the family's routines
  void (GameManager::*open)(const QuizRow&);
  Routine (GameManager::*right)(const QuizRow*, bool isCongrats, bool WrongSecondTime);
  void (GameManager::*hideQuestion)(const QuizRow&);  // as the first-wrong offer begins
  Element* GameManager::*retryHides;  // besides the offer, what Try again hides (may be null)
  bool sadFaceLate = false;  // the offer sets up the sad face a frame later than the others
  bool shortOffer = false;   // the offer comes a frame sooner: the sad face with the offer
};

// Single choice: a question panel, options that pulse, an outcome panel and its pictures.
struct GameManager::ChoiceQuiz : QuizRow {
  int right;
  Element* GameManager::*question;
  Vec3 GameManager::*questionHome;
  Element* GameManager::*optionParent;
  Element* GameManager::*captionParent;
  std::vector<Element*> GameManager::*options;
  std::vector<Caption*> GameManager::*captions;
  Element* GameManager::*outcome;  // the outcome screen's panel
  Vec3 GameManager::*outcomeHome;
  // The outcome's pictures, lit in order: one image, or the images of a group's children.
  Image* GameManager::*picture;
  Element* GameManager::*pictureGroup;
  float lightFor;        // seconds each picture takes to light
  bool popupEach;        // a Popup with each picture, and half a second before the next
  bool slotAfterBanner;  // a right answer's 1 is written once the banner has grown
  // An outcome screen of its own: made ready as the answer is judged, and played by a routine
  // of its own once the panel moves home (instead of lighting the pictures).
  void (GameManager::*prepareOutcome)() = nullptr;
  Routine (GameManager::*reveal)() = nullptr;
  const char* revealName = nullptr;
  bool nativeSizeFirst = false;    // options take their picture's size as they are prepared
  bool nativeSizeAtPulse = false;  // and again as they start to pulse
};

// The families whose right-answer routine hands over to an outcome screen of its own: the
// slider and the tick-box quizzes. The outcome screen is prepared as the answer is judged and
// revealed by a routine of its own once the banners are in.
struct GameManager::RevealingQuiz : QuizRow {
  void (GameManager::*prepareOutcome)();
  Routine (GameManager::*reveal)();
  const char* revealName;
  bool characterInStep1;  // the happy face is set up a frame later than the others do it
};

struct GameManager::SliderQuiz : RevealingQuiz {
  float low, high;  // right strictly between the two
  Slider* GameManager::*slider;
  Element* GameManager::*panels[4];  // the question's parts, in the order they slide in
  float panelWaits[4];               // the wait after each part's move
  int panelCount;
  Vec3 GameManager::*home;      // where every part comes to rest
  Element* GameManager::*drip;  // grows in with the slider (may be null)
  const char* answerLabel;
};

struct GameManager::MultiQuiz : RevealingQuiz {
  Element* GameManager::*question;
  Vec3 GameManager::*home;
  Element* GameManager::*optionParent;
  Element* GameManager::*captionParent;
  std::vector<Element*> GameManager::*options;
  std::vector<Caption*> GameManager::*captions;
  bool untickAllAfterSubmit;  // else only the three that count, without notification
  const char* answerLabel;
  void (GameManager::*submit)();  // the public answer check
};

// The pick quiz: options that each set a clock to an hour; the hour that counts is the last one
// picked.
struct GameManager::PickQuiz : RevealingQuiz {
  int right;  // the hour that is right
};

}  // namespace ss
