// GameManager: its field table, start-up, the navigation bar and the timeline helpers.
#include "frame/game_manager.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace ss {

namespace {

// Describes one row of the field manifest. The kind is a template argument, so the meaning of the
// needs column and the way a behaviour is assigned are settled at compile time.
template <FieldKind K>
FieldDesc MakeField(const char* name, void* (*access)(Behaviour&), uint8_t needs, bool optional,
                    int group) {
  FieldDesc f{name, K, access, optional};
  constexpr bool kList = K == FieldKind::ElementList || K == FieldKind::PointList ||
                         K == FieldKind::ImageList || K == FieldKind::CaptionList ||
                         K == FieldKind::AnimatorList || K == FieldKind::ColorList ||
                         K == FieldKind::Vec3List;
  if constexpr (kList)
    f.minCount = needs;  // a list's column is the fewest entries the story reads
  else
    f.needs = needs;
  f.group = group;
  if constexpr (K == FieldKind::Behaviour) {
    // The slot is taken to be a SoundsManager pointer, so a manifest row of kind Behaviour must
    // name a member of that type. Another class of behaviour stores null and returns false.
    f.assignBehaviour = [](void* m, Behaviour* c) {
      auto* t = dynamic_cast<SoundsManager*>(c);
      *static_cast<SoundsManager**>(m) = t;
      return t != nullptr;
    };
  }
  return f;
}

// The children the screens reach by index (see FieldDesc::children): a scene that leaves one out
// fails to load, naming the field and the child, instead of crashing the screen that reaches.
constexpr std::pair<const char*, const char*> kChildrenReached[] = {
    {"Screen4_Parent", "0"},
    {"Screen4_Character", "0/0"},
    // a label pointer: line, ring (with its pulse), then dot and caption in either order
    {"Screen6_LungsPointer", "0 1~animator 2:caption 3"},
    {"Screen7_UrinaryPointer", "0 1~animator 2:caption 3"},
    {"Screen8AbdominalPointer", "0 1~animator 2:caption 3"},
    {"Screen9_SkinPointer", "0 1~animator 2 3:caption"},
    {"Screen16_Stadiums", "0 1 2"},
    {"Screen20_Character2Arrow", "0:animator"},
    {"Screen40_Child", "0"},
    {"Screen43_House", "0"},
    {"Screen60_TextParent", "*/0"},
    {"Screen64_TextParent", "*/0"},
    {"Screen66_News", "0:animator"},
    {"Screen69_character", "0"},
    {"Screen71_texts", "1"},
    {"Screen80_Texts", "*/0"},
    {"Screen80_News", "0:animator"},
};

std::vector<FieldDesc> Fields() {
  std::vector<FieldDesc> fields = {
#define SS_GM(group, kind, name, needs, optional)                                             \
  MakeField<gm::Kind::kind>(                                                                  \
      #name, [](Behaviour& b) -> void* { return &static_cast<GameManager&>(b).name; }, needs, \
      optional, group),
#include "frame/game_manager_fields.inl"
#undef SS_GM
  };
  // The story's pace: zero or less would freeze it, like a pause that nothing ends.
  for (FieldDesc& f : fields)
    if (std::string_view(f.name) == "TimeScale") f.minValue = 0.05f, f.maxValue = 20;
  for (const auto& [name, paths] : kChildrenReached) {
    auto f = std::find_if(fields.begin(), fields.end(),
                          [n = name](const FieldDesc& d) { return std::string_view(d.name) == n; });
    if (f == fields.end()) {
      std::fprintf(stderr, "internal error: child rule for unknown field '%s'\n", name);
      std::abort();
    }
    f->children = paths;
  }
  return fields;
}

// The number of home positions (and scene colours kept the same way) in the manifest.
constexpr size_t kHomes = 0
#define SS_GM(group, kind, name, needs, optional) \
  +(gm::Kind::kind == FieldKind::CodeVec3 || gm::Kind::kind == FieldKind::CodeColor ? 1 : 0)
#include "frame/game_manager_fields.inl"
#undef SS_GM
    ;

// The try flags start true; other members are left as they are.
void SetTrue(bool& b) { b = true; }
// OnCreate is not a template, so its if constexpr still compiles the call for members of other
// types. This overload accepts them and does nothing; for a bool the plain function above is
// preferred.
template <class T>
void SetTrue(T&) {}

}  // namespace

