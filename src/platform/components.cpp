/*
 * Runs the controls, animations and sounds attached to elements. A control changes its own state
 * and visuals first, then runs the scene's bindings, then the listeners added from code, so both
 * kinds of handler find the new state in place. The calls ending in WithoutNotify stop after the
 * visuals. Animators turn elapsed time into values written straight into their target elements.
 * Sound sources pass commands to the audio backend by id and keep their own clock marks, from
 * which they work out whether they are still heard.
 */
#include "components.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

#include "clip.hpp"
#include "element.hpp"
#include "engine.hpp"

namespace ss {

namespace {

// The code listeners of a control as they were when an event arrived, so that every one of them
// runs even if one changes the list. Kept on the stack (listeners are plain bytes) up to
// kOnStack of them, which is always so in the story; a longer list is copied to the heap.
template <class Listener>
class Present {
 public:
  explicit Present(const std::vector<Listener>& list) : size_(list.size()) {
    static_assert(std::is_trivially_copyable_v<Listener>);
    // Exactly 8 listeners still fit on the stack; a ninth sends the whole list to the heap.
    // begin() makes the same test on size_, so the two must agree.
    if (size_ <= kOnStack)
      std::copy(list.begin(), list.end(), onStack_.begin());
    else
      onHeap_ = list;
  }
  const Listener* begin() const { return size_ <= kOnStack ? onStack_.data() : onHeap_.data(); }
  const Listener* end() const { return begin() + size_; }

 private:
  static constexpr size_t kOnStack = 8;
  size_t size_;
  std::array<Listener, kOnStack> onStack_;
  std::vector<Listener> onHeap_;
};

// Scene bindings are fixed at load, so they run from the list itself, by index.
void RunSceneBindings(Engine& engine, const std::vector<SceneBinding>& scene, const OpArg* value) {
  const size_t n = scene.size();
  // The count taken at the start keeps out bindings appended during the run; the second test stops
  // the loop if the list shrinks.
  for (size_t i = 0; i < n && i < scene.size(); ++i) engine.RunBinding(scene[i], value);
}

}  // namespace

// ---- Controls

void Control::SetInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  element_.GetEngine().GetTrace().Interactable(element_.Name(), on);
}

// ---- Button

void Button::AddListener(std::string_view label, Action run) {
  element_.GetEngine().GetTrace().Listener(element_.Name(), "add", label);
  code_.push_back({label, run});
}

void Button::RemoveAllListeners() {
  element_.GetEngine().GetTrace().Listener(element_.Name(), "clear", "");
  code_.clear();
}

// Replaces every code listener with this one; scene bindings stay.
void Button::SetListener(std::string_view label, Action run) {
  element_.GetEngine().GetTrace().Listener(element_.Name(), "set", label);
  code_.clear();
  code_.push_back({label, run});
}

void Button::Click() {
  // Copied before the scene bindings run: a listener that a binding adds waits for the next click,
  // and one it removes still runs this time.
  const Present code(code_);
  RunSceneBindings(element_.GetEngine(), scene_, nullptr);
  for (const CodeListener& l : code) l.run();
}

// ---- Toggle

void Toggle::AddListener(std::string_view label, Action run) {
  element_.GetEngine().GetTrace().Listener(element_.Name(), "add", label);
  code_.push_back({label, run});
}
void Toggle::Apply() {
  if (graphic) graphic->SetActive(on_);
}
// Applies the graphic even when the value is unchanged, which brings a graphic that was out of
// step back in line.
void Toggle::SetIsOnWithoutNotify(bool on) {
  on_ = on;
  Apply();
}
void Toggle::SetIsOn(bool on) {
  if (on_ == on) return;
  on_ = on;
  Apply();
  Notify();
}
void Toggle::Notify() {
  const Present code(code_);
  OpArg v;
  v.kind = OpArg::Kind::Bool;
  v.b = on_;
  RunSceneBindings(element_.GetEngine(), scene_, &v);
  // Reads on_ afresh for each listener, so if a handler flips the toggle, those after it get the
  // newer value, while v keeps the one the bindings were given.
  for (const auto& l : code) l.run(on_);
}

// ---- Slider

float Slider::Constrain(float v) const {
  // NaN comes out as max, since fmin and fmax ignore a NaN operand. Rounding follows the clamp:
  // with range 0 to 10 and whole numbers, 12.4 gives 10 and 7.5 gives 8.
  v = std::fmax(min, std::fmin(max, v));
  if (wholeNumbers) v = std::round(v);
  return v;
}
void Slider::AddListener(std::string_view label, Action run) {
  element_.GetEngine().GetTrace().Listener(element_.Name(), "add", label);
  code_.push_back({label, run});
}
void Slider::ApplyVisuals() {
  const float t = Normalized();
  if (fillElement && fillElement->image) fillElement->image->fillAmount = t;
  // The handle's position is measured from the slider's centre: at t = 0.25 on a width of 200 it
  // sits at -50.
  if (handle) handle->position.x = (t - 0.5f) * element_.size.x;
}
void Slider::SetValueWithoutNotify(float v) {
  value_ = Constrain(v);
  ApplyVisuals();
}
void Slider::SetValue(float v) {
  v = Constrain(v);
  // Compared after constraining, so dragging past an end, or within the same whole number,
  // notifies nobody.
  if (v == value_) return;
  value_ = v;
  ApplyVisuals();
  const Present code(code_);
  OpArg a;
  a.kind = OpArg::Kind::Float;
  a.f = value_;
  RunSceneBindings(element_.GetEngine(), scene_, &a);
  for (const auto& l : code) l.run(value_);
}

