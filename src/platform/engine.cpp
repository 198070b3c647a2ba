#include "engine.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "accessible.hpp"
#include "announcements.hpp"

namespace ss {

namespace {
struct KeyName {
  std::string_view name;
  Key key;
};
constexpr std::array kKeyNames{
    KeyName{"Return", Key::Return},
    KeyName{"Enter", Key::Return},
    KeyName{"space", Key::Space},
    KeyName{"Space", Key::Space},
    KeyName{"Escape", Key::Escape},
    KeyName{"m", Key::M},
    KeyName{"M", Key::M},
    KeyName{"F11", Key::F11},
    KeyName{"Tab", Key::Tab},
    KeyName{"shift+Tab", Key::ShiftTab},
    KeyName{"Left", Key::Left},
    KeyName{"Right", Key::Right},
    KeyName{"Up", Key::Up},
    KeyName{"Down", Key::Down},
    KeyName{"Home", Key::Home},
    KeyName{"End", Key::End},
    KeyName{"Page_Up", Key::PageUp},
    KeyName{"Page_Down", Key::PageDown},
    KeyName{"BackSpace", Key::Backspace},
    KeyName{"alt+Left", Key::AltLeft},
};
}  // namespace

Key KeyFromName(std::string_view n, bool& known) {
  known = true;
  for (const KeyName& k : kKeyNames)
    if (k.name == n) return k.key;
  known = n.size() == 1;  // any other single character is a key nobody listens to
  return Key::Other;
}

bool KeyBindable(Key k) {
  return k == Key::Escape || k == Key::M || k == Key::F11 || k == Key::Backspace ||
         k == Key::AltLeft;
}

Engine::Engine() {
  scheduler_.SetObserver(this);
  elements_.push_back(std::make_unique<Element>(*this, ""));
  root_ = elements_.back().get();
}

// Sizes for the lists a frame fills, made at load. A list outgrown in a frame still grows, and
// keeps its size from then on.
namespace {
constexpr size_t kInputEvents = 256;         // pointer and key events between two frames
constexpr size_t kRoutinesPerBehaviour = 8;  // routines running at once, for each behaviour
constexpr size_t kFramesPerBehaviour = 2;    // routine frames of each size, for each behaviour
constexpr size_t kMinRoutineFrames = 32;     // ... and at least this many of each size
}  // namespace

void Engine::ReserveFrameBuffers() {
  size_t behaviours = 0, animators = 0, controls = 0;
  for (const auto& e : elements_) {
    behaviours += e->behaviours.size();
    animators += e->animator ? 1 : 0;
    controls += e->button || e->toggle || e->slider ? 1 : 0;
  }
  usableScratch_.reserve(controls);
  optionScratch_.reserve(controls);
  behaviours_.reserve(behaviours);
  pendingFirst_.reserve(behaviours);
  firstScratch_.reserve(behaviours);
  animators_.reserve(animators);
  input_.reserve(kInputEvents);
  inputScratch_.reserve(kInputEvents);
  scheduler_.Reserve(std::max(Scheduler::kDefaultCapacity, kRoutinesPerBehaviour * behaviours));
  RoutineFramePool::Get().Reserve(std::max(kMinRoutineFrames, kFramesPerBehaviour * behaviours));
}

Engine::~Engine() { Clear(); }

void Engine::OnRoutine(std::string_view op, std::string_view name) { trace_.Routine(op, name); }

Element& Engine::CreateElement(std::string name, Element* parent) {
  elements_.push_back(std::make_unique<Element>(*this, name));
  Element* e = elements_.back().get();
  byName_.emplace(std::move(name), e);
  (parent ? parent : root_)->AddChild(e);
  return *e;
}

Element* Engine::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

void Engine::Activate() {
  ReserveFrameBuffers();
  for (auto& e : elements_) {
    if (e->sound) {
      SoundSource& s = *e->sound;
      const int clip = s.clip >= 0 && s.clip < static_cast<int>(soundClips.size())
                           ? soundClips[s.clip].backendClip
                           : -1;
      s.id = audio_->CreateSource(clip, s.loop, s.volume);
    }
    if (e->animator) animators_.push_back(e->animator.get());
  }
  root_->InitHierarchyFlags();
  root_->PropagateActive(true);
  for (auto& e : elements_)
    if (e->sound && e->sound->playOnLoad && e->ActiveInHierarchy()) e->sound->Play();
}

void Engine::Clear() {
  ++clears_;
  clearing_ = true;
  scheduler_.SetObserver(nullptr);
  scheduler_.StopAll();
  scheduler_.SetObserver(this);
  tweens_.Clear();
  audio_->Clear();
  behaviours_.clear();
  pendingFirst_.clear();
  animators_.clear();
  input_.clear();
  pressed_ = selected_ = lastPress_ = nullptr;
  focusVisible_ = false;
  byName_.clear();
  elements_.clear();  // behaviours die with their elements
  elements_.push_back(std::make_unique<Element>(*this, ""));
  root_ = elements_.back().get();
  sceneFiles.clear();
  sprites.clear();
  soundClips.clear();
  clips.clear();
  curves.clear();
  settings.clear();
  defaultButtons.clear();
  keyButtons.clear();
  cameraOrthoSize = 5.4f;
  clearing_ = false;
}

void Engine::CreateBehaviour(Behaviour& b) {
  b.created_ = true;
  behaviours_.push_back(&b);
  b.OnCreate();
}

void Engine::OnBecameActive(Element& e) {
  if (e.animator) e.animator->Rewind();
  for (auto& up : e.behaviours) {
    Behaviour& b = *up;
    b.element_ = &e;
    if (!b.created_) CreateBehaviour(b);
    if (!e.ActiveInHierarchy()) return;  // a hook hid it again
    b.OnShow();
    if (!b.firstActivated_ && !b.pendingFirstActivation_) {
      b.pendingFirstActivation_ = true;
      pendingFirst_.push_back(&b);
    }
  }
}

void Engine::OnBecameInactive(Element& e) {
  if (clearing_) return;
  if (pressed_ == &e) pressed_ = nullptr, dragging_ = false;
  if (e.caption) e.caption->announced = false;  // shown again, it is said again
  for (auto& up : e.behaviours) {
    if (!up->created_) continue;
    up->OnHide();
    scheduler_.StopAllOwnedBy(up.get());
  }
}

void Engine::SetTimeScale(float s) {
  if (s < 0) s = 0;
  if (timeScale_ == s) return;
  timeScale_ = s;
  trace_.TimeScale(s);
}

void Engine::SetReducedMotion(bool on) {
  if (prefs_.reducedMotion == on) return;
  prefs_.reducedMotion = on;
  tweens_.SetReducedMotion(on);
  Log("setting reducedMotion ", on ? "on" : "off");
}

void Engine::SetStorySpeed(float speed) {
  if (!IsStorySpeed(speed) || prefs_.storySpeed == speed) return;
  prefs_.storySpeed = speed;
  Log("setting storySpeed ", static_cast<int>(speed * 100), "%");
}

void Engine::SetSoundCaptions(bool on) {
  if (prefs_.soundCaptions == on) return;
  prefs_.soundCaptions = on;
  Log("setting soundCaptions ", on ? "on" : "off");
}

void Engine::SetPreferences(const Preferences& p) {
  SetReducedMotion(p.reducedMotion);
  SetStorySpeed(p.storySpeed);
  SetSoundCaptions(p.soundCaptions);
}

void Engine::Step(double unscaledDt) {
  ++frame_;
  unscaledDt_ = static_cast<float>(unscaledDt);
  dt_ = unscaledDt_ * timeScale_;
  unscaledTime_ += unscaledDt;
  scaledTime_ += static_cast<double>(dt_);
  trace_.SetClock(frame_, unscaledTime_);
  scheduler_.BeginFrame(scaledTime_, frame_);

  // First activations run before input, so that a tap in the very first frame finds the
  // story's start-up done (its cached buttons, its homes) instead of half a controller.
  FirstActivations();
  inputScratch_.clear();
  inputScratch_.swap(input_);
  for (const InputEvent& ev : inputScratch_) Deliver(ev);

  UpdateBehaviours();
  scheduler_.ResumeDue();
  tweens_.Advance(dt_);
  AdvanceAnimators(dt_);
  DropUnusableFocus();
  // Last, so that what is announced is what this frame draws.
  if (Announcing()) AnnounceCaptionsComingIntoView(*this);
}

void Engine::FirstActivations() {
  firstScratch_.clear();
  firstScratch_.swap(pendingFirst_);
  for (Behaviour* b : firstScratch_) {
    if (b->GetElement().ActiveInHierarchy()) {
      b->pendingFirstActivation_ = false;
      b->firstActivated_ = true;
      b->OnFirstActivate();
    } else {
      pendingFirst_.push_back(b);  // waits for its element to be shown
    }
  }
}

void Engine::UpdateBehaviours() {
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b->firstActivated_ && b->enabled_ && b->GetElement().ActiveInHierarchy()) b->Update();
  }
}

