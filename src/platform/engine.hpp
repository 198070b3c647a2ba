// The engine: one scene's elements and every service the story's code reaches through them.
//
// [SECTION] Scene content   elements by name, sprites, sounds, clips, curves, settings
// [SECTION] Time            frame number, scaled and unscaled time, global time scale
// [SECTION] Input           pointer and key events, delivered at the start of the next frame
// [SECTION] Application     screen size, full screen, camera size, URL opener, quit, reload, log
//
// One frame (Step), in order: advance the clock; first-activation callbacks; deliver input
// (handlers run to their end); per-frame updates; resume due routines; advance tweens;
// advance clips. Drawing is on demand (BuildDrawList) and changes nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "audio.hpp"
#include "clip.hpp"
#include "drawlist.hpp"
#include "element.hpp"
#include "preferences.hpp"
#include "reflect.hpp"
#include "routine.hpp"
#include "trace.hpp"
#include "tween.hpp"

namespace ss {

struct PlacedControl;  // accessible.hpp

// The host of an https address, or empty when the address is not https.
std::string_view HttpsHost(std::string_view url);

// Keys the story listens to. Shift+Tab and Alt+Left are keys of their own: nothing else is
// pressed with a modifier.
enum class Key : uint8_t {
  Return,
  Space,
  Escape,
  M,
  F11,
  Tab,
  ShiftTab,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  PageUp,
  PageDown,
  Backspace,
  AltLeft,
  Other
};
// Script and scene names: Return, space, Escape, m, F11, Tab, shift+Tab, Left, Right, Up, Down,
// Home, End, Page_Up, Page_Down, BackSpace, alt+Left.
Key KeyFromName(std::string_view name, bool& known);
// Whether a scene may bind the key to its buttons; the engine keeps Return, Space and the keys
// that move the focus or step a slider for itself.
bool KeyBindable(Key k);

// Whether a button, tick box or slider takes input now by its own flag (not whether it is shown
// or on top); false for anything else.
bool ControlInteractable(const Element& e);

struct Sprite {
  std::string path;  // absolute, checked at load to lie inside the scene's folder
  Vec2 nativeSize;
  // The scene files whose elements show it, each once, in load order: front ends group pictures
  // by the file that shows them (one file, one screen group).
  std::vector<std::string> files;
};
struct SoundClip {
  std::string path;
  int backendClip = -1;
  double seconds = 0;  // how long it plays once, from the file's header (0 when unknown)
};

class Engine : private RoutineObserver {
 public:
  static constexpr float kDesignWidth = 1920, kDesignHeight = 1080;
  static constexpr double kDoubleTapWindow = 0.3;  // unscaled seconds

  Engine();
  ~Engine() override;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // ---- [SECTION] Scene content
  Element& Root() { return *root_; }
  const Element& Root() const { return *root_; }
  Element& CreateElement(std::string name, Element* parent);
  Element* Find(std::string_view name) const;
  const std::vector<std::unique_ptr<Element>>& Elements() const { return elements_; }
  std::vector<std::string> sceneFiles;  // the scene file and the files it includes, resolved
  std::vector<Sprite> sprites;
  std::vector<SoundClip> soundClips;
  std::map<std::string, Clip, std::less<>> clips;
  std::map<std::string, Curve, std::less<>> curves;
  std::map<std::string, std::string, std::less<>> settings;
  // A scene setting, or `fallback` when the scene has none.
  std::string_view SettingOr(std::string_view key, std::string_view fallback) const {
    const auto it = settings.find(key);
    return it != settings.end() ? std::string_view(it->second) : fallback;
  }
  std::vector<Element*> defaultButtons;  // Return/Space press the first visible, enabled one
  // Other keys press the first visible, enabled button of their list (Escape: pause or play).
  std::map<Key, std::vector<Element*>> keyButtons;
  // Runs "at creation" and "each time it is shown" for the behaviours active after loading,
  // in tree order, and creates the sound sources. First it makes room, for this scene, in
  // everything a frame fills (see ReserveFrameBuffers), so that no frame allocates.
  void Activate();
  void Clear();  // drops the scene, its routines and tweens
  // Counts Clear calls: the sprite table (and the rest of the scene's content) changes only
  // after one, so a front end need compare it only when this has moved.
  uint64_t Clears() const { return clears_; }
  void AttachBehaviour(Behaviour& b, Element& e) { b.element_ = &e; }

