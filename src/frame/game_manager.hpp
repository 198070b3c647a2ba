// GameManager: the story's controller. It holds every element the screens animate (declared
// once, in game_manager_fields.inl), runs start-up, owns the navigation bar and plays every
// screen routine. The screen routines live in src/story, src/quiz and here in src/frame, one
// file per stretch of the story.
#pragma once
#include <vector>

#include "platform/element.hpp"
#include "platform/engine.hpp"
#include "platform/reflect.hpp"
#include "sound/sounds_manager.hpp"

namespace ss {

namespace gm {
// clang-format off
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
template <> struct Member<FieldKind::CodeColor> { using type = Color; };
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
                             CodeColor = FieldKind::CodeColor,
                             Sounds = FieldKind::Behaviour;
};
// clang-format on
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
  // The pace the story runs at: the scene's time scale times the chosen story speed.
  float StoryTimeScale() const;
  // Paused (the pause overlay or the help card): the engine's time scale is zero.
  bool StoryHeld() const { return GetEngine().TimeScale() == 0; }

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
  void Screen19_Open();
  void Screen24_open();
  void Screen30_Open();
  void Screen33_Open(bool tryingAgain);
  void Screen51_Open(bool tryingAgain);
  void Screen35_Open();
  void Screen39_Open();
  void Screen41_Open();
  void Screen43_Open();
  void Screen44_Open();
  void Screen48_Open();
  void OnSubmit44();
  void Screen50_Open();
  void Screen53_Open();
  void Screen55_Open();
  void Screen56_Open();
  void Screen57_Open();
  void Screen60_Open();
  void Screen62_Open();
  void Screen63_Open();
  void Screen64_Open();
  void Screen65_Open();
  void Screen66_Open();
  void Screen67_Open();
  void Screen68_Open();
  void OnSubmit68();
  void Screen70_Open();
  void Screen71_Open();
  void Screen72_Open();
  void Screen72_SelectOption(int i);
  void Screen74_Open(bool tryingAgain);
  void Screen74_OptionSelect(int Answer);
  void Unselect74_Options();
  void Screen76_Open();
  void Screen78_Open(bool tryingAgain);
  void Screen78_OptionSelect(int Answer);
  void Unselect78_Options();
  void Screen80_Open();
  void EndScreenOpen();
  void BackToBeggining();
  void OpenTamblinLink();
  void OpenBrevantLink();
  void OpenSurveyLink();

  // ---- on every screen (frame/help_settings.cpp): the help card, the settings panel
  void OpenHelp();
  void CloseHelp();
  void OpenSettings();
  void CloseSettings();
  void SetReducedMotion(bool on);
  void SetSoundCaptions(bool on);
  void ChooseStorySpeed(int choice);  // 0 normal, 1 slower, 2 slowest

  // ---- quiz options, bound in the scene with each option's index
  void SelectScreen15_Options(int Answer);
  void Unselect15_Options();
  void Screen15_Answer(int Answer);
  void Screen19_OptionSelect(int Answer);
  void Unselect19_Options();
  void Screen33_OptionSelect(int Answer);
  void Unselect33_Options();
  void Screen51_OptionSelect(int Answer);
  void Unselect51_Options();

 private:
  // start-up
  void SetPositonsOnStart();

  // the help card, the settings panel and the sound captions (frame/help_settings.cpp)
  void PrepareHelpAndSettings();             // the card's numbers, each sound's caption
  std::string_view EmergencyNumber() const;  // the scene's, 999 by default
  // A card holds the story still (time and sounds), unless it was held already; `held` says
  // whether this card must let it go.
  void HoldStory(bool& held);
  void ReleaseStory(bool& held);
  bool CardOpen() const;
  void ShowChosenSpeed();
  void UpdateSoundCaption();
  bool helpHeld_ = false, settingsHeld_ = false;
  std::array<std::string, 9> soundCaptions_;  // by source, as SoundsManager::Sources
  int captionShown_ = -1;

