// Quizzes 33 and 51, one template: a question panel slides in, three options grow in and pulse,
// and the outcome slides in a panel and lights its pictures. Quiz 33 (how many people sepsis
// kills worldwide) follows screen 32; quiz 51 (keeping infections away) lies off the story's
// path and only its public open method starts it. Their differences are the rows below.
#include "frame/game_manager.hpp"
#include "quiz/quiz_rows.hpp"

namespace ss {

using G = GameManager;

// The row drives the whole quiz: opening reads its question fields, Submit compares the choice
// with right, and the right-answer routine reads its outcome fields. Initialisation is by
// position, so a field moved in ChoiceQuiz must move here too. The 2 after the inner braces is a
// zero-based option index, so the third option is right. The fields left out at the end keep their
// null and false defaults, which selects the picture-lighting outcome.
const G::ChoiceQuiz G::kQuiz33{
    {33, 2, &G::canTryAgain33, "_Screen33_Open", "_Screen33_RightAns", "_Scren33_WrongAns",
     "Back-to-30", "Leave-to-35", "See-answer-33", "Try-again-33", &G::BackTo30, &G::LeaveTo35,
     &G::OpenChoiceQuiz, &G::_ChoiceQuizRightAns, &G::HideChoiceQuestion, &G::Screen34_P1},
    2,
    &G::Screen33_P1,
    &G::PosScreen33_P1,
    &G::Screen33_OptionParent,
    &G::Screen33_OptionTextParent,
    &G::Screen33_Options,
    &G::Screen33_OptionTexts,
    &G::Screen34_P1,
    &G::PosScreen34_P1,
    &G::Screen34_Crowd,
    nullptr,
    0.25f,
    false,
    true};

// Here picture is null and pictureGroup is set, the reverse of quiz 33, so the group's children
// light one after another.
const G::ChoiceQuiz G::kQuiz51{
    {51, 6, &G::canTryAgain51, "_Screen51_Open", "_Screen51_RightAns", "_Scren51_WrongAns",
     "Back-from-51", "Leave-to-53", "See-answer-51", "Try-again-51", &G::BackFrom51, &G::LeaveTo53,
     &G::OpenChoiceQuiz, &G::_ChoiceQuizRightAns, &G::HideChoiceQuestion, &G::Screen52_P1},
    2,
    &G::Screen51_P1,
    &G::PosScreen51_P1,
    &G::Screen51_OptionParent,
    &G::Screen51_OptionTextParent,
    &G::Screen51_Options,
    &G::Screen51_OptionText,
    &G::Screen52_P1,
    &G::PosScreen52_P1,
    nullptr,
    &G::Screen52_Money,
    0.35f,
    true,
    false};

// The outcome's pictures: how many, and each in the order they light.
size_t GameManager::PictureCount(const ChoiceQuiz& q) const {
  return q.pictureGroup ? (this->*q.pictureGroup)->ChildCount() : 1;
}
// With no group set, picture must not be null. Rows that bring their own reveal leave both null,
// and _ChoiceQuizRightAns keeps them away from this method.
Element* GameManager::Picture(const ChoiceQuiz& q, size_t i) const {
  return q.pictureGroup ? (this->*q.pictureGroup)->Child(i) : (this->*q.picture)->owner;
}

GameManager::OptionQuiz GameManager::Options(const ChoiceQuiz& q) {
  // The view points at the manager's own vectors rather than copying them, so it is cheap to build
  // again for each call.
  OptionQuiz o{q.number,
               &(this->*q.options),
               &(this->*q.captions),
               this->*q.optionParent,
               this->*q.captionParent,
               this->*q.question};
  return o;
}

// ---- asking

void GameManager::OpenChoiceQuiz(const QuizRow& row) {
  // The cast is valid only for a ChoiceQuiz row; the parameter is the base type because QuizRow
  // stores this method in its open field.
  const auto& q = static_cast<const ChoiceQuiz&>(row);
  // Reopening clears the slot, so a right answer from an earlier visit no longer counts.
  WriteSlot(q.slot, 0);
  // Current keeps hold of the routine so that going back can stop it halfway. The routine keeps
  // the row's address across its waits, so the row must outlive it, as the static rows do.
  Current = StartRoutine(q.openName, _ChoiceQuizOpen(&q));
}

void GameManager::Screen33_Open(bool) { OpenChoiceQuiz(kQuiz33); }
void GameManager::Screen51_Open(bool) { OpenChoiceQuiz(kQuiz51); }

Routine GameManager::_ChoiceQuizOpen(const ChoiceQuiz* q) {
  Element* question = this->*q->question;
  Set(_BackButton, q->back, q->backTo);
  Hide(NextButton);
  co_await NextFrame();

  const OptionQuiz o = Options(*q);
  QuizAreaSetUp();
  // The panel is parked 2000 units to the right of its home before it is shown, so it does not
  // flash up in its resting place.
  Place(question, Home(this->*q->questionHome, question) + Vec3{2000, 0, 0});
  Show(question);
  PrepareOptions(o);
  if (q->nativeSizeFirst)
    for (Element* option : *o.options) NativeSize(option);
  // Submit comes with the options, disabled until a choice is made; a choice made while the
  // options are still growing counts.
  SetScale(SubmitBtn, 0);
  Show(SubmitBtn);
  // Submit is shared between quizzes, so a handler left from another question has to go before
  // this one can be answered.
  _SubmitBtn->RemoveAllListeners();
  Disable(_SubmitBtn);
  Grow(Screen15_Character, 0.25f);
  co_await Wait(0.25);

  Grow(Screen15_QuizBanner, 0.25f);
  co_await Wait(0.25);

  Move(question, this->*q->questionHome, 0.25f);
  // The move is not awaited: the panel slides for 0.25 of these 2 seconds, which leaves about 1.75
  // to read the question before the options grow.
  co_await Wait(2);

  RevealOptions(o);
  co_await Wait(0.25);

  if (q->nativeSizeAtPulse)
    for (Element* option : *o.options) NativeSize(option);
  // Pulsing starts after the 0.25 second wait in which RevealOptions scales the options up.
  StartPulses(o);
  Grow(SubmitBtn, 0.25f);
}

void GameManager::Screen33_OptionSelect(int Answer) {
  // The lambda holds its own copy of Answer and runs only when Submit is pressed. A new choice
  // installs a new lambda, so choosing 0 and then 2 judges 2.
  SelectOption(Options(kQuiz33), Answer, "Answer-33",
               [this, Answer] { AnswerChoiceQuiz(kQuiz33, Answer); });
}
void GameManager::Unselect33_Options() { UnselectOptions(Options(kQuiz33)); }
void GameManager::Screen51_OptionSelect(int Answer) {
  SelectOption(Options(kQuiz51), Answer, "Answer-51",
               [this, Answer] { AnswerChoiceQuiz(kQuiz51, Answer); });
}
void GameManager::Unselect51_Options() { UnselectOptions(Options(kQuiz51)); }

// The answer handler that choosing an option installs on Submit.
void GameManager::AnswerChoiceQuiz(const ChoiceQuiz& q, int answer) {
  DisarmSubmit();
  for (Element* e :
       {this->*q.question, this->*q.optionParent, this->*q.captionParent, Screen15_QuizBanner})
    Hide(e);
  // For both quizzes in this file 2 takes the right-answer path, while 0 and 1 start the
  // wrong-answer routine under the row's number.
  if (answer == q.right)
    StartRightAns(q, true, false);
  else
    StartOutcome(q.number, q.wrongName, _StandardWrongAns(&q));
}

// ---- the outcome

// The answer handler hid the question already; the offer has nothing more to hide.
void GameManager::HideChoiceQuestion(const QuizRow&) {}

// One routine serves three endings. With isCongrats it writes 1 and shows the congratulations;
// without it the slot is set to 0 and the outcome is shown all the same; WrongSecondTime adds the
// second wrong banner before the panel arrives.
Routine GameManager::_ChoiceQuizRightAns(const QuizRow* row, bool isCongrats,
                                         bool WrongSecondTime) {
  const auto* q = static_cast<const ChoiceQuiz*>(row);
  Element* panel = this->*q->outcome;
  if (q->prepareOutcome) {
    (this->*q->prepareOutcome)();
  } else {
    // The pictures are faded before their parent is shown, so that the later tint has something to
    // light up from.
    for (size_t i = 0; i < PictureCount(*q); ++i) SetColor(Picture(*q, i), Fade);
    Show(q->pictureGroup ? this->*q->pictureGroup : (this->*q->picture)->owner);
  }
  HappyCharacterReady();
  Place(panel, Home(this->*q->outcomeHome, panel) + Vec3{2000, 0, 0});
  Show(panel);
  co_await NextFrame();

  Show(NextButton);
  DisarmSubmit();
  HoldNextUntilTheReveal();
  if (isCongrats) {
    if (!q->slotAfterBanner) WriteSlot(q->slot, 1);
    Grow(Screen15_CharacterHappy, 0.25f);
    SM->PlayCongratulations();
    co_await Wait(0.5);

    BannerPopIn(CongratulationsBanner);
    Grow(CongratulationsBanner, 0.25f);
    co_await Wait(0.25);

    // With slotAfterBanner the 1 is written 0.75 seconds (0.5 + 0.25) after the congratulations
    // start; until then the slot keeps its earlier value.
    if (q->slotAfterBanner) WriteSlot(q->slot, 1);
  } else {
    ClearFirstWrongOffer();
    WriteSlot(q->slot, 0);
  }
  for (Element* e : {WrongBanner, Screen15_QuizBanner, Screen17_TryAgainButton, Screen17_P1})
    Hide(e);
  if (WrongSecondTime) {
    WriteSlot(q->slot, 0);
    SecondWrongBannerArrives();
    co_await Wait(0.5);

    Grow(WrongBanner_1, 0.25f);
    co_await Wait(0.25);
  }
  Move(panel, this->*q->outcomeHome, 0.25f);
  if (q->reveal) {
    // The reveal runs as a separate outcome under the same quiz number. Returning here skips the
    // code below, so the reveal itself must give Next its handler and enable it.
    StartOutcome(q->number, q->revealName, (this->*q->reveal)());
    co_return;
  }
  co_await Wait(0.25);

  // The reveal: the outcome's pictures light up.
  for (size_t i = 0; i < PictureCount(*q); ++i) {
    // Tint is not awaited. With popupEach the half-second wait spaces the pictures out, so three
    // children would take 1.5 seconds; without it several pictures would light together.
    Tint(Picture(*q, i), White, q->lightFor);
    if (q->popupEach) {
      SM->PlayPopup();
      co_await Wait(0.5);
    }
  }
  // The handler is set before the button is enabled, and only after the last picture, so Next
  // cannot leave halfway through the lighting.
  Set(_NextButton, q->leave, q->leaveTo);
  Enable(_NextButton);
  NextButtonFlasher();
}

// ---- leaving

void GameManager::BackTo30() {
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  // The opening routine and the outcomes are stopped before screen 30 opens; a routine still
  // waiting would otherwise resume and move quiz parts over it.
  StopCoroutine(Current);
  StopOutcomes(33);
  DisarmSubmit();
  Show(NextButton);
  Disable(_NextButton);
  Screen30_Open();
}

void GameManager::LeaveTo35() {
  HideChildren(Screen15);
  StopCoroutine(Current);
  StopOutcomes(33);
  DisarmSubmit();
  Screen35_Open();
}

void GameManager::BackFrom51() {
  DisarmSubmit();
  Show(NextButton);
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  StopOutcomes(51);
  // Screen 50's routine replaces the stopped one in Current, so a later StopCoroutine(Current)
  // reaches the screen now running.
  Current = StartRoutine("_Screen50_Open", _Screen50_Open());
}

void GameManager::LeaveTo53() {
  HideChildren(Screen15);
  Disable(_NextButton);
  _NextButton->RemoveAllListeners();
  _BackButton->RemoveAllListeners();
  StopOutcomes(51);
  DisarmSubmit();
  Current = StartRoutine("_Screen53_Open", _Screen53_Open());
}

}  // namespace ss
