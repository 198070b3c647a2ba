// Components an element may carry: image, caption, button, toggle, slider, animator, sound.
// Components are plain data plus the few operations that must be observed (trace) or that
// follow a rule (button listeners, slider events); the engine drives them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "inline_function.hpp"
#include "math.hpp"

namespace ss {

class Element;
class Behaviour;
struct Clip;

// Something a scene control runs: a public operation of a behaviour (with an optional fixed
// argument), or showing or hiding an element.
struct OpArg {
  enum class Kind : uint8_t { None, Int, Bool, Float } kind = Kind::None;
  int i = 0;
  bool b = false;
  float f = 0;
};
struct OpDesc;
struct SceneBinding {
  enum class Kind : uint8_t { Call, Show, Hide } kind = Kind::Call;
  Behaviour* target = nullptr;
  const OpDesc* op = nullptr;
  OpArg arg;  // fixed argument; for toggles and sliders without one, the new value
  bool passValue = false;
  Element* element = nullptr;  // show or hide
  std::string text;            // "Type.Method" or "show X", for the trace and dumps
};

enum class FillMethod : uint8_t { None, Radial360, Horizontal, Vertical };

struct Image {
  Element* owner = nullptr;  // the element that carries it
  int sprite = -1;           // index into the scene's sprite table; -1 draws a plain rectangle
  Color color;
  FillMethod fill = FillMethod::None;
  float fillAmount = 1;
  Vec2 nativeSize;
  bool tapTarget = false;  // blocks taps to whatever lies beneath
};

enum class Align : uint8_t { Left, Center, Right };

struct Caption {
  Element* owner = nullptr;
  std::string text;
  // The text is drawn in ink x color: ink is the caption's own colour, set in the scene, and
  // color the tint that code fades and flashes, as an image's colour tints its picture.
  Color ink{1, 1, 1, 1};
  Color color{1, 1, 1, 1};
  float fontSize = 48;
  Align align = Align::Center;
  bool bold = false;
  bool tapTarget = false;
  // For the eye only (a picture's label that repeats the sentence beside it): not read out.
  bool decorative = false;
  // Said to the screen reader since it last came into view (see announcements.hpp).
  bool announced = false;
};

// Sets a caption's text and traces the change when it is one.
void SetText(Caption& c, std::string_view text);

// A listener added by code. Its label says where it leads ("Next-to-10") in the trace and in
// dumps, and must outlive the listener (labels are string literals). What it runs is kept in
// place (see InlineFunction), so adding, replacing and running listeners never allocates.
template <class... Value>
struct CodeListenerOf {
  std::string_view label;
  InlineFunction<void(Value...)> run;
};
using CodeListener = CodeListenerOf<>;

// What buttons, toggles and sliders share: their element and the interactable flag, whose
// changes are traced. A control that is not interactable looks it: its pictures and captions
// are drawn tinted by `disabledTint` (the scene's, or the scene-wide default).
class Control {
 public:
  explicit Control(Element& el) : element_(el) {}
  Element& Owner() const { return element_; }
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on);
  void SetInteractableQuiet(bool on) { interactable_ = on; }  // while loading
  Color disabledTint{1, 1, 1, 1};
  bool ownDisabledTint = false;  // set on the control itself, not from the scene's default

 protected:
  Element& element_;

 private:
  bool interactable_ = true;
};

// Room for this many code listeners on a control is made when it is created, at load; more
// are allowed, and the first time a control holds more its list grows.
inline constexpr size_t kListenersReserved = 4;

class Button : public Control {
 public:
  using Action = InlineFunction<void()>;
  explicit Button(Element& el) : Control(el) { code_.reserve(kListenersReserved); }
  // Adds a listener after the existing ones.
  void AddListener(std::string_view label, Action run);
  // Removes every listener that code added; those bound in the scene stay.
  void RemoveAllListeners();
  // Both of the above in one step: the code listeners become just this one.
  void SetListener(std::string_view label, Action run);
  const std::vector<CodeListener>& CodeListeners() const { return code_; }
  std::vector<SceneBinding>& SceneListeners() { return scene_; }
  // Runs every listener present when the click arrived, scene ones first, in the order added,
  // whatever the listeners do to the lists meanwhile.
  void Click();