void Engine::AdvanceAnimators(float dt) {
  for (Animator* a : animators_)
    if (a->Owner().ActiveInHierarchy()) a->Advance(dt);
}

// ---- Input

void Engine::PointerDown(float x, float y) {
  input_.push_back({InputEvent::Kind::Down, x, y, Key::Other});
}
void Engine::PointerMove(float x, float y) {
  input_.push_back({InputEvent::Kind::Move, x, y, Key::Other});
}
void Engine::PointerUp(float x, float y) {
  input_.push_back({InputEvent::Kind::Up, x, y, Key::Other});
}
void Engine::KeyPress(Key k) { input_.push_back({InputEvent::Kind::Key, 0, 0, k}); }

void Engine::DragSliderTo(const Element& e, float value) {
  if (!e.slider) return;
  const Slider& sl = *e.slider;
  const float span = sl.max - sl.min;
  const float t = span > 0 ? (value - sl.min) / span : 0;
  const Affine world = e.WorldTransform();
  const Vec2 start = DesignToWindow(world.Apply({(sl.Normalized() - 0.5f) * e.size.x, 0}));
  const Vec2 end = DesignToWindow(world.Apply({(Clamp01(t) - 0.5f) * e.size.x, 0}));
  PointerDown(start.x, start.y);
  PointerMove((start.x + end.x) / 2, (start.y + end.y) / 2);
  PointerMove(end.x, end.y);
  PointerUp(end.x, end.y);
}

