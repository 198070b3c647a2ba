// What a screen reader hears of the scene: each caption as it comes into view.
#pragma once
#include <string_view>

namespace ss {

class Engine;
struct Caption;

// Announces, in draw order, every caption that came into view since the last call: shown (it
// or an ancestor activated), grown from nothing, slid onto the screen, faded up from clear, or
// given a new text while in view. Each is said once for as long as it stays in view; leaving
// the view (hidden, collapsed, moved off the screen) or a new text lets it be said again.
// Labels inside a control are not captions here: a control is announced with its own label.
void AnnounceCaptionsComingIntoView(Engine& engine);

// A text that is only a mark (no letters, or a single one: "A", "999", "2,000") or that the
// scene marks as decorative is not read out as a caption.
bool SaysSomething(const Caption& c);

}  // namespace ss