const TypeInfo& GameManager::StaticType() {
  using T = GameManager;
  static const TypeInfo info{"GameManager",
                             [] { return static_cast<Behaviour*>(new GameManager); },
                             Fields(),
                             {SS_OP(T, StartButtonClick),
                              SS_OP(T, OnExitButton),
                              SS_OP_BOOL(T, PlayPause),
                              SS_OP(T, NextButtonFlasher),
                              SS_OP(T, StopNextButtonFlash),
                              SS_OP(T, Screen4_Open),
                              SS_OP(T, Screen10_Open),
                              SS_OP_BOOL(T, Screen14_Open),
                              SS_OP(T, Screen19_Open),
                              SS_OP(T, Screen24_open),
                              SS_OP_INT(T, SelectScreen15_Options),
                              SS_OP(T, Unselect15_Options),
                              SS_OP_INT(T, Screen19_OptionSelect),
                              SS_OP(T, Unselect19_Options),
                              SS_OP(T, Screen30_Open),
                              SS_OP_BOOL(T, Screen33_Open),
                              SS_OP_INT(T, Screen33_OptionSelect),
                              SS_OP(T, Unselect33_Options),
                              SS_OP_BOOL(T, Screen51_Open),
                              SS_OP_INT(T, Screen51_OptionSelect),
                              SS_OP(T, Unselect51_Options),
                              SS_OP(T, Screen35_Open),
                              SS_OP(T, Screen39_Open),
                              SS_OP(T, Screen41_Open),
                              SS_OP(T, Screen43_Open),
                              SS_OP(T, Screen44_Open),
                              SS_OP(T, OnSubmit44),
                              SS_OP(T, Screen48_Open),
                              SS_OP(T, Screen50_Open),
                              SS_OP(T, Screen53_Open),
                              SS_OP(T, Screen55_Open),
                              SS_OP(T, Screen56_Open),
                              SS_OP(T, Screen57_Open),
                              SS_OP(T, Screen60_Open),
                              SS_OP(T, Screen62_Open),
                              SS_OP(T, Screen63_Open),
                              SS_OP(T, Screen64_Open),
                              SS_OP(T, Screen65_Open),
                              SS_OP(T, Screen66_Open),
                              SS_OP(T, Screen67_Open),
                              SS_OP(T, Screen68_Open),
                              SS_OP(T, OnSubmit68),
                              SS_OP(T, Screen70_Open),
                              SS_OP(T, Screen71_Open),
                              SS_OP(T, Screen72_Open),
                              SS_OP_INT(T, Screen72_SelectOption),
                              SS_OP_BOOL(T, Screen74_Open),
                              SS_OP_INT(T, Screen74_OptionSelect),
                              SS_OP(T, Unselect74_Options),
                              SS_OP(T, Screen76_Open),
                              SS_OP_BOOL(T, Screen78_Open),
                              SS_OP_INT(T, Screen78_OptionSelect),
                              SS_OP(T, Unselect78_Options),
                              SS_OP(T, Screen80_Open),
                              SS_OP(T, EndScreenOpen),
                              SS_OP(T, BackToBeggining),
                              SS_OP(T, OpenTamblinLink),
                              SS_OP(T, OpenBrevantLink),
                              SS_OP(T, OpenSurveyLink),
                              SS_OP(T, OpenHelp),
                              SS_OP(T, CloseHelp),
                              SS_OP(T, OpenSettings),
                              SS_OP(T, CloseSettings),
                              SS_OP_BOOL(T, SetReducedMotion),
                              SS_OP_BOOL(T, SetSoundCaptions),
                              SS_OP_INT(T, ChooseStorySpeed)}};
  return info;
}

// ---- start-up

float GameManager::StoryTimeScale() const { return TimeScale * GetEngine().Prefs().storySpeed; }