void Engine::SetScreenSize(int w, int h) {
  w = std::max(1, w);
  h = std::max(1, h);
  if (w == screenWidth && h == screenHeight) return;
  screenWidth = w;
  screenHeight = h;
  for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->OnScreenResized();
}

Vec2 Engine::WindowToDesign(float x, float y) const {
  const float perPixel = cameraOrthoSize * 200.0f / static_cast<float>(screenHeight);
  return {(x - screenWidth * 0.5f) * perPixel, (screenHeight * 0.5f - y) * perPixel};
}

Vec2 Engine::DesignToWindow(Vec2 p) const {
  const float perPixel = cameraOrthoSize * 200.0f / static_cast<float>(screenHeight);
  return {p.x / perPixel + screenWidth * 0.5f, screenHeight * 0.5f - p.y / perPixel};
}

Vec2 Engine::WindowCentreOf(const Element& e) const {
  return DesignToWindow(e.WorldTransform().Apply({0, 0}));
}

static bool TakesTaps(const Element& e) {
  return e.button || e.toggle || e.slider || (e.image && e.image->tapTarget) ||
         (e.caption && e.caption->tapTarget);
}

// A control's tap area reaches `hitSlop` beyond its rectangle, so that a small picture is still
// a finger-sized target; overlays and pictures take taps on their rectangle only.
static bool InTapArea(const Element& e, Vec2 local) {
  const bool control = e.button || e.toggle || e.slider;
  const float hw = e.size.x * 0.5f + (control ? e.hitSlop.x : 0);
  const float hh = e.size.y * 0.5f + (control ? e.hitSlop.y : 0);
  return std::fabs(local.x) <= hw && std::fabs(local.y) <= hh;
}

static void HitWalk(const Element& e, const Affine& parent, Vec2 p, const Element*& best) {
  if (!e.ActiveInHierarchy()) return;
  const Affine m = parent * Affine::Local(e.position, e.rotation.z, e.scale);
  if (TakesTaps(e) && e.size.x > 0 && e.size.y > 0) {
    Vec2 local;
    if (m.InverseApply(p, local) && InTapArea(e, local)) best = &e;  // later in draw order wins
  }
  for (const Element* c : e.Children()) HitWalk(*c, m, p, best);
}

Element* Engine::HitTest(Vec2 design) const {
  const Element* best = nullptr;
  HitWalk(*root_, Affine{}, design, best);
  return const_cast<Element*>(best);
}