  // helpers that read like the timeline notation
  using Handler = void (GameManager::*)();
  void Set(Button* b, const char* label, Handler h);  // Next → H
  void Enable(Button* b) { b->SetInteractable(true); }
  void Disable(Button* b) { b->SetInteractable(false); }
  static void Show(Element* e) { e->SetActive(true); }
  static void Hide(Element* e) { e->SetActive(false); }
  static void HideChildren(Element* e);
  // Setting a property at once ends any tween of it still running on that element.
  static void Place(Element* e, Vec3 p) { ss::Place(*e, p); }
  static void SetScale(Element* e, float s) { ss::SetScale(*e, {s, s, s}); }
  static void SetScale(Element* e, Vec3 s) { ss::SetScale(*e, s); }
  static void SetColor(Element* e, Color c) { SetImageColor(*e, c); }
  static void SetTextColor(Element* e, Color c) { SetCaptionColor(*e, c); }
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
  // A scene colour kept like a home: the caption's colour the first time it is needed.
  const Color& SceneColour(Color& colour, Element* caption);
  bool FirstTime(const void* field);
  std::vector<const void*> captured_;  // room for every home position is made at creation

  // navigation bar
  Routine _NextButtonFlasher();

  // A chain of character pictures (screens 46, 60 and 69), one at a time: starting it again
  // stops the one before.
  void StartChain(RoutineHandle& handle, const char* name, const std::vector<Animator*>* chain);
  Routine _CharacterChain(const std::vector<Animator*>* chain);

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

  // quiz outcomes shared by every quiz (quiz/outcome.cpp)
  struct OptionQuiz;
  OptionQuiz Quiz15();
  OptionQuiz Quiz19();
  // The captions of quizzes 15 and 19's option texts, gathered at creation.
  std::vector<Caption*> captions15_, captions19_;
  void WriteSlot(int slot, int value);
  static void BannerPopIn(Element* banner);  // scale (0, 1, 1) and shown: it widens from nothing
  void SadCharacterReady();                  // the quiz character gives way to the sad one
  void HappyCharacterReady();
  void QuizCharacterArrives();
  void QuizBannerArrives();
  void WrongBannerArrives();        // the first wrong answer: banner, sad face, sound
  void SecondWrongBannerArrives();  // the second wrong answer
  void ClearFirstWrongOffer();      // the offer's banner, panel and Try again button go
  void DisarmSubmit();
  void EndFirstWrongOffer(int quiz);
  void HoldNextUntilTheReveal();
  // Starts an outcome routine and keeps its handle, so that leaving the quiz stops it.
  RoutineHandle StartOutcome(int quiz, const char* name, Routine r);
  void StopOutcomes(int quiz);
  std::vector<std::pair<int, RoutineHandle>> outcomes_;  // room for kOutcomes made at creation
  static constexpr size_t kOutcomes = 8;

  // single-choice options (quiz/single_choice.cpp)
  void SelectOption(const OptionQuiz& q, int answer, const char* label, Button::Action judge);
  void UnselectOptions(const OptionQuiz& q);
  void PrepareOptions(const OptionQuiz& q);
  void RevealOptions(const OptionQuiz& q);
  void StartPulses(const OptionQuiz& q);
  static void NativeSize(Element* option);

  // quiz 15 and screens 14 to 17 (quiz/quiz_15.cpp)
  Routine _Screen14_Open(bool tryingAgain);
  Routine Screen15_WrongAns();
  Routine Screen15_RightAns(bool isCongrats, bool WrongSecondTime);
  void Answer15(int answer);
  void BackTo10();
  void LeaveTo19();
  void SeeAnswer15();
  void TryAgain15();

  // quiz 19 and screens 20 to 23 (quiz/quiz_19.cpp)
  Routine _Screen19_Open();
  Routine _Screen19_WrongAns();
  Routine _Screen19_RightAns(bool isCongrats, bool WrongSecondTime);
  void Answer19(int answer);
  void BackTo14();
  void LeaveTo24();
  void SeeAnswer19();
  void TryAgain19();