void GameManager::OnCreate() {
  lastTimeScale = StoryTimeScale();
  GetEngine().SetTimeScale(lastTimeScale);
  // Made at load, so that no screen's set-up allocates.
  captured_.reserve(kHomes);
  outcomes_.reserve(kOutcomes);
  for (Element* e : Screen15_OptionText) captions15_.push_back(e->caption.get());
  for (Element* e : Screen19_OptionText) captions19_.push_back(e->caption.get());
#define SS_GM(group, kind, name, needs, optional) \
  if constexpr (gm::Kind::kind == FieldKind::CodeBool) SetTrue(name);
#include "frame/game_manager_fields.inl"
#undef SS_GM
}

// The scene's time scale or the chosen story speed changed: the story follows, unless it is
// paused, when resuming picks the new pace up.
void GameManager::Update() {
  UpdateSoundCaption();
  const float wanted = StoryTimeScale();
  if (wanted == lastTimeScale) return;
  lastTimeScale = wanted;
  if (!StoryHeld()) GetEngine().SetTimeScale(wanted);
}

void GameManager::OnFirstActivate() {
  _FinishBtn = FinishBtn->button.get();
  _NextButton = NextButton->button.get();
  _BackButton = BackButton->button.get();
  _SubmitBtn = SubmitBtn->button.get();
  // Over every screen, in this order: the end screen (it binds with the finale's scene file,
  // before the bar's), the bar, the sound captions, then the pause overlay and the corner's
  // switches; Help now stays reachable over a pause, and its card and the settings over all.
  for (Element* e : {EndScreenParent, BackButton, NextButton, SubmitBtn, SoundCaptionBox,
                     PauseOverlay, CornerStrip, PlayButton, PauseButton, SoundOff, SoundOn,
                     HelpButton, SettingsPanel, HelpCard})
    if (e) e->SetAsLastSibling();
  SetPositonsOnStart();
  PrepareHelpAndSettings();
  eventSystem = &GetEngine();
  StartCoroutine("StartGame", StartGame());
}

// Records where the scene placed these elements. It runs before StartGame is started, so that no
// screen's movement is taken for a home position.
void GameManager::SetPositonsOnStart() {
  const std::pair<Vec3*, Element*> homes[] = {
      {&PosScreen17_P1, Screen17_P1}, {&PosScreen19_P1, Screen19_P1},
      {&PosScreen20_P1, Screen20_P1}, {&PosScreen20_P2, Screen20_P2},
      {&PosScreen4_P1, Screen4_P1},   {&PosScreen4_P1_1, Screen4_P1_1},
      {&PosScreen4_P2, Screen4_P2},   {&PosScreen5_P1, Screen5_P1},
      {&PosScreen6_P1, Screen6_P1},   {&PosScreen10_P1, Screen10_P1},
      {&PosScreen11_P1, Screen11_P1}, {&PosScreen12_P1, Screen12_P1},
      {&PosScreen12_P2, Screen12_P2}, {&PosScreen12_P3, Screen12_P3},
      {&PosScreen13_P1, Screen13_P1}, {&PosScreen13_P2, Screen13_P2},
      {&PosScreen13_P3, Screen13_P3}, {&PosScreen13_P4, Screen13_P4},
      {&PosScreen46_P1, Screen46_P1}, {&PosScreen46_P2, Screen46_P2},
      {&PosScreen46_P3, Screen46_P3}};
  // Screens whose scene files are not part of this scene have no elements to measure.
  for (auto [pos, el] : homes)
    if (el) Home(*pos, el);
  // A plain copy, not kept through SceneColour: a second call would take whatever colour the
  // caption had by then.
  if (Screen54_P1 && Screen54_P1->caption) temp_54p1 = Screen54_P1->caption->color;
  if (Screen68_P1) Home(PosScreen68_P1, Screen68_P1);
}

// True once for each field, which is known by its address and not its value, so a home at zero
// still counts as recorded. The field must therefore stay at one address, as a member does.
bool GameManager::FirstTime(const void* field) {
  if (std::find(captured_.begin(), captured_.end(), field) != captured_.end()) return false;
  captured_.push_back(field);
  return true;
}

// The first call copies the element's position and later calls return that copy. Recorded at x 100
// and since moved to 300, the element still has its home at 100. The first call must come before
// anything moves it.
const Vec3& GameManager::Home(Vec3& pos, Element* e) {
  if (FirstTime(&pos)) pos = e->position;
  return pos;
}