void Engine::SetSelected(Element* e) {
  if (selected_ == e) return;
  selected_ = e;
  if (e) trace_.Select(e->Name());
}

bool ControlInteractable(const Element& e) {
  if (e.button) return e.button->Interactable();
  if (e.toggle) return e.toggle->Interactable();
  if (e.slider) return e.slider->Interactable();
  return false;
}

void Engine::Deliver(const InputEvent& ev) {
  switch (ev.kind) {
    case InputEvent::Kind::Down: {
      focusVisible_ = false;
      Element* hit = HitTest(WindowToDesign(ev.x, ev.y));
      trace_.Tap(ev.x, ev.y, hit ? std::string_view(hit->Name()) : std::string_view());
      pressed_ = hit && ControlInteractable(*hit) ? hit : nullptr;
      dragging_ = pressed_ && pressed_->slider;
      if (dragging_) {
        SetSelected(pressed_);
        DragSlider(*pressed_, WindowToDesign(ev.x, ev.y));
      }
      break;
    }
    case InputEvent::Kind::Move:
      if (dragging_ && pressed_ && pressed_->ActiveInHierarchy() && ControlInteractable(*pressed_))
        DragSlider(*pressed_, WindowToDesign(ev.x, ev.y));
      break;
    case InputEvent::Kind::Up: {
      Element* was = std::exchange(pressed_, nullptr);
      const bool drag = std::exchange(dragging_, false);
      if (!was || drag) break;
      if (HitTest(WindowToDesign(ev.x, ev.y)) == was && ControlInteractable(*was)) Press(was);
      break;
    }
    case InputEvent::Kind::Key:
      ActivateKey(ev.key);
      break;
  }
}

void Engine::DragSlider(Element& e, Vec2 design) {
  Vec2 local;
  if (!e.WorldTransform().InverseApply(design, local) || e.size.x <= 0) return;
  e.slider->SetNormalized(local.x / e.size.x + 0.5f);
}

void Engine::Press(Element* e, bool select) {
  // A second press of the same control within kDoubleTapWindow of the first is the same tap,
  // as the phones' own double-tap suppression has it: an impatient double tap never runs a
  // handler twice or skips past what the first one opened.
  if (e == lastPress_ && unscaledTime_ - lastPressTime_ < kDoubleTapWindow - 1e-9) return;
  lastPress_ = e;
  lastPressTime_ = unscaledTime_;
  trace_.Click(e->Name());
  if (select && (e->button || e->toggle)) SetSelected(e);
  if (e->button)
    e->button->Click();
  else if (e->toggle)
    e->toggle->SetIsOn(!e->toggle->IsOn());
}

void Engine::ActivateKey(Key k) {
  focusVisible_ = true;
  switch (k) {
    case Key::Tab:
      return MoveFocus(1);
    case Key::ShiftTab:
      return MoveFocus(-1);
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down:
    case Key::Home:
    case Key::End:
    case Key::PageUp:
    case Key::PageDown:
      return ArrowKey(k);
    default:
      break;
  }
  // A key acts as a tap on the control would: not on one that is hidden, disabled or covered.
  auto usable = [this](Element* e) {
    return e && (e->button || e->toggle) && IsUsableControl(*this, *e);
  };
  if (k != Key::Return && k != Key::Space) {
    if (auto it = keyButtons.find(k); it != keyButtons.end())
      for (Element* e : it->second)
        if (usable(e)) return Press(e, false);
    return;
  }
  // Space ticks a focused tick box; Return, as in a form, goes on to the offered button.
  if (usable(selected_) && (selected_->button || k == Key::Space)) return Press(selected_);
  for (Element* e : defaultButtons)
    if (usable(e)) return Press(e, false);
}

// ---- Focus

void Engine::FocusOn(Element& e) {
  SetSelected(&e);
  trace_.Focus(e.Name());
  if (!Announcing()) return;  // the words are put together only for a listener
  const std::string state = AccessibleState(e);
  Announce(state.empty() ? AccessibleLabel(e) : AccessibleLabel(e) + ", " + state, e.Name());
}