 private:
  std::vector<SceneBinding> scene_;
  std::vector<CodeListener> code_;
};

class Toggle : public Control {
 public:
  using Action = InlineFunction<void(bool)>;
  explicit Toggle(Element& el) : Control(el) { code_.reserve(kListenersReserved); }
  bool IsOn() const { return on_; }
  void SetIsOn(bool on);  // notifies on a change
  void SetIsOnWithoutNotify(bool on);
  void AddListener(std::string_view label, Action run);
  void RemoveAllListeners() { code_.clear(); }
  std::vector<SceneBinding>& SceneListeners() { return scene_; }
  Element* graphic = nullptr;  // shown while on

 private:
  void Apply();
  void Notify();
  bool on_ = false;
  std::vector<SceneBinding> scene_;
  std::vector<CodeListenerOf<bool>> code_;
};

class Slider : public Control {
 public:
  using Action = InlineFunction<void(float)>;
  explicit Slider(Element& el) : Control(el) { code_.reserve(kListenersReserved); }
  float Value() const { return value_; }
  // Clamps (and rounds, for whole numbers); fires value-changed when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float Normalized() const { return max > min ? (value_ - min) / (max - min) : 0; }
  void SetNormalized(float t) { SetValue(min + Clamp01(t) * (max - min)); }
  void AddListener(std::string_view label, Action run);
  void RemoveAllListeners() { code_.clear(); }
  std::vector<SceneBinding>& SceneListeners() { return scene_; }
  void ApplyVisuals();

  float min = 0, max = 1;
  bool wholeNumbers = false;
  Element* fillElement = nullptr;  // its image's fill amount follows the value
  Element* handle = nullptr;       // slides along the slider's width

 private:
  float Constrain(float v) const;
  float value_ = 0;
  std::vector<SceneBinding> scene_;
  std::vector<CodeListenerOf<float>> code_;
};

class Animator {
 public:
  explicit Animator(Element& el) : element_(el) {}
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  void SetEnabledQuiet(bool on) { enabled_ = on; }
  void Rewind();           // back to the first state: time 0, written at once
  void Advance(float dt);  // moves the clip on and writes its tracks
  float Time() const { return time_; }
  Element& Owner() const { return element_; }
  const Clip* clip = nullptr;
  std::vector<Element*> targets;  // one per clip track, bound at load

 private:
  void Sample();
  Element& element_;
  bool enabled_ = true;
  float time_ = 0;
};

class SoundSource {
 public:
  explicit SoundSource(Element& el) : element_(el) {}
  void Play();  // from the start, restarting
  void Stop();
  void Pause();
  void UnPause();  // does nothing unless paused
  void SetMute(bool on);
  bool Playing() const { return playing_; }
  // Heard now: playing, not paused and, unless it loops, not yet past its clip's length. What a
  // sound caption follows.
  bool Sounding() const;
  // Unscaled seconds of the last Play, moved on by the time spent paused since.
  double PlayedAt() const { return playedAt_; }
  bool Paused() const { return paused_; }
  bool Muted() const { return muted_; }
  Element& Owner() const { return element_; }
  int id = -1;    // the audio backend's source id
  int clip = -1;  // index into the scene's sound table
  bool loop = false;
  float volume = 1;
  bool playOnLoad = false;

 private:
  Element& element_;
  bool playing_ = false;
  bool paused_ = false;
  bool muted_ = false;
  double playedAt_ = 0;  // unscaled seconds, moved on by the time spent paused
  double pausedAt_ = 0;
};

}  // namespace ss