  // screens 24 to 29 (story/screens_24_29.cpp)
  Routine _Screen24_open();
  void CleanUpScreen24();
  void BackToQuiz19();    // Back-to-19
  void ReplayScreen24();  // Replay-24
  void NextTo30();

  // screens 30 to 32 and the clock sweep (story/screens_30_32.cpp)
  Routine _Screen30_Open();
  void ResetClock30();
  void BackTo24();
  void NextTo33();

 public:
  // The clock sweep: a 2 s fill and a 2 s clear of one clock, again and again; each member is
  // started and stopped by its own name.
  Routine Screen30_ClockAnim();
  Routine Screen58_ClockAnim();
  Routine Screen62_ClockAnim();
  Routine Screen69_ClockAnim();
  Routine Screen75_ClockAnim();

 private:
  struct Clock;
  Routine ClockSweep(const Clock& c);

  // The quiz families (quiz/quiz_rows.hpp): what every member shares, and each family's row.
  struct QuizRow;
  struct ChoiceQuiz;
  struct RevealingQuiz;
  struct SliderQuiz;
  struct MultiQuiz;
  struct PickQuiz;
  Routine _RevealingRightAns(const QuizRow* q, bool isCongrats, bool WrongSecondTime);
  // the standard first-wrong offer and its two handlers (quiz/outcome.cpp)
  Routine _StandardWrongAns(const QuizRow* q);
  void SeeAnswerOf(const QuizRow& q);
  void TryAgainOf(const QuizRow& q);
  void StartRightAns(const QuizRow& q, bool isCongrats, bool WrongSecondTime);
  void QuizAreaSetUp();

  // quizzes 33 and 51, one template (quiz/quiz_33_51.cpp)
  static const ChoiceQuiz kQuiz33, kQuiz51;
  OptionQuiz Options(const ChoiceQuiz& q);
  size_t PictureCount(const ChoiceQuiz& q) const;
  Element* Picture(const ChoiceQuiz& q, size_t i) const;
  void OpenChoiceQuiz(const QuizRow& q);
  Routine _ChoiceQuizOpen(const ChoiceQuiz* q);
  void AnswerChoiceQuiz(const ChoiceQuiz& q, int answer);
  void HideChoiceQuestion(const QuizRow& q);
  Routine _ChoiceQuizRightAns(const QuizRow* q, bool isCongrats, bool WrongSecondTime);
  void BackTo30();
  void LeaveTo35();
  void BackFrom51();
  void LeaveTo53();

  // slider quizzes 39 and 48 with screens 40 and 49 (quiz/slider_quizzes.cpp)
  static const SliderQuiz kQuiz39, kQuiz48;
  void OpenSliderQuiz(const QuizRow& q);
  Routine _SliderQuizOpen(const SliderQuiz* q);
  void AnswerSliderQuiz(const SliderQuiz& q);
  void HideSliderQuestion(const QuizRow& q);
  void PrepareScreen40();
  Routine _Screen40_Reveal();
  void PrepareScreen49();
  Routine _Screen49_Reveal();
  void BackTo35();
  void BackTo47();
  void NextTo50();

  // screens 41 to 43 and the emergency call (story/screens_41_43.cpp)
  Routine _Screen41_Open();
  Routine _Screen43_Open();
  Routine fillPhoneNumber();
  void HideScreen43();
  void BackTo39();
  void Replay41();
  void Back43();

  // tick-box quiz 44 with screen 45 (quiz/multi_select.cpp)
  static const MultiQuiz kQuiz44, kQuiz68;
  void OpenMultiQuiz(const QuizRow& q);
  Routine _MultiQuizOpen(const MultiQuiz* q);
  void AnswerMultiQuiz(const MultiQuiz& q);
  bool JudgeTicks(const MultiQuiz& q);
  void JudgeMultiQuiz(const MultiQuiz& q);
  void HideMultiQuestion(const QuizRow& q);
  void PrepareScreen45();
  Routine _Screen45_Reveal();
  void BackTo41();
  void LeaveTo46();