void Engine::MoveFocus(int step) {
  UsableControls(*this, usableScratch_);
  const auto& controls = usableScratch_;
  if (controls.empty()) return;
  const int n = static_cast<int>(controls.size());
  int next = step > 0 ? 0 : n - 1;
  for (int i = 0; i < n; ++i)
    if (controls[static_cast<size_t>(i)].element == selected_) next = (i + step + n) % n;
  FocusOn(*controls[static_cast<size_t>(next)].element);
}

// The focused control's fellow options: the usable controls of its kind that share its parent
// (a quiz's answers, a clock's hours), in reading order, from the usable controls just listed;
// empty when it stands alone. The frame's own buttons lie loose at the top of the scene and are
// no group.
const std::vector<Element*>& Engine::OptionsOf(const Element& focused) {
  optionScratch_.clear();
  if (!focused.Parent() || !focused.Parent()->Parent()) return optionScratch_;
  for (const PlacedControl& p : usableScratch_) {
    const Element& e = *p.element;
    if (e.Parent() == focused.Parent() && !e.button == !focused.button &&
        !e.toggle == !focused.toggle && !e.slider == !focused.slider)
      optionScratch_.push_back(p.element);
  }
  if (optionScratch_.size() < 2) optionScratch_.clear();
  return optionScratch_;
}

// Arrows step a focused slider; among a quiz's options they move to the neighbour in reading
// order (Home and End to the first and last). With neither focused, they bring the focus to the
// screen's first slider, or to its first options (Left, Up and End to the last of them).
void Engine::ArrowKey(Key k) {
  if (selected_ && selected_->slider && IsUsableControl(*this, *selected_))
    return StepSlider(*selected_, k);
  UsableControls(*this, usableScratch_);
  bool focusUsable = false;
  for (const PlacedControl& p : usableScratch_) focusUsable |= p.element == selected_;
  const bool backwards = k == Key::Left || k == Key::Up || k == Key::End;
  if (!focusUsable || OptionsOf(*selected_).empty()) {
    for (const PlacedControl& p : usableScratch_) {
      if (p.element->slider) return FocusOn(*p.element);
      const std::vector<Element*>& group = OptionsOf(*p.element);
      if (!group.empty()) return FocusOn(*(backwards ? group.back() : group.front()));
    }
    return;
  }
  const std::vector<Element*>& options = optionScratch_;  // the focused control's, just found
  const int n = static_cast<int>(options.size());
  const int at =
      static_cast<int>(std::find(options.begin(), options.end(), selected_) - options.begin());
  int next = at;
  if (k == Key::Home) next = 0;
  if (k == Key::End) next = n - 1;
  if (k == Key::Right || k == Key::Down) next = (at + 1) % n;
  if (k == Key::Left || k == Key::Up) next = (at + n - 1) % n;
  FocusOn(*options[static_cast<size_t>(next)]);
}

// Small steps of a hundredth of the range (Page Up and Page Down: a tenth), whole ones on a
// whole-number slider; Right and Up raise it.
void Engine::StepSlider(Element& e, Key k) {
  Slider& s = *e.slider;
  const float span = s.max - s.min;
  const bool big = k == Key::PageUp || k == Key::PageDown;
  float step = span / (big ? 10.0f : 100.0f);
  if (s.wholeNumbers) step = std::max(1.0f, std::round(step));
  float value = s.Value();
  if (k == Key::Right || k == Key::Up || k == Key::PageUp) value += step;
  if (k == Key::Left || k == Key::Down || k == Key::PageDown) value -= step;
  if (k == Key::Home) value = s.min;
  if (k == Key::End) value = s.max;
  if (value == s.Value()) return;
  s.SetValue(value);
  if (Announcing()) Announce(AccessibleState(e), e.Name());
}

// While the keyboard is in use, a control that is hidden or disabled gives up the focus, so that
// it is not pressed when it comes back later. The focus goes to a control now shown in its place
// (Play for Pause), else nowhere, and Tab starts again from the top of the screen. (Taps keep the
// selection as it always was: a hidden selected control is simply passed over.)
void Engine::DropUnusableFocus() {
  if (!focusVisible_ || !selected_) return;
  if (selected_->ActiveInHierarchy() && ControlInteractable(*selected_)) return;
  const WindowRect was = WindowRectOf(*this, *selected_);
  selected_ = nullptr;
  UsableControls(*this, usableScratch_);
  for (const PlacedControl& p : usableScratch_) {
    if (p.rect.Contains(was.CentreX(), was.CentreY())) return FocusOn(*p.element);
  }
  trace_.Focus({});
}