// Keeps a caption's colour in the same way, so the first call must come before any tint or fade.
// The element must have a caption.
const Color& GameManager::SceneColour(Color& colour, Element* caption) {
  if (FirstTime(&colour)) colour = caption->caption->color;
  return colour;
}

// ---- character chains

void GameManager::StartChain(RoutineHandle& handle, const char* name,
                             const std::vector<Animator*>* chain) {
  // An earlier run is stopped first, or two routines would be switching the same pictures.
  StopCoroutine(handle);
  handle = StartRoutine(name, _CharacterChain(chain));
}

// Character pictures that take over from one another: a second apiece for the first three, the
// fourth for 8 s, then the last stays shown and playing.
Routine GameManager::_CharacterChain(const std::vector<Animator*>* chain) {
  // The list is read again after every wait, so it must outlive the routine and keep at least five
  // entries.
  const auto& entries = *chain;
  // Only the animation is started here; the first picture has to be shown already.
  entries[0]->SetEnabled(true);
  co_await Wait(1);

  // The first picture had its second above, so these holds belong to entries 1 to 3. Counted from
  // the start, entries 1, 2, 3 and 4 appear at 1, 2, 3 and 11 s.
  const double holds[] = {1, 1, 8};
  for (size_t i = 1; i < 5; ++i) {
    entries[i - 1]->Owner().SetActive(false);
    entries[i]->Owner().SetActive(true);
    entries[i]->SetEnabled(true);
    if (i < 4) co_await Wait(holds[i - 1]);
  }
}

// ---- navigation bar

void GameManager::Set(Button* b, const char* label, Handler h) {
  // Wraps a member function, such as BackTo78, as the button's listener. The wrapper holds this
  // object's address, so the button must not call it after the manager is gone.
  b->SetListener(label, [this, h] { (this->*h)(); });
}

// The routine is started by name, and StopNextButtonFlash stops it by the same name; the two
// strings must stay equal.
void GameManager::NextButtonFlasher() {
  StartCoroutine("_NextButtonFlasher", _NextButtonFlasher());
}
void GameManager::StopNextButtonFlash() { StopCoroutine("_NextButtonFlasher"); }

Routine GameManager::_NextButtonFlasher() {
  GetEngine().Log("_NextButtonFlasher111");
  Element* image = NextButton;
  for (int i = 0; i < 3;) {
    GetEngine().Log("_NextButtonFlasher");
    ++i;
    // With reduced motion Next keeps still (no flash); the flasher keeps its time all the same.
    if (!GetEngine().ReducedMotion()) Tint(image, Opaque, 0.25f);
    co_await Wait(0.3);
    if (!GetEngine().ReducedMotion()) Tint(image, White, 0.25f);
    co_await Wait(0.3);
  }
}

// ---- helpers

void GameManager::HideChildren(Element* e) {
  // Hides the direct children and leaves the element itself as it was.
  for (size_t i = 0; i < e->ChildCount(); ++i) e->Child(i)->SetActive(false);
}

void GameManager::PopIn(Element* e, float d) {
  // Shrunk before it is shown, so that it never appears at full size before growing.
  SetScale(e, 0);
  Show(e);
  Grow(e, d);
}

// ---- pause, resume and exit

void GameManager::PlayPause(bool DoPause) {
  // The engine pointer is set in OnFirstActivate, so a button must not be selected and this called
  // before then.
  if (selectedButton) eventSystem->SetSelected(selectedButton);
  StartRoutine("_PlayPause", _PlayPause(DoPause));
}

Routine GameManager::_PlayPause(bool DoPause) {
  co_await NextFrame();
  if (DoPause) {
    Show(PauseOverlay);
    GetEngine().SetTimeScale(0);
  } else {
    Hide(PauseOverlay);
    // Resume restores the scene's time scale at the chosen story speed (not a flat 1), so a
    // story tuned to run faster or slower keeps its pace after a pause. Under an open card the
    // story stays held until the card closes.
    if (CardOpen())
      (HelpCard->ActiveSelf() ? helpHeld_ : settingsHeld_) = true;
    else
      GetEngine().SetTimeScale(StoryTimeScale());
  }
}

void GameManager::OnExitButton() { GetEngine().RequestQuit(); }

}  // namespace ss