// ---- Animator

void Animator::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  element_.GetEngine().GetTrace().AnimatorOn(element_.Name(), on);
}

// While disabled only the time is reset; the targets keep their pose until the animator next
// samples.
void Animator::Rewind() {
  time_ = 0;
  if (enabled_) Sample();
}

void Animator::Advance(float dt) {
  if (!enabled_ || !clip) return;
  // A looping clip is an idle motion or a flicker: with reduced motion it holds its first frame.
  // A clip that plays once tells something (a clock filling, a note being written) and plays on.
  if (clip->loop && element_.GetEngine().ReducedMotion()) {
    // Time stays at zero too, so the loop starts from its beginning when reduced motion is turned
    // off.
    time_ = 0;
    Sample();
    return;
  }
  time_ += dt;
  // A loop of length 2 at 1.9 advanced by 0.3 goes on from 0.2. A loop of zero length falls to the
  // clamp below, which avoids fmod by zero.
  if (clip->loop && clip->length > 0)
    time_ = std::fmod(time_, clip->length);
  else if (time_ > clip->length)
    time_ = clip->length;
  Sample();
}

void Animator::Sample() {
  if (!clip) return;
  // Track i drives targets[i], so the two lists must keep the same order; a null target skips its
  // track.
  for (size_t i = 0; i < clip->tracks.size() && i < targets.size(); ++i) {
    Element* t = targets[i];
    if (!t) continue;
    const ClipTrack& tr = clip->tracks[i];
    const float v = tr.Sample(time_);
    switch (tr.prop) {
      case ClipProp::PosX:
        t->position.x = v;
        break;
      case ClipProp::PosY:
        t->position.y = v;
        break;
      case ClipProp::RotZ:
        t->rotation.z = v;
        break;
      case ClipProp::ScaleX:
        t->scale.x = v;
        break;
      case ClipProp::ScaleY:
        t->scale.y = v;
        break;
      case ClipProp::ColorR:
        if (t->image) t->image->color.r = v;
        break;
      case ClipProp::ColorG:
        if (t->image) t->image->color.g = v;
        break;
      case ClipProp::ColorB:
        if (t->image) t->image->color.b = v;
        break;
      case ClipProp::ColorA:
        // An element with both an image and a caption has only its image faded.
        if (t->image)
          t->image->color.a = v;
        else if (t->caption)
          t->caption->color.a = v;
        break;
      case ClipProp::Fill:
        if (t->image) t->image->fillAmount = v;
        break;
      case ClipProp::Active:
        t->SetActive(v > 0.5f);
        break;
    }
  }
}

// ---- Sound source

void SoundSource::Play() {
  playing_ = true;
  paused_ = false;
  playedAt_ = element_.GetEngine().UnscaledTime();
  element_.GetEngine().Audio().Play(id);
  element_.GetEngine().GetTrace().Sound("play", element_.Name());
}
// Judged from the clock, without asking the backend: playing_ stays true after a clip runs out.
// Muting makes no difference here.
bool SoundSource::Sounding() const {
  if (!playing_ || paused_) return false;
  if (loop) return true;
  const Engine& engine = element_.GetEngine();
  // With no known clip or length the end can't be worked out, so the source counts as sounding
  // until stopped or paused.
  if (clip < 0 || clip >= static_cast<int>(engine.soundClips.size())) return true;
  const double seconds = engine.soundClips[static_cast<size_t>(clip)].seconds;
  return seconds <= 0 || engine.UnscaledTime() - playedAt_ < seconds;
}

void SoundSource::Stop() {
  playing_ = false;
  paused_ = false;
  element_.GetEngine().Audio().Stop(id);
  element_.GetEngine().GetTrace().Sound("stop", element_.Name());
}
void SoundSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  pausedAt_ = element_.GetEngine().UnscaledTime();
  element_.GetEngine().Audio().Pause(id);
  element_.GetEngine().GetTrace().Sound("pause", element_.Name());
}
// Played at 10, paused at 12 and resumed at 20, a source gets a start of 18, so a clip of 3
// seconds counts as sounding until 21.
void SoundSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  // The time it stood still does not count towards the clip's length.
  playedAt_ += element_.GetEngine().UnscaledTime() - pausedAt_;
  element_.GetEngine().Audio().Resume(id);
  element_.GetEngine().GetTrace().Sound("resume", element_.Name());
}
void SoundSource::SetMute(bool on) {
  if (muted_ == on) return;
  muted_ = on;
  element_.GetEngine().Audio().SetMute(id, on);
  element_.GetEngine().GetTrace().Sound(on ? "mute" : "unmute", element_.Name());
}

}  // namespace ss