  // ---- [SECTION] Time
  void Step(double unscaledDt);
  uint64_t Frame() const { return frame_; }
  double UnscaledTime() const { return unscaledTime_; }
  double ScaledTime() const { return scaledTime_; }
  float DeltaTime() const { return dt_; }
  float UnscaledDeltaTime() const { return unscaledDt_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float s);

  // A person's preferences for this run; they outlive Clear, so a restart keeps them.
  const Preferences& Prefs() const { return prefs_; }
  bool ReducedMotion() const { return prefs_.reducedMotion; }
  void SetReducedMotion(bool on);
  void SetStorySpeed(float speed);  // ignored unless IsStorySpeed
  void SetSoundCaptions(bool on);
  void SetPreferences(const Preferences& p);

  Scheduler& Routines() { return scheduler_; }
  TweenSystem& Tweens() { return tweens_; }
  void Seed(uint32_t seed) {
    tweens_.Seed(seed);
    rng_.seed(seed);
  }
  std::mt19937& Random() { return rng_; }

  // ---- [SECTION] Input (window pixels, origin top left)
  void PointerDown(float x, float y);
  void PointerMove(float x, float y);
  void PointerUp(float x, float y);
  void KeyPress(Key k);
  // A finger drags the slider's handle from where it is to `value`, delivered by the next frame.
  void DragSliderTo(const Element& slider, float value);
  Vec2 WindowToDesign(float x, float y) const;
  Vec2 DesignToWindow(Vec2 p) const;
  // The topmost element under a design point that takes taps, or nullptr.
  Element* HitTest(Vec2 design) const;
  // The element's on-screen rectangle centre in window pixels.
  Vec2 WindowCentreOf(const Element& e) const;
  // The selected control is the one that has the focus: Return and Space press it, Tab moves it,
  // a tap moves it to what was tapped. Its ring shows once the keyboard has been used, until the
  // next tap.
  Element* Selected() const { return selected_; }
  void SetSelected(Element* e);
  bool FocusRingShown() const { return focusVisible_ && selected_ && RingTargetUsable(); }

  // ---- [SECTION] Application
  int screenWidth = 1920, screenHeight = 1080;
  bool fullscreen = false;
  float cameraOrthoSize = 5.4f;  // half the visible height, in units of 100 design pixels
  // Tells every created behaviour at once (OnScreenResized) when the size changes.
  void SetScreenSize(int w, int h);
  void OpenUrl(std::string_view url);
  bool LinkAllowed(std::string_view url) const;
  void RequestQuit();
  void RequestReload();
  bool QuitRequested() const { return quit_; }
  bool ReloadRequested() const { return reload_; }
  void ClearRequests() { quit_ = reload_ = false; }
  std::function<void(std::string_view)> urlOpener;
  // What a screen reader should say, in the order it appears (captions and banners as they are
  // shown, the score sentence, the control that takes the focus). A front end with a screen
  // reader sets it; nothing is announced otherwise.
  // Captions coming into view are announced by the engine itself, once a frame, in draw order
  // (announcements.hpp); code announces what the scene cannot show, naming where it comes from
  // (`from`, an element's name, for the trace). Line breaks are read as spaces.
  std::function<void(std::string_view)> announcer;
  void Announce(std::string_view text, std::string_view from = {});
  bool Announcing() const { return announcer || trace_.Enabled(); }
  // A debug log line, to the trace and the log sink, made of its parts (text and whole
  // numbers). The parts are joined only when one of the two listens, so that a line nobody
  // reads costs nothing in a frame.
  template <class... Parts>
  void Log(const Parts&... parts) {
    if (!trace_.Enabled() && !logSink) return;
    logLine_.clear();
    (AppendLogPart(parts), ...);
    EmitLog(logLine_);
  }
  std::function<void(std::string_view)> logSink;  // also sent to the trace

