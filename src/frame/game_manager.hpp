// GameManager: the story's controller. It holds every element the screens animate (declared
// once, in game_manager_fields.inl), runs start-up, owns the navigation bar and plays every
// screen routine. The screen routines live in src/story, src/quiz and here in src/frame, one
// file per stretch of the story.
#pragma once
#include <set>
#include <vector>

#include "platform/element.hpp"
#include "platform/engine.hpp"
#include "platform/reflect.hpp"
#include "sound/sounds_manager.hpp"

namespace ss {

namespace gm {
template <FieldKind K> struct Member;
template <> struct Member<FieldKind::Element> { using type = Element*; };
template <> struct Member<FieldKind::Point> { using type = Element*; };
template <> struct Member<FieldKind::Image> { using type = Image*; };
template <> struct Member<FieldKind::Caption> { using type = Caption*; };
template <> struct Member<FieldKind::Slider> { using type = Slider*; };
template <> struct Member<FieldKind::ElementList> { using type = std::vector<Element*>; };
template <> struct Member<FieldKind::PointList> { using type = std::vector<Element*>; };
template <> struct Member<FieldKind::ImageList> { using type = std::vector<Image*>; };
template <> struct Member<FieldKind::CaptionList> { using type = std::vector<Caption*>; };
template <> struct Member<FieldKind::AnimatorList> { using type = std::vector<Animator*>; };
template <> struct Member<FieldKind::ColorList> { using type = std::vector<Color>; };
template <> struct Member<FieldKind::Vec3List> { using type = std::vector<Vec3>; };
template <> struct Member<FieldKind::Color> { using type = Color; };
template <> struct Member<FieldKind::Float> { using type = float; };
template <> struct Member<FieldKind::CodeVec3> { using type = Vec3; };
template <> struct Member<FieldKind::CodeBool> { using type = bool; };
template <> struct Member<FieldKind::Behaviour> { using type = SoundsManager*; };
// The manifest's kind names; "Sounds" is the one behaviour reference, the sound manager.
struct Kind {
  static constexpr FieldKind Element = FieldKind::Element, Point = FieldKind::Point,
                             Image = FieldKind::Image, Caption = FieldKind::Caption,
                             Slider = FieldKind::Slider, ElementList = FieldKind::ElementList,
                             PointList = FieldKind::PointList, ImageList = FieldKind::ImageList,
                             CaptionList = FieldKind::CaptionList,
                             AnimatorList = FieldKind::AnimatorList,
                             ColorList = FieldKind::ColorList, Vec3List = FieldKind::Vec3List,
                             Color = FieldKind::Color, Float = FieldKind::Float,
                             CodeVec3 = FieldKind::CodeVec3, CodeBool = FieldKind::CodeBool,
                             Sounds = FieldKind::Behaviour;
};
}  // namespace gm

class GameManager : public Behaviour {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& Type() const override { return StaticType(); }

  // ---- fields the scene sets (and the home positions and try flags code fills)
#define SS_GM(group, kind, name, needs, optional) gm::Member<gm::Kind::kind>::type name{};
#include "frame/game_manager_fields.inl"
#undef SS_GM

  // ---- bookkeeping filled by code
  Button* _BackButton = nullptr;
  Button* _NextButton = nullptr;
  Button* _SubmitBtn = nullptr;
  Button* _FinishBtn = nullptr;
  Engine* eventSystem = nullptr;  // the focus holder
  float lastTimeScale = 1;
  Color temp_54p1;
  RoutineHandle Current;

  // ---- the runtime's entry points
  void OnCreate() override;         // applies the time scale; every try flag true
  void OnFirstActivate() override;  // the start-up sequence
  void Update() override;           // time-scale sync

  // ---- navigation bar
  void NextButtonFlasher();
  void StopNextButtonFlash();

  // ---- public operations bound in the scene
  void StartButtonClick();
  void OnExitButton();
  void PlayPause(bool DoPause);

  // ---- open methods (called by handlers; some bound in the scene)
  void Screen4_Open();
  void Screen10_Open();
  void Screen14_Open(bool tryingAgain);

 private:
  // start-up
  void SetPositonsOnStart();

  // helpers that read like the timeline notation
  using Handler = void (GameManager::*)();
  void Set(Button* b, const char* label, Handler h);  // Next → H
  void Enable(Button* b) { b->SetInteractable(true); }
  void Disable(Button* b) { b->SetInteractable(false); }
  static void Show(Element* e) { e->SetActive(true); }
  static void Hide(Element* e) { e->SetActive(false); }
  static void HideChildren(Element* e);
  static void Place(Element* e, Vec3 p) { e->position = p; }
  static void SetScale(Element* e, float s) { e->scale = {s, s, s}; }
  static void SetScale(Element* e, Vec3 s) { e->scale = s; }
  void Move(Element* e, Vec3 to, float d) { GetEngine().Tweens().Move(*e, to, d); }
  void MoveX(Element* e, float x, float d) { GetEngine().Tweens().MoveX(*e, x, d); }
  void ScaleTo(Element* e, Vec3 s, float d) { GetEngine().Tweens().Scale(*e, s, d); }
  void Grow(Element* e, float d) { ScaleTo(e, {1, 1, 1}, d); }
  void Shrink(Element* e, float d) { ScaleTo(e, {0, 0, 0}, d); }
  void Tint(Element* e, Color c, float d) { GetEngine().Tweens().ImageColor(*e, c, d); }
  void TintCaption(Element* e, Color c, float d) { GetEngine().Tweens().CaptionColor(*e, c, d); }
  void PopIn(Element* e, float d);  // scale 0, show, grow
  // A home position is the element's layout position: taken the first time it is needed and
  // kept, so a screen left while its element was parked still finds the right home.
  const Vec3& Home(Vec3& pos, Element* e);
  std::set<const Vec3*> captured_;

  // navigation bar
  Routine _NextButtonFlasher();

  // title and screen 3 (frame/title.cpp)
  Routine StartGame();
  Routine _StartButtonClick(bool isStart);
  void StartNext();    // Start-Next
  void Screen3Next();  // Next-to-4
  Routine _PlayPause(bool DoPause);

  // screens 4 to 9 (story/screens_04_09.cpp)
  Routine _Screen4_Open();
  void BackTo3();
  void Replay4();
  void NextTo10();

  // screens 10 to 13 (story/screens_10_13.cpp)
  Routine _Screen10_Open();
  void ParkScreen10Panels();
  void RestoreScreen10Panels();
  void BackTo4();
  void Replay10();
  void NextTo14();

  friend struct GameManagerAccess;  // tests
};

}  // namespace ss
