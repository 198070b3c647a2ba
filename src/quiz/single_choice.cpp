// Single-choice questions: the chosen option holds still while the others pulse, the choice
// may change any number of times, and Submit judges only the last one.
#include "frame/game_manager.hpp"
#include "widgets/button_punch.hpp"

namespace ss {

namespace {
ButtonPunch* Pulse(Element* option) { return option->Get<ButtonPunch>(); }
}  // namespace

// An option's rectangle back to its picture's own size.
void GameManager::NativeSize(Element* option) {
  if (option->image && option->image->nativeSize.x > 0) option->size = option->image->nativeSize;
}

void GameManager::SelectOption(const OptionQuiz& q, int answer, const char* label,
                               Button::Action judge) {
  auto& options = *q.options;
  if (answer < 0 || answer >= static_cast<int>(options.size())) return;  // a stray binding
  Enable(_SubmitBtn);
  selectedButton = options[static_cast<size_t>(answer)];
  for (size_t i = 0; i < options.size(); ++i) {
    ButtonPunch* p = Pulse(options[i]);
    if (p) p->StopAnim();
    NativeSize(options[i]);
    const bool chosen = static_cast<int>(i) == answer;
    SetColor(options[i], chosen ? Chosen : White);  // the choice shows without motion too
    if (p && !chosen) p->StartAnim();
  }
  _SubmitBtn->SetListener(label, judge);
}

void GameManager::UnselectOptions(const OptionQuiz& q) {
  Disable(_SubmitBtn);
  for (Element* option : *q.options) {
    ButtonPunch* p = Pulse(option);
    if (p) p->StopAnim();
    NativeSize(option);
    SetColor(option, White);
    if (p) p->StartAnim();
  }
}

// Options hidden and shrunk to nothing, their captions faint, before the question appears.
void GameManager::PrepareOptions(const OptionQuiz& q) {
  for (Element* option : *q.options) {
    if (option->animator) option->animator->SetEnabled(false);
    SetColor(option, White);  // no choice yet
    SetScale(option, 0);
    Hide(option);
  }
  for (Caption* c : *q.captions) {
    SetTextColor(c->owner, Fade);
    Hide(c->owner);
  }
}

void GameManager::RevealOptions(const OptionQuiz& q) {
  Show(q.captionParent);
  Show(q.optionParent);
  for (Element* option : *q.options) {
    NativeSize(option);
    Show(option);
    const float k = Pulse(option) ? Pulse(option)->ScaleMultiplier : 1.0f;
    ScaleTo(option, {k, k, k}, 0.25f);
  }
  for (Caption* c : *q.captions) {
    Show(c->owner);
    TintCaption(c->owner, White, 0.25f);
  }
}

void GameManager::StartPulses(const OptionQuiz& q) {
  for (Element* option : *q.options)
    if (ButtonPunch* p = Pulse(option)) p->StartAnim();
}

void GameManager::SelectScreen15_Options(int Answer) {
  SelectOption(Quiz15(), Answer, "Answer-15", [this, Answer] { Answer15(Answer); });
}

void GameManager::Unselect15_Options() {
  GetEngine().Log("Unselect");
  UnselectOptions(Quiz15());
}

void GameManager::Screen19_OptionSelect(int Answer) {
  SelectOption(Quiz19(), Answer, "Answer-19", [this, Answer] { Answer19(Answer); });
}

void GameManager::Unselect19_Options() { UnselectOptions(Quiz19()); }

}  // namespace ss