  Trace& GetTrace() { return trace_; }
  AudioBackend& Audio() { return *audio_; }
  void SetAudio(AudioBackend* a) { audio_ = a ? a : &nullAudio_; }

  // The scene in draw order, then the focus ring when it shows.
  void BuildDrawList(DrawList& out) const;

  // Called by elements and behaviours.
  void OnBecameActive(Element& e);
  void OnBecameInactive(Element& e);
  void RunBinding(const SceneBinding& b, const OpArg* value);

 private:
  void OnRoutine(std::string_view op, std::string_view name) override;
  void ReserveFrameBuffers();
  void AppendLogPart(std::string_view text) { logLine_ += text; }
  void AppendLogPart(long long number);
  template <class T>
  requires std::is_integral_v<T>
  void AppendLogPart(T number) { AppendLogPart(static_cast<long long>(number)); }
  void EmitLog(std::string_view line);
  std::string logLine_;
  std::string announceLine_;  // reused, so that an announcement costs no allocation
  struct InputEvent {
    enum class Kind : uint8_t { Down, Move, Up, Key } kind;
    float x, y;
    Key key;
  };
  void Deliver(const InputEvent& ev);
  // A tap moves the selection to what it pressed; a key that presses a control by its binding or
  // as the offered default leaves the focus where it is, as a form's Enter does.
  void Press(Element* hit, bool select = true);
  void DragSlider(Element& e, Vec2 design);
  void ActivateKey(Key k);
  // Focus: Tab and Shift+Tab move it through the usable controls in reading order, arrows move
  // it among a quiz's options or step a focused slider.
  void MoveFocus(int step);
  void FocusOn(Element& e);
  void ArrowKey(Key k);
  const std::vector<Element*>& OptionsOf(const Element& focused);
  void StepSlider(Element& e, Key k);
  void DropUnusableFocus();
  bool RingTargetUsable() const;
  void FirstActivations();
  void UpdateBehaviours();
  void AdvanceAnimators(float dt);
  void CreateBehaviour(Behaviour& b);

  std::vector<std::unique_ptr<Element>> elements_;
  // Looked up by a view of the name, so that finding an element builds no string.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Element*, NameHash, std::equal_to<>> byName_;
  Element* root_ = nullptr;
  std::vector<Behaviour*> behaviours_;    // creation order, for updates
  std::vector<Behaviour*> pendingFirst_;  // waiting for their first-activation callback
  std::vector<Behaviour*> firstScratch_;
  std::vector<Animator*> animators_;
  std::vector<InputEvent> input_, inputScratch_;

  Scheduler scheduler_;
  TweenSystem tweens_;
  Trace trace_;
  NullAudio nullAudio_;
  AudioBackend* audio_ = &nullAudio_;
  std::mt19937 rng_{1};
  Preferences prefs_;

  uint64_t frame_ = 0;
  double unscaledTime_ = 0, scaledTime_ = 0;
  float dt_ = 0, unscaledDt_ = 0, timeScale_ = 1;

  Element* pressed_ = nullptr;    // the control a pointer went down on
  Element* lastPress_ = nullptr;  // the control pressed last, and when (unscaled seconds)
  double lastPressTime_ = -1e9;
  bool dragging_ = false;
  Element* selected_ = nullptr;
  bool focusVisible_ = false;  // the keyboard was used since the last tap
  // The usable controls and a quiz's options while a key moves the focus, kept between frames
  // and sized at load, so that moving the focus allocates nothing.
  std::vector<PlacedControl> usableScratch_;
  std::vector<Element*> optionScratch_;
  bool quit_ = false, reload_ = false;
  bool clearing_ = false;
  uint64_t clears_ = 0;
};

}  // namespace ss