bool Engine::RingTargetUsable() const { return IsUsableControl(*this, *selected_); }

namespace {
constexpr Color kRingOuter{0.04f, 0.06f, 0.16f, 1};  // dark navy: clear on light backgrounds
constexpr Color kRingInner{1.0f, 0.84f, 0.1f, 1};    // bright gold: clear on dark ones
constexpr float kRingGapPx = 2;                      // between the control and the ring
constexpr float kMinRingLinePx = 3;                  // each line, in window pixels
}  // namespace

void Engine::BuildDrawList(DrawList& out) const {
  ss::BuildDrawList(*root_, out);
  if (!FocusRingShown()) return;
  // Each line is at least 3 window pixels wide and a little wider in a big window; two lines of
  // different brightness keep the ring at least 3:1 against whatever lies behind it.
  const float line = std::max(kMinRingLinePx, std::round(static_cast<float>(screenHeight) / 216));
  const WindowRect r = WindowRectOf(*this, *selected_);
  auto band = [&](float from, float width, Color c) {
    const Vec2 lo = WindowToDesign(r.left - from - width, r.bottom + from + width);
    const Vec2 hi = WindowToDesign(r.right + from + width, r.top - from - width);
    const Vec2 innerLo = WindowToDesign(r.left - from, r.bottom + from);
    const Vec2 innerHi = WindowToDesign(r.right + from, r.top - from);
    AppendFrame(out, lo, hi, innerLo, innerHi, c);
  };
  band(kRingGapPx + line, line, kRingOuter);
  band(kRingGapPx, line, kRingInner);
}

void Engine::RunBinding(const SceneBinding& b, const OpArg* value) {
  switch (b.kind) {
    case SceneBinding::Kind::Show:
      if (b.element) b.element->SetActive(true);
      break;
    case SceneBinding::Kind::Hide:
      if (b.element) b.element->SetActive(false);
      break;
    case SceneBinding::Kind::Call:
      if (!b.op || !b.target) break;
      b.op->run(*b.target, b.passValue && value ? *value : b.arg);
      break;
  }
}

// ---- Application

// The host of an https address ("https://host[:port]/..."), or empty if it is not one.
std::string_view HttpsHost(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  if (url.substr(0, kScheme.size()) != kScheme) return {};
  std::string_view rest = url.substr(kScheme.size());
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (rest.find('@') != std::string_view::npos) return {};  // no user names in a link
  return rest.substr(0, rest.find(':'));
}

// Only https addresses on the hosts of the scene's own links are opened; anything else is
// refused with one log line, so a scene or a script cannot make the story open another kind
// of address or another site.
bool Engine::LinkAllowed(std::string_view url) const {
  const std::string_view host = HttpsHost(url);
  if (host.empty()) return false;
  for (const auto& [key, value] : settings)
    if (key.rfind("links.", 0) == 0 && HttpsHost(value) == host) return true;
  return false;
}

void Engine::OpenUrl(std::string_view url) {
  if (!LinkAllowed(url)) {
    Log("refused to open '", url, "': only https addresses of the story's own links open");
    return;
  }
  trace_.Url(url);
  if (urlOpener) urlOpener(url);
}
void Engine::RequestQuit() {
  trace_.Quit();
  quit_ = true;
}
void Engine::RequestReload() {
  trace_.Reload();
  reload_ = true;
}
void Engine::AppendLogPart(long long number) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  logLine_.append(digits, end);
}

void Engine::EmitLog(std::string_view line) {
  trace_.Log(line);
  if (logSink) logSink(line);
}

void Engine::Announce(std::string_view text, std::string_view from) {
  if (!Announcing()) return;
  announceLine_.assign(text.data(), text.size());
  std::replace(announceLine_.begin(), announceLine_.end(), '\n', ' ');
  if (announceLine_.find_first_not_of(' ') == std::string::npos) return;
  trace_.Announce(from, announceLine_);
  if (announcer) announcer(announceLine_);
}

void SetText(Caption& c, std::string_view text) {
  if (c.text == text) return;
  c.text.assign(text.data(), text.size());
  c.announced = false;  // a new text in view is said
  if (c.owner) c.owner->GetEngine().GetTrace().Text(c.owner->Name(), c.text);
}

}  // namespace ss
