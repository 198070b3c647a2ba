/*
 * Builds one JSON object per reported event and passes it to the sink together with the same event
 * in structured form. An event method returns at once when no sink is set; otherwise Begin starts
 * the line with the clock, the field helpers append to it, and End closes and delivers it. All of
 * them share the single buffer line_, so one event must be finished before the next begins.
 */
#include "trace.hpp"

#include <cmath>
#include <cstdio>

namespace ss {

std::string FormatNumber(double v) {
  // Values that would round to zero become plain zero first, so -0.00001 gives "0" and not
  // "-0.0000".
  if (std::fabs(v) < 5e-5) v = 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  // Zeros are trimmed only after a decimal point, which also stops the loop: 0.75 goes from
  // "0.7500" to "0.75", and 100 from "100.0000" through "100." to "100".
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

void AppendJsonString(std::string& out, std::string_view s) {
  out += '"';
  // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, don't turn negative and fall
  // under the control character test; they are copied unchanged.
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

// Leaves the object open. The frame and time are always written first, which is why each later
// field can start with a comma.
void Trace::Begin(std::string_view ev) {
  line_.clear();
  line_ += "{\"f\":";
  line_ += std::to_string(frame_);
  line_ += ",\"t\":";
  line_ += FormatNumber(t_);
  Str("ev", ev);
}
void Trace::Str(std::string_view key, std::string_view v) {
  line_ += ',';
  AppendJsonString(line_, key);
  line_ += ':';
  AppendJsonString(line_, v);
}
void Trace::Num(std::string_view key, double v) {
  line_ += ',';
  AppendJsonString(line_, key);
  line_ += ':';
  line_ += FormatNumber(v);
}
void Trace::Bool(std::string_view key, bool v) {
  line_ += ',';
  AppendJsonString(line_, key);
  line_ += v ? ":true" : ":false";
}
// The event's views point into line_ and the caller's arguments, so they hold only during the sink
// call; a sink that keeps an event must copy the text. An `on` of -1 means the kind has no flag,
// while a bool arrives as 0 or 1.
void Trace::End(std::string_view ev, std::string_view op, std::string_view name, int on) {
  line_ += '}';
  sink_(TraceEvent{ev, op, name, on, line_});
}

void Trace::Routine(std::string_view op, std::string_view name) {
  if (!sink_) return;
  Begin("routine");
  Str("op", op);
  Str("name", name);
  End("routine", op, name, -1);
}
void Trace::Active(std::string_view el, bool on) {
  if (!sink_) return;
  Begin("active");
  Str("el", el);
  Bool("on", on);
  End("active", {}, el, on);
}
void Trace::Interactable(std::string_view el, bool on) {
  if (!sink_) return;
  Begin("interactable");
  Str("el", el);
  Bool("on", on);
  End("interactable", {}, el, on);
}
void Trace::Listener(std::string_view el, std::string_view op, std::string_view label) {
  if (!sink_) return;
  Begin("listener");
  Str("el", el);
  Str("op", op);
  if (!label.empty()) Str("label", label);
  // `until listener NAME` matches the element or the label.
  End("listener", op, label.empty() ? el : label, -1);
}
void Trace::Click(std::string_view el) {
  if (!sink_) return;
  Begin("click");
  Str("el", el);
  End("click", {}, el, -1);
}
void Trace::Tap(float x, float y, std::string_view hit) {
  if (!sink_) return;
  Begin("tap");
  Num("x", x);
  Num("y", y);
  // A miss is written as null, which keeps it distinct from an element name.
  if (hit.empty())
    line_ += ",\"hit\":null";
  else
    Str("hit", hit);
  End("tap", {}, hit, -1);
}
void Trace::Sound(std::string_view op, std::string_view source) {
  if (!sink_) return;
  Begin("sound");
  Str("op", op);
  Str("source", source);
  End("sound", op, source, -1);
}
void Trace::AnimatorOn(std::string_view el, bool on) {
  if (!sink_) return;
  Begin("animator");
  Str("el", el);
  Bool("on", on);
  End("animator", {}, el, on);
}
void Trace::Text(std::string_view el, std::string_view text) {
  if (!sink_) return;
  Begin("text");
  Str("el", el);
  Str("text", text);
  End("text", {}, el, -1);
}
void Trace::Score(int slot, int value) {
  if (!sink_) return;
  Begin("score");
  Num("slot", slot);
  Num("value", value);
  // The temporary string lives until End returns, long enough for the sink to read the name.
  End("score", {}, std::to_string(slot), -1);
}
void Trace::Log(std::string_view text) {
  if (!sink_) return;
  Begin("log");
  Str("text", text);
  End("log", {}, text, -1);
}
void Trace::TimeScale(float v) {
  if (!sink_) return;
  Begin("timescale");
  Num("value", v);
  End("timescale", {}, {}, -1);
}
void Trace::Url(std::string_view url) {
  if (!sink_) return;
  Begin("url");
  Str("url", url);
  End("url", {}, url, -1);
}
void Trace::Quit() {
  if (!sink_) return;
  Begin("quit");
  End("quit", {}, {}, -1);
}
void Trace::Reload() {
  if (!sink_) return;
  Begin("reload");
  End("reload", {}, {}, -1);
}
void Trace::Focus(std::string_view el) {
  if (!sink_) return;
  Begin("focus");
  if (el.empty())
    line_ += ",\"el\":null";
  else
    Str("el", el);
  End("focus", {}, el, -1);
}

void Trace::Select(std::string_view el) {
  if (!sink_) return;
  Begin("select");
  Str("el", el);
  End("select", {}, el, -1);
}

void Trace::Announce(std::string_view el, std::string_view text) {
  if (!sink_) return;
  Begin("announce");
  if (!el.empty()) Str("el", el);
  Str("text", text);
  // `until announce NAME` matches the caption that was said.
  End("announce", {}, el, -1);
}

}  // namespace ss
