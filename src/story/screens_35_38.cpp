// Screens 35 to 38: in the UK, sepsis is thought to kill more people each year than breast
// cancer, bowel cancer and HIV together. A heading over a crowd, then each of the three with
// its own colour and its own pictures, then all of them at once.
#include "frame/game_manager.hpp"

namespace ss {

void GameManager::Screen35_Open() {
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  Current = StartRoutine("_Screen35_Open", _Screen35_Open());
}

Routine GameManager::_Screen35_Open() {
  Set(_BackButton, "Back-to-33", &GameManager::BackTo33);
  co_await NextFrame();

  Show(Screen35_Parent);
  SetTextColor(Screen35_P1, Fade);
  Show(Screen35_P1);
  for (auto* group : {&BreatsCancer, &BowelCancer, &HIV})
    for (Image* picture : *group) {
      SetColor(picture->owner, Fade);
      Show(picture->owner);
    }
  // Each caption's own colour is taken once, the first time, from the scene: a later visit
  // that finds the captions faded still tints them back to their scene colours.
  for (size_t i = Screen35_TextsColor.size(); i < Screen35_Texts.size(); ++i)
    Screen35_TextsColor.push_back(Screen35_Texts[i]->color);
  for (Caption* text : Screen35_Texts) {
    SetTextColor(text->owner, Fade);
    Show(text->owner);
  }
  SetColor(Screen35_Combined->owner, Fade);
  Show(Screen35_Combined->owner);
  Show(Screen35_TextParent);
  Show(Screen35_CrowdParent);
  TintCaption(Screen35_P1, White, 0.25f);
  co_await Wait(2);

  const std::pair<std::vector<Image*>*, float> groups[] = {
      {&BreatsCancer, 0.25f}, {&BowelCancer, 0.5f}, {&HIV, 0.5f}};
  for (size_t i = 0; i < 3; ++i) {
    TintCaption(Screen35_Texts[i]->owner, Screen35_TextsColor[i], 0.5f);
    for (Image* picture : *groups[i].first) Tint(picture->owner, White, groups[i].second);
    co_await Wait(1.25);
  }
  co_await Wait(1.25);

  Tint(Screen35_Combined->owner, White, 0.5f);
  Show(NextButton);
  Enable(_NextButton);
  NextButtonFlasher();
  _NextButton->AddListener("Next-to-39", [this] { NextTo39(); });
}

// Leaving hides the screen: the quiz it leads to, or the one Back returns to, does not cover it.
void GameManager::BackTo33() {
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  StopCoroutine(Current);
  Hide(Screen35_Parent);
  Screen33_Open(false);
}

void GameManager::NextTo39() {
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  StopCoroutine(Current);
  Hide(Screen35_Parent);
  Screen39_Open();
}

}  // namespace ss