  // screens 46 and 47 (story/screens_46_47.cpp)
  Routine _Screen46_Open();
  Routine _Screen47_open();
  void HideScreen46();
  void HideScreen47();
  void BackTo44();
  void NextTo47();
  void BackTo46();
  void NextTo48();
  RoutineHandle chain46_;  // the character chain: one at a time, stopped when the screen goes

  // screens 50 and 53 to 56 (story/screens_50_56.cpp)
  Routine _Screen50_Open();
  Routine _Screen53_Open();
  Routine _Screen55_Open();
  Routine _Screen56_Open();
  void BackTo48From50();
  void NextTo53();
  void BackTo50();
  void Replay53();
  void BackTo53();
  void NextTo56();
  void Back56();

  // screens 57 to 62 (story/screens_57_62.cpp)
  Routine _Screen57_Open();
  Routine _Screen60_Open();
  Routine _Screen62_Open();
  void ResetClock58();
  void LeaveScreen57();
  void BackTo56();
  void Replay57();
  void NextTo60();
  void BackTo57();
  void NextTo62();
  void ResetClock62();
  void BackTo60();
  void NextTo63();
  RoutineHandle chain60_;

  // screens 63 to 67 (story/screens_63_67.cpp)
  struct StoryScreen;
  static const StoryScreen kScreens63To67[5];
  void OpenStoryScreen(const StoryScreen& s);
  void BeginStoryScreen(const StoryScreen& s);
  void EndStoryScreen(const StoryScreen& s);
  void LeaveStoryScreen(const StoryScreen& s);
  Routine _Screen63_Open();
  Routine _Screen64_Open();
  Routine _Screen65_Open();
  Routine _Screen66_Open();
  Routine _Screen67_Open();

  // tick-box quiz 68 with screen 69 (quiz/multi_select.cpp)
  void PrepareScreen69();
  Routine _Screen69_Reveal();
  void ResetClock69();
  void BackTo67();
  void NextTo70();
  RoutineHandle chain69_;

  // screens 70 and 71 (story/screens_70_71.cpp)
  Routine _Screen70_Open();
  Routine _Screen71_Open();
  void BackTo68();
  void NextTo71();
  void BackTo70();
  void NextTo72();

  // the pick quiz 72 with screen 73, quizzes 74 and 78 with screens 75 and 79, the slider quiz
  // 76 with screen 77 (quiz/quizzes_72_78.cpp)
  static const PickQuiz kQuiz72;
  static const ChoiceQuiz kQuiz74, kQuiz78;
  static const SliderQuiz kQuiz76;
  void OpenPickQuiz(const QuizRow& q);
  Routine _Screen72_Open();
  void HidePickQuestion(const QuizRow& q);
  void PrepareScreen73();
  Routine _Screen73_Reveal();
  void BackTo71();
  void NextTo74();
  void HideQuizCharacter(const QuizRow& q);
  void PrepareScreen75();
  Routine _Screen75_Reveal();
  void BackTo72();
  void LeaveTo76();
  void PrepareScreen77();
  Routine _Screen77_Reveal();
  void BackTo74();
  void NextTo78();
  void PrepareScreen79();
  Routine _Screen79_Reveal();
  void BackTo76();
  void LeaveTo80();

  // the finale (frame/finale.cpp)
  Routine _Screen80_Open();
  Routine _EndScreenOpen();
  void BackTo78();
  void FinishToEnd();
  void BackTo80();
  void OpenLink(const char* setting);
  RoutineHandle endScreen_;

  // screens 35 to 38 (story/screens_35_38.cpp)
  Routine _Screen35_Open();
  void BackTo33();
  void NextTo39();

  friend struct GameManagerAccess;  // tests
};

// The fields of one single-choice quiz, gathered for the code its family shares.
struct GameManager::OptionQuiz {
  int number;  // the screen of its question
  std::vector<Element*>* options;
  const std::vector<Caption*>* captions;
  Element* optionParent;
  Element* captionParent;
  Element* question;
};

}  // namespace ss
