// Screens 63 to 67: a high or a very low temperature can both be signs (63, a thermometer that
// fills); what to say (64, lines written out); the clock of screen 62 again (65); sepsis is
// common and often not recognised (66, a newspaper being written); who is more at risk (67, a
// circle of pictures lit one at a time). Five screens on one shape, the table below: each opens
// the same way, and each of its handlers leaves it the same way before opening its neighbour.
#include "frame/game_manager.hpp"
#include "widgets/thermometer_pulse.hpp"

namespace ss {

struct GameManager::StoryScreen {
  int number;
  const char* name;
  Routine (GameManager::*routine)();
  const char *back, *next;
  void (GameManager::*openBefore)();
  void (GameManager::*openAfter)();
  bool resetsClock62;   // its clock sweep and stopwatch run on after the routine
  bool stopsPenPencil;  // its writing sound runs on after the routine
};

using G = GameManager;

const G::StoryScreen G::kScreens63To67[5] = {
    {63, "_Screen63_Open", &G::_Screen63_Open, "Back-to-62", "Next-to-64", &G::Screen62_Open,
     &G::Screen64_Open, false, false},
    {64, "_Screen64_Open", &G::_Screen64_Open, "Back-to-63", "Next-to-65", &G::Screen63_Open,
     &G::Screen65_Open, false, false},
    {65, "_Screen65_Open", &G::_Screen65_Open, "Back-to-64", "Next-to-66", &G::Screen64_Open,
     &G::Screen66_Open, true, false},
    {66, "_Screen66_Open", &G::_Screen66_Open, "Back-to-65", "Next-to-67", &G::Screen65_Open,
     &G::Screen67_Open, false, true},
    {67, "_Screen67_Open", &G::_Screen67_Open, "Back-to-66", "Next-to-68", &G::Screen66_Open,
     &G::Screen68_Open, false, false},
};

void GameManager::Screen63_Open() { OpenStoryScreen(kScreens63To67[0]); }
void GameManager::Screen64_Open() { OpenStoryScreen(kScreens63To67[1]); }
void GameManager::Screen65_Open() { OpenStoryScreen(kScreens63To67[2]); }
void GameManager::Screen66_Open() { OpenStoryScreen(kScreens63To67[3]); }
void GameManager::Screen67_Open() { OpenStoryScreen(kScreens63To67[4]); }

void GameManager::OpenStoryScreen(const StoryScreen& s) {
  Disable(_NextButton);
  _NextButton->RemoveAllListeners();
  Current = StartRoutine(s.name, (this->*s.routine)());
}

// Step 0 of each: Back leads to the screen before; the quiz area's children (these screens'
// pictures among them) are hidden.
void GameManager::BeginStoryScreen(const StoryScreen& s) {
  const StoryScreen* row = &s;
  _BackButton->SetListener(s.back, [this, row] {
    LeaveStoryScreen(*row);
    (this->*row->openBefore)();
  });
  HideChildren(Screen15);
}

void GameManager::EndStoryScreen(const StoryScreen& s) {
  const StoryScreen* row = &s;
  _NextButton->AddListener(s.next, [this, row] {
    LeaveStoryScreen(*row);
    (this->*row->openAfter)();
  });
  Enable(_NextButton);
  NextButtonFlasher();
}

void GameManager::LeaveStoryScreen(const StoryScreen& s) {
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  if (s.resetsClock62) ResetClock62();
  if (s.stopsPenPencil) SM->StopPenPencil();
}

namespace {
void FadeIn(Element* e, Color fade) {
  if (e->caption)
    SetCaptionColor(*e, fade);
  else
    SetImageColor(*e, fade);
  e->SetActive(true);
}
constexpr Color kBlack{0, 0, 0, 1};
}  // namespace

Routine GameManager::_Screen63_Open() {
  BeginStoryScreen(kScreens63To67[0]);
  co_await NextFrame();

  SetTextColor(Screen63_P1, Fade);
  SetTextColor(Screen63_P2, Fade);
  SetColor(Screen63_Lady, Fade);
  SetScale(Screen63_Thermometer, 0);
  Screen63_Thermometer->animator->SetEnabled(false);
  // Empty again on a second visit: the thermometer fills from where it stands.
  if (auto* fill = Screen63_Thermometer->Get<ThermometerFill>())
    for (Image* part : {fill->Bottom, fill->Top})
      if (part) SetFill(*part->owner, 0);
  Screen63_Lady->animator->SetEnabled(false);
  for (Element* e : {Screen63_Thermometer, Screen63_P1, Screen63_P2, Screen63_Lady}) Show(e);
  TintCaption(Screen63_P1, White, 0.25f);
  Tint(Screen63_Lady, White, 0.25f);
  co_await Wait(1);

  Screen63_Lady->animator->SetEnabled(true);
  Grow(Screen63_Thermometer, 0.25f);
  TintCaption(Screen63_P2, kBlack, 0.25f);
  co_await Wait(1);

  if (auto* fill = Screen63_Thermometer->Get<ThermometerFill>()) fill->fillThermometer();
  EndStoryScreen(kScreens63To67[0]);
}

Routine GameManager::_Screen64_Open() {
  BeginStoryScreen(kScreens63To67[1]);
  co_await NextFrame();

  FadeIn(Screen64_P1, Fade);
  FadeIn(Screen64_P1_1, Fade);
  for (Element* line : Screen64_TextParent->Children()) {
    Hide(line);
    SetScale(line->Child(0), {0, 1, 1});
  }
  Show(Screen64_TextParent);
  co_await NextFrame();

  TintCaption(Screen64_P1, White, 0.25f);
  co_await Wait(2);

  TintCaption(Screen64_P1_1, White, 0.25f);
  co_await Wait(2.5);

  for (Element* line : Screen64_TextParent->Children()) {
    Show(line);
    SM->PlayPopup();
    co_await Wait(0.5);

    Grow(line->Child(0), 0.25f);
    co_await Wait(1.25);
  }
  EndStoryScreen(kScreens63To67[1]);
}

Routine GameManager::_Screen65_Open() {
  BeginStoryScreen(kScreens63To67[2]);
  co_await NextFrame();

  FadeIn(Screen65_P1, Fade);
  FadeIn(Screen65_P2, Fade);
  co_await NextFrame();

  FadeIn(Screen62_P3, Fade);
  Screen62_ClockClear->animator->SetEnabled(false);
  Hide(Screen62_ClockClear);
  Screen62_ClockRed->animator->SetEnabled(false);
  Show(Screen62_ClockRed);
  Screen62_ClockHand->animator->SetEnabled(false);
  Show(Screen62_ClockHand);
  // Parked from its home, wherever an earlier visit left it.
  Place(Screen62_Clock, Home(PosScreen62_Clock, Screen62_Clock) - Vec3{2000, 0, 0});
  Show(Screen62_Clock);
  TintCaption(Screen65_P1, White, 0.25f);
  Move(Screen62_Clock, PosScreen62_Clock, 0.25f);
  co_await Wait(3);

  StartCoroutine("Screen62_ClockAnim", Screen62_ClockAnim());
  SM->PlayStopwtach();
  TintCaption(Screen65_P2, White, 0.25f);
  TintCaption(Screen65_P1, Opaque, 0.25f);
  co_await Wait(2);

  TintCaption(Screen62_P3, Screen62_redColor, 0.25f);
  TintCaption(Screen65_P2, Opaque, 0.25f);
  co_await Wait(0.5);

  ScaleTo(Screen62_P3, {1.05f, 1.05f, 1.05f}, 0.35f);
  co_await Wait(1);

  EndStoryScreen(kScreens63To67[2]);
}

Routine GameManager::_Screen66_Open() {
  BeginStoryScreen(kScreens63To67[3]);
  co_await NextFrame();

  Element* writing = Screen66_News->Child(0);
  FadeIn(Screen66_P1, Fade);
  SetColor(Screen66_News, Fade);
  SetColor(writing, Fade);
  writing->animator->SetEnabled(false);
  Show(Screen66_News);
  TintCaption(Screen66_P1, White, 0.25f);
  co_await Wait(2);

  Tint(Screen66_News, White, 0.25f);
  Tint(writing, White, 0.25f);
  co_await Wait(0.5);

  writing->animator->SetEnabled(true);
  SM->PlayPenPencil();
  EndStoryScreen(kScreens63To67[3]);
}

Routine GameManager::_Screen67_Open() {
  BeginStoryScreen(kScreens63To67[4]);
  co_await NextFrame();

  FadeIn(Screen67_P1, Fade);
  for (Caption* text : Screen67_texts) {
    SetTextColor(text->owner, Fade);
    Show(text->owner);
  }
  SetScale(Screen67_WhiteCircle, 0);
  for (Element* picture : Screen67_WhiteCircle->Children()) {
    Hide(picture);
    SetColor(picture, Fade);
  }
  Show(Screen67_WhiteCircle);
  co_await NextFrame();

  TintCaption(Screen67_P1, White, 0.25f);
  co_await Wait(2);

  Grow(Screen67_WhiteCircle, 0.25f);
  co_await Wait(0.25);

  // One picture of the circle lit at a time; the captions stay lit once reached.
  const size_t count = Screen67_WhiteCircle->ChildCount();
  for (size_t i = 0; i < count; ++i) {
    HideChildren(Screen67_WhiteCircle);
    Element* picture = Screen67_WhiteCircle->Child(i);
    Show(picture);
    Tint(picture, White, 0.25f);
    if (i < Screen67_texts.size()) {
      Show(Screen67_texts[i]->owner);
      TintCaption(Screen67_texts[i]->owner, White, 0.25f);
    }
    co_await Wait(2.5);
  }
  EndStoryScreen(kScreens63To67[4]);
}

}  // namespace ss
