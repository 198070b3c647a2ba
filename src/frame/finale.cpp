// The finale: screen 80 writes out what to remember, one caption at a time, while a newspaper
// is written; Finish opens the end screen with the score, a kind word, the credits and the
// controls to start again, to leave, and to read more on the web.
#include <algorithm>

#include "frame/game_manager.hpp"
#include "quiz/score_manager.hpp"

namespace ss {

void GameManager::Screen80_Open() { Current = StartRoutine("_Screen80_Open", _Screen80_Open()); }

Routine GameManager::_Screen80_Open() {
  Set(_BackButton, "Back-to-78", &GameManager::BackTo78);
  Hide(NextButton);
  Show(FinishBtn);
  Disable(_FinishBtn);
  co_await NextFrame();

  HideChildren(Screen15);
  SetTextColor(Screen80_P1, Fade);
  Show(Screen80_P1);
  SetScale(Screen80_News, 0);
  Screen80_News->Child(0)->animator->SetEnabled(false);
  Show(Screen80_News);
  for (Element* line : Screen80_Texts->Children()) {
    SetScale(line, 0);
    SetScale(line->Child(0), {0, 1, 1});
  }
  Show(Screen80_Texts);
  TintCaption(Screen80_P1, White, 0.25f);
  Grow(Screen80_News, 0.25f);
  co_await Wait(2);

  Screen80_News->Child(0)->animator->SetEnabled(true);
  SM->PlayPenPencil();
  for (Element* line : Screen80_Texts->Children()) {
    Grow(line, 0.15f);
    SM->PlayPopup();
    co_await Wait(0.15);

    Grow(line->Child(0), 0.15f);
    co_await Wait(2);
  }
  Enable(_FinishBtn);
  Set(_FinishBtn, "Finish-to-end", &GameManager::FinishToEnd);

  // The pen sound loops: it stops when the newspaper's writing does, not when the user leaves.
  const Animator& writing = *Screen80_News->Child(0)->animator;
  co_await Wait(std::max(0.0f, writing.clip->length - writing.Time()));
  SM->StopPenPencil();
}

void GameManager::BackTo78() {
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Hide(NextButton);
  Hide(FinishBtn);
  Disable(_NextButton);
  StopCoroutine(Current);
  SM->StopPenPencil();
  Screen78_Open(false);
}

void GameManager::FinishToEnd() {
  StopCoroutine(Current);
  SM->StopPenPencil();
  EndScreenOpen();
}

// ---- the end screen

void GameManager::EndScreenOpen() {
  if (ScoreManager::ins) ScoreManager::ins->CalculateScore();
  StopCoroutine(endScreen_);
  endScreen_ = StartRoutine("_EndScreenOpen", _EndScreenOpen());
}

namespace {
// A control that opens a page the scene has no address for would do nothing: it is not shown.
void HideControlsOf(Element* e, std::string_view operation) {
  if (e->button)
    for (const SceneBinding& b : e->button->SceneListeners())
      if (b.op && std::string_view(b.op->name) == operation) e->SetActive(false);
  for (Element* c : e->Children()) HideControlsOf(c, operation);
}
}  // namespace

Routine GameManager::_EndScreenOpen() {
  Hide(FinishBtn);
  Hide(NextButton);
  Set(_BackButton, "Back-to-80", &GameManager::BackTo80);
  co_await NextFrame();

  HideChildren(Screen15);
  for (Element* e : {BackTobeg, Credits, EndCharacter, End_P1, End_P2}) SetScale(e, 0);
  for (Element* e : {End_P1, End_P2, EndScreenParent}) Show(e);
  if (!GetEngine().settings.count("links.survey"))
    HideControlsOf(EndScreenParent, "OpenSurveyLink");
  co_await Wait(0.25);

  Grow(End_P1, 0.25f);
  Grow(EndCharacter, 0.25f);
  co_await Wait(0.25);

  Grow(End_P2, 0.25f);
  co_await Wait(0.5);

  EndCharacter->animator->SetEnabled(true);
  Grow(BackTobeg, 0.25f);
  Grow(Credits, 0.25f);
}

// Back on the end screen plays screen 80 again; the end screen's routine stops with it.
void GameManager::BackTo80() {
  StopCoroutine(endScreen_);
  Show(FinishBtn);
  Hide(NextButton);
  for (Element* e : {BackTobeg, Credits, EndCharacter, End_P1, End_P2}) SetScale(e, 0);
  Hide(EndScreenParent);
  HideChildren(Screen15);
  Current = StartRoutine("_Screen80_Open", _Screen80_Open());
}

// ---- restart, exit and links

void GameManager::BackToBeggining() { GetEngine().RequestReload(); }

void GameManager::OpenLink(const char* setting) {
  Engine& engine = GetEngine();
  const auto it = engine.settings.find(setting);
  if (it == engine.settings.end()) {
    engine.Log("no address for ", setting, " in the scene's settings");
    return;
  }
  engine.OpenUrl(it->second);
}

void GameManager::OpenTamblinLink() { OpenLink("links.site"); }
void GameManager::OpenBrevantLink() { OpenLink("links.health"); }
void GameManager::OpenSurveyLink() { OpenLink("links.survey"); }

}  // namespace ss
