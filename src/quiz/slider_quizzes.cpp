// The slider quizzes 39 (sepsis deaths in the UK in a week) and 48 (how many survivors recover
// fully), one family with the members' differences as rows, and their outcome screens 40 (a pie
// chart: it can be anyone; the story then moves on by itself) and 49 (green for those who
// recover fully, red for lasting problems).
#include "frame/game_manager.hpp"
#include "quiz/quiz_rows.hpp"
#include "widgets/glares_patches.hpp"

namespace ss {

using G = GameManager;

// The answer is right strictly between 750 and 1000, so 751 passes while 750 and 1000 do not. The
// 4 has to match the number of panels and waits listed, because the opening routine and
// HideSliderQuestion index by it.
const G::SliderQuiz G::kQuiz39{
    {{39, 3, &G::canTryAgain39, "_Screen39_Open", "Screen39_RightAns", "Screen39_WrongAns",
      "Back-to-35", nullptr, "See-answer-39", "Try-again-39", &G::BackTo35, nullptr,
      &G::OpenSliderQuiz, &G::_RevealingRightAns, &G::HideSliderQuestion, &G::Screen34_P1},
     &G::PrepareScreen40,
     &G::_Screen40_Reveal,
     "_Screen40_Reveal",
     false},
    750,
    1000,
    &G::Screen39_Slider,
    {&G::Screen39_P1, &G::Screen39_P1_1, &G::Screen39_P1_2, &G::Screen39_P1_3},
    {1.5f, 2, 1, 1},
    4,
    &G::PosScreen39_P1,
    nullptr,
    "Answer-39"};

// Only one panel here, so the slider follows it after 2 seconds. Right lies between 40 and 60: 50
// passes, 40 and 60 do not.
const G::SliderQuiz G::kQuiz48{
    {{48, 5, &G::CanTryAgain48, "_Screen48_Open", "Screen48_RightAns", "Screen48_WrongAns",
      "Back-to-47", "Next-to-50", "See-answer-48", "Try-again-48", &G::BackTo47, &G::NextTo50,
      &G::OpenSliderQuiz, &G::_RevealingRightAns, &G::HideSliderQuestion, &G::Screen34_P1},
     &G::PrepareScreen49,
     &G::_Screen49_Reveal,
     "_Screen49_Reveal",
     false},
    40,
    60,
    &G::Screen48_slider,
    {&G::Screen48_P1},
    {2},
    1,
    &G::PosScreen48_P1,
    nullptr,
    "Answer-48"};

void GameManager::Screen39_Open() { OpenSliderQuiz(kQuiz39); }
void GameManager::Screen48_Open() { OpenSliderQuiz(kQuiz48); }

// ---- asking

void GameManager::OpenSliderQuiz(const QuizRow& row) {
  // The cast holds only for rows of the slider family; the parameter is the base row because the
  // rows store a pointer to this method.
  const auto& q = static_cast<const SliderQuiz&>(row);
  WriteSlot(q.slot, 0);
  // The routine keeps the address of q across its waits, so the quiz has to outlive it, as the
  // constants above do. Current is kept so that the leaving handlers can stop the opening halfway.
  Current = StartRoutine(q.openName, _SliderQuizOpen(&q));
}

// Brings the question in step by step. For quiz 39 that is 0.25 s for the character, 0.25 s for
// the banner and 1.5 + 2 + 1 + 1 s for the panels, so slider and Submit appear 6 s after the first
// frame.
Routine GameManager::_SliderQuizOpen(const SliderQuiz* q) {
  Set(_BackButton, q->back, q->backTo);
  Hide(NextButton);
  co_await NextFrame();

  QuizAreaSetUp();
  Element* first = this->*q->panels[0];
  // All panels share this one place. It is worked out before the loop below puts them 2000 to the
  // right.
  const Vec3 home = Home(this->*q->home, first);
  for (int i = 0; i < q->panelCount; ++i) {
    Element* panel = this->*q->panels[i];
    Place(panel, home + Vec3{2000, 0, 0});
    Show(panel);
  }
  Element* drip = q->drip ? this->*q->drip : nullptr;
  if (drip) {
    SetScale(drip, 0);
    Show(drip);
  }
  SetScale(SubmitBtn, 0);
  Show(SubmitBtn);
  Hide(NextButton);
  _SubmitBtn->SetListener(q->answerLabel, [this, q] { AnswerSliderQuiz(*q); });
  Enable(_SubmitBtn);
  Grow(Screen15_Character, 0.25f);
  co_await Wait(0.25);

  Grow(Screen15_QuizBanner, 0.25f);
  co_await Wait(0.25);

  for (int i = 0; i < q->panelCount; ++i) {
    Move(this->*q->panels[i], home, 0.25f);
    // The wait after the last panel also holds back the slider and Submit.
    co_await Wait(q->panelWaits[i]);
  }

  Slider* slider = this->*q->slider;
  // Each opening starts at 0, also after an earlier answer; 0 is wrong in both quizzes.
  slider->SetValue(0);
  Show(&slider->Owner());
  if (drip) Grow(drip, 0.15f);
  Grow(SubmitBtn, 0.25f);
}

// The answer handler on Submit: right strictly inside the quiz's interval.
void GameManager::AnswerSliderQuiz(const SliderQuiz& q) {
  const float v = (this->*q.slider)->Value();
  DisarmSubmit();
  if (v > q.low && v < q.high) {
    GetEngine().Log("Right Ans Slider");
    StartRightAns(q, true, false);
  } else {
    GetEngine().Log("Wrong Ans Slider");
    StartOutcome(q.number, q.wrongName, _StandardWrongAns(&q));
  }
}

// Takes away the panels, banner, slider and drip that the opening routine showed; the character
// and Submit are left as they are.
void GameManager::HideSliderQuestion(const QuizRow& row) {
  const auto& q = static_cast<const SliderQuiz&>(row);
  for (int i = 0; i < q.panelCount; ++i) Hide(this->*q.panels[i]);
  Hide(Screen15_QuizBanner);
  Hide(&(this->*q.slider)->Owner());
  if (q.drip) Hide(this->*q.drip);
}

// ---- screen 40: it can be anyone

void GameManager::PrepareScreen40() {
  // Sets the starting state that _Screen40_Reveal builds on: text off to the right, chart at scale
  // 0, figures faded out.
  Place(Screen40_P1, Home(PosScreen40_P1, Screen40_P1) + Vec3{2000, 0, 0});
  Show(Screen40_P1);
  for (Element* e : {Screen40_PieChart, Screen40_SideWhite}) {
    SetScale(e, 0);
    Show(e);
  }
  for (Element* e : {Screen40_Man, Screen40_Lady}) {
    // The animators stay off until the reveal has tinted the figures in.
    e->animator->SetEnabled(false);
    Show(e);
  }
  Hide(Screen40_Child->Child(0));
  Show(Screen40_Child);
  for (Element* e : {Screen40_Man, Screen40_Lady, Screen40_Child}) SetColor(e, Fade);
}

Routine GameManager::_Screen40_Reveal() {
  Move(Screen40_P1, PosScreen40_P1, 0.25f);
  co_await Wait(2);

  Grow(Screen40_PieChart, 0.15f);
  // Shorter than the chart's 0.15 s growth, so the white side starts before the chart is done.
  co_await Wait(0.1);

  Grow(Screen40_SideWhite, 0.15f);
  co_await Wait(0.15);

  for (Element* e : {Screen40_Man, Screen40_Child, Screen40_Lady}) Tint(e, White, 0.1f);
  co_await Wait(0.15);

  Screen40_Man->animator->SetEnabled(true);
  // A man without the patches behaviour is left to his animator alone.
  if (auto* patches = Screen40_Man->Get<ManPieChartPatches>()) patches->PlayManPatch();
  Screen40_Lady->animator->SetEnabled(true);
  Show(Screen40_Child->Child(0));
  co_await Wait(4);

  Screen41_Open();
}

// ---- screen 49: who recovers fully

void GameManager::PrepareScreen49() {
  for (Element* text : {Screen49_P1, Screen49_P2}) {
    SetTextColor(text, Fade);
    Show(text);
  }
  for (Element* e : {Screen49_Green, Screen49_Red}) {
    SetScale(e, 0);
    Show(e);
  }
}

// Unlike screen 40 this one waits for the player: after 0.5 + 0.75 + 1.5 = 2.75 s it arms Next and
// ends.
Routine GameManager::_Screen49_Reveal() {
  co_await Wait(0.5);

  TintCaption(Screen49_P1, White, 0.35f);
  TintCaption(Screen49_P2, White, 0.35f);
  ScaleTo(Screen49_Green, {0.9f, 0.9f, 0.9f}, 0.35f);
  co_await Wait(0.75);

  ScaleTo(Screen49_Red, {0.9f, 0.9f, 0.9f}, 0.35f);
  co_await Wait(1.5);

  Set(_NextButton, "Next-to-50", &GameManager::NextTo50);
  Enable(_NextButton);
  NextButtonFlasher();
}

// ---- leaving

void GameManager::BackTo35() {
  HideChildren(Screen15);
  DisarmSubmit();
  Show(NextButton);
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  // An opening still running would go on showing panels over the next screen.
  StopCoroutine(Current);
  StopOutcomes(39);
  Screen35_Open();
}

void GameManager::BackTo47() {
  DisarmSubmit();
  Show(NextButton);
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  StopOutcomes(48);
  // Current is overwritten only after the old routine was stopped through it; the other way round
  // its handle would be lost.
  Current = StartRoutine("_Screen47_open", _Screen47_open());
}

void GameManager::NextTo50() {
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  StopCoroutine(Current);
  StopOutcomes(48);
  Disable(_NextButton);
  Current = StartRoutine("_Screen50_Open", _Screen50_Open());
}

}  // namespace ss
