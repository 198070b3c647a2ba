// [SECTION] Page calls   what the page's script shows: problems, the turn card, announcements
// [SECTION] Frames       the frame loop, its timing figures
// [SECTION] Events       the browser's events, forwarded by the page's script
// [SECTION] Start        loading, the WebGL 2 context, the first pictures
#include "page.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backend/common/groups.hpp"
#include "backend/common/page_canvas.hpp"
#include "controls_mirror.hpp"
#include "page_state.hpp"
#include "platform/accessible.hpp"
#include "platform/trace.hpp"
#include "scene/loader.hpp"
#include "web_audio.hpp"
#include "webgl_target.hpp"

// ---------------------------------------------------------------------------------------------
// [SECTION] Page calls (window.storyPage, page/page.js)

// clang-format off
EM_JS(void, page_problem, (const char* line), { storyPage.problem(UTF8ToString(line)); });
EM_JS(void, page_warning, (const char* line), { storyPage.warning(UTF8ToString(line)); });
EM_JS(void, page_no_webgl, (const char* why), { storyPage.noWebGl(UTF8ToString(why)); });
EM_JS(void, page_first_frame, (), { storyPage.firstFrame(); });
EM_JS(void, page_turn_card, (int shown), { storyPage.turnCard(!!shown); });
EM_JS(void, page_announce, (const char* text), { storyPage.announce(UTF8ToString(text)); });
EM_JS(void, page_controls, (const char* list), { storyPage.controls(JSON.parse(UTF8ToString(list))); });
EM_JS(void, page_open_url, (const char* url), { storyPage.openUrl(UTF8ToString(url)); });
EM_JS(void, page_ended, (), { storyPage.ended(); });
EM_JS(int, page_prefers_reduced_motion, (), { return storyPage.prefersReducedMotion() ? 1 : 0; });
// clang-format on

namespace ss::web {
namespace {

constexpr const char* kCanvas = "#story";
constexpr double kMaxFrameTime = 0.1;  // seconds: a longer gap (a stall) counts as this much
// After a frame, pictures are decoded for the next screens, a job at a time, while the frame has
// taken less than this: the page has no threads, so decoding keeps out of busy frames.
constexpr double kDecodeWhileUnderMs = 8;

struct Page {
  explicit Page(Session& s) : session(s), engine(s.GetEngine()) {}
  Session& session;
  Engine& engine;
  PageState state;
  OnePointer pointer;
  WebAudio audio;
  NullAudio silent;
  bool haveAudio = false;
  WebGlTarget target;
  BackgroundDecoder decoder{BackgroundDecoder::kOnCallerThread};
  std::unique_ptr<PageCanvas> canvas;
  double cssW = 1, cssH = 1, dpr = 1;
  int pixelW = 1, pixelH = 1;
  bool redraw = true, ended = false;
  ControlsMirror mirror;  // the usable controls the page last listed for screen readers
  double lastFrameMs = -1;
  size_t reportedReloadProblems = 0;

  // Timing figures (ss_stats): the work of a frame is the step and the draw, not the decoding
  // done after it nor what the browser does once the frame is handed over.
  std::vector<float> workMs;
  double stepMsTotal = 0, drawMsTotal = 0;  // means over many frames see past the coarse clock
  double firstFrameMs = -1;
  long framesWaited = 0, picturesWaited = 0;
  int maxDrawCalls = 0, maxRuns = 0;  // WebGL's draw calls; the canvas's runs of one page
  long long drawCalls = 0;
  size_t peakPageBytes = 0;

  void UpdateSound() {
    if (haveAudio) audio.SetRunning(state.SoundRuns());
  }

  void Resize(double w, double h, double ratio) {
    cssW = std::max(1.0, w);
    cssH = std::max(1.0, h);
    dpr = ratio > 0 ? ratio : 1;
    pixelW = std::max(1, static_cast<int>(std::lround(cssW * dpr)));
    pixelH = std::max(1, static_cast<int>(std::lround(cssH * dpr)));
    emscripten_set_canvas_element_size(kCanvas, pixelW, pixelH);
    target.SetOutputSize(pixelW, pixelH);
    engine.SetScreenSize(pixelW, pixelH);
    const bool card = NeedsTurnCard(cssW, cssH);
    if (card != state.TurnCard()) {
      state.SetTurnCard(card);
      page_turn_card(card ? 1 : 0);
      if (card) LetGoOfPointer();
      UpdateSound();
    }
    redraw = true;  // a canvas given a new size is blank until drawn
  }

  // CSS pixels from the canvas's top left to its drawing buffer's pixels.
  float ToPixelsX(double x) const { return static_cast<float>(x * pixelW / cssW); }
  float ToPixelsY(double y) const { return static_cast<float>(y * pixelH / cssH); }

  // A press the user can no longer finish (the page hidden, the turn card shown) ends without
  // tapping anything.
  void LetGoOfPointer() {
    if (!pointer.Active()) return;
    pointer.Reset();
    engine.PointerUp(kCancelledPointerAt, kCancelledPointerAt);
  }

  void Frame();
  void MirrorControls() {
    if (mirror.Changed(engine)) page_controls(mirror.Current().c_str());
  }
};

Page* gPage = nullptr;

// ---------------------------------------------------------------------------------------------
// [SECTION] Frames

// The clock is read three times a frame (each read is a call out to the browser): at the start,
// after the step and after the draw.
void Page::Frame() {
  if (ended) return;
  const double start = emscripten_get_now();
  double now = start;
  const bool runs = state.StoryRuns();
  if (runs) {
    const double dt = lastFrameMs < 0 ? 0 : std::min(kMaxFrameTime, (start - lastFrameMs) / 1000);
    lastFrameMs = start;
    const bool goesOn = session.Step(dt);
    now = emscripten_get_now();
    stepMsTotal += now - start;
    if (!goesOn) {
      ended = true;
      engine.Clear();
      MirrorControls();  // none are left to press
      page_ended();
      return;
    }
    for (; reportedReloadProblems < session.reloadProblems.size(); ++reportedReloadProblems)
      page_problem(session.reloadProblems[reportedReloadProblems].c_str());
    MirrorControls();
  } else {
    lastFrameMs = -1;  // the story goes on from where it stopped, not from the time away
  }
  if (runs || redraw) {
    const double drawStart = now;
    canvas->Draw(engine);
    now = emscripten_get_now();
    drawMsTotal += now - drawStart;
    redraw = false;
    const PageCanvas::Stats& s = canvas->LastFrame();
    if (firstFrameMs < 0) {
      firstFrameMs = now;
      page_first_frame();
    } else if (s.picturesWaited > 0) {
      ++framesWaited;
      picturesWaited += s.picturesWaited;
    }
    workMs.push_back(static_cast<float>(now - start));
    maxDrawCalls = std::max(maxDrawCalls, target.DrawCallsLastFrame());
    maxRuns = std::max(maxRuns, s.drawCalls);
    drawCalls += target.DrawCallsLastFrame();
    peakPageBytes = std::max(peakPageBytes, s.pictureBytes);
  }
  while (now - start < kDecodeWhileUnderMs && decoder.WorkOne()) now = emscripten_get_now();
}

void FrameCallback(void* page) { static_cast<Page*>(page)->Frame(); }

double Percentile(std::vector<float> v, double p) {
  if (v.empty()) return 0;
  const size_t at = std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(at), v.end());
  return v[at];
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Start

bool MakeContext(std::string& why) {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = false;
  attrs.depth = false;
  attrs.stencil = false;
  attrs.antialias = false;
  attrs.premultipliedAlpha = false;
  attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(kCanvas, &attrs);
  if (ctx <= 0) {
    why = "this browser gives the page no WebGL 2";
    return false;
  }
  emscripten_webgl_make_context_current(ctx);
  return true;
}

// Pictures too large for a page, or a screen group that needs more pages than allowed, are
// load problems, reported as the loader's are.
bool PicturesFitPages(const Engine& engine, const std::string& folder) {
  const std::vector<LoadProblem> problems = CheckPicturePages(engine, folder);
  if (problems.empty()) return true;
  for (const LoadProblem& p : problems) page_problem(p.Line().c_str());
  page_problem(LoadFailedLine(problems.size()).c_str());
  return false;
}

}  // namespace

void RunPage(Session& session) {
  auto page = std::make_unique<Page>(session);
  Engine& engine = page->engine;
  std::string why;
  if (!MakeContext(why) || !page->target.Init(why)) {
    page_no_webgl(why.c_str());
    return;
  }
  double w = 0, h = 0;
  emscripten_get_element_css_size(kCanvas, &w, &h);
  page->Resize(w, h, emscripten_get_device_pixel_ratio());

  page->haveAudio = page->audio.Open();
  session.SetAudio(page->haveAudio ? static_cast<AudioBackend*>(&page->audio) : &page->silent);
  engine.urlOpener = [](std::string_view url) { page_open_url(std::string(url).c_str()); };
  engine.announcer = [](std::string_view text) { page_announce(std::string(text).c_str()); };
  // The browser's own setting turns reduced motion on; the settings panel may turn it off.
  if (page_prefers_reduced_motion()) engine.SetReducedMotion(true);

  if (!LoadOrReport(session, [](const std::string& line) { page_problem(line.c_str()); })) return;
  const std::string folder = std::filesystem::path(session.ScenePath()).parent_path().string();
  if (!PicturesFitPages(engine, folder)) return;

  page->decoder.Request(PageCanvas::FirstPictures(engine));
  page->canvas = std::make_unique<PageCanvas>(
      page->target, [](const std::string& line) { page_warning(line.c_str()); }, &page->decoder);
  page->canvas->SetSceneFolder(folder);
  page->state.SetLoaded();
  page->UpdateSound();
  gPage = page.release();  // lives as long as the page
  emscripten_set_main_loop_arg(FrameCallback, gPage, 0, false);
}

}  // namespace ss::web

// ---------------------------------------------------------------------------------------------
// [SECTION] Events (called by page/page.js; before the story has loaded they do nothing)

using ss::web::gPage;

extern "C" {

// kind: 0 down, 1 move, 2 up, 3 cancelled. x, y: CSS pixels from the canvas's top left.
EMSCRIPTEN_KEEPALIVE void ss_pointer(int kind, int id, double x, double y) {
  if (!gPage || !gPage->state.Loaded() || gPage->ended) return;
  ss::web::Page& p = *gPage;
  if (kind == 0 || kind == 2) p.UpdateSound();  // a gesture: the sound may start now
  if (p.state.TurnCard()) return;
  const float px = p.ToPixelsX(x), py = p.ToPixelsY(y);
  switch (kind) {
    case 0:
      if (p.pointer.Down(id)) p.engine.PointerDown(px, py);
      break;
    case 1:
      if (p.pointer.Owns(id)) p.engine.PointerMove(px, py);
      break;
    case 2:
      if (p.pointer.Up(id)) p.engine.PointerUp(px, py);
      break;
    default:
      if (p.pointer.Up(id))
        p.engine.PointerUp(ss::web::kCancelledPointerAt, ss::web::kCancelledPointerAt);
      break;
  }
}

// Returns 1 when the story takes the key (the page then keeps it from the browser).
EMSCRIPTEN_KEEPALIVE int ss_key(const char* domKey) {
  ss::Key key;
  if (!domKey || !ss::web::KeyFromDom(domKey, key)) return 0;
  if (!gPage || !gPage->state.Loaded() || gPage->ended) return 1;
  // Tab past the story's last control goes on to the page's own, so the keyboard is never
  // trapped in the canvas; coming back, Tab starts again from the story's first control.
  if ((key == ss::Key::Tab || key == ss::Key::ShiftTab) &&
      ss::TabWouldWrap(gPage->engine, key == ss::Key::Tab)) {
    gPage->engine.SetSelected(nullptr);
    gPage->redraw = true;
    return 0;
  }
  gPage->UpdateSound();
  if (gPage->state.StoryRuns()) gPage->engine.KeyPress(key);
  return 1;
}

EMSCRIPTEN_KEEPALIVE void ss_resize(double cssW, double cssH, double dpr) {
  if (gPage) gPage->Resize(cssW, cssH, dpr);
}

EMSCRIPTEN_KEEPALIVE void ss_visibility(int hidden) {
  if (!gPage) return;
  gPage->state.SetHidden(hidden != 0);
  if (hidden) gPage->LetGoOfPointer();
  gPage->UpdateSound();
  gPage->redraw = true;
}

EMSCRIPTEN_KEEPALIVE void ss_fullscreen(int on) {
  if (gPage) gPage->engine.fullscreen = on != 0;
}

// The story's own ways to a web address and to the screen reader, for the page's checks.
EMSCRIPTEN_KEEPALIVE void ss_open_url(const char* url) {
  if (gPage && url) gPage->engine.OpenUrl(url);
}
EMSCRIPTEN_KEEPALIVE void ss_announce(const char* text) {
  if (gPage && text) gPage->engine.Announce(text);
}

// The controls the page mirrors for screen readers, by name: pressed (a tap at the centre), a
// slider moved to a value, the focus given. A name that is no longer a usable control (the
// mirror is a frame behind) does nothing; each returns 1 when it acted.
EMSCRIPTEN_KEEPALIVE int ss_press(const char* name) {
  if (!gPage || !name || !gPage->state.StoryRuns()) return 0;
  gPage->UpdateSound();  // a press is a gesture: the sound may start now
  return ss::web::PressControl(gPage->engine, name) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int ss_slide(const char* name, double value) {
  if (!gPage || !name || !gPage->state.StoryRuns()) return 0;
  return ss::web::SlideControl(gPage->engine, name, static_cast<float>(value)) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int ss_focus(const char* name) {
  if (!gPage || !name || !gPage->state.StoryRuns()) return 0;
  return ss::web::FocusControl(gPage->engine, name) ? 1 : 0;
}

// Where an element is, in CSS pixels from the canvas's top left (its rectangle's bounds),
// whether it is shown and, shown, takes taps (a button, tick box or slider), its caption's words
// and a button's listeners, as JSON: the page's checks find controls and captions by name.
EMSCRIPTEN_KEEPALIVE const char* ss_where(const char* name) {
  static std::string out;
  if (!gPage || !name) return "{}";
  ss::Engine& e = gPage->engine;
  const ss::Element* el = ss::ResolveElementName(e, name);
  if (!el) return "{}";
  const ss::Affine world = el->WorldTransform();
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const ss::Vec2 corner : {ss::Vec2{-0.5f, -0.5f}, ss::Vec2{0.5f, -0.5f}, ss::Vec2{0.5f, 0.5f},
                                ss::Vec2{-0.5f, 0.5f}}) {
    const ss::Vec2 w =
        e.DesignToWindow(world.Apply({corner.x * el->size.x, corner.y * el->size.y}));
    x0 = std::min(x0, w.x), x1 = std::max(x1, w.x), y0 = std::min(y0, w.y), y1 = std::max(y1, w.y);
  }
  const ss::Vec2 c = e.WindowCentreOf(*el);
  const double toCss = gPage->cssW / gPage->pixelW;
  char buf[320];
  std::snprintf(buf, sizeof buf,
                "{\"x\":%.1f,\"y\":%.1f,\"left\":%.1f,\"top\":%.1f,\"right\":%.1f,"
                "\"bottom\":%.1f,\"shown\":%s,\"interactable\":%s",
                c.x * toCss, c.y * toCss, x0 * toCss, y0 * toCss, x1 * toCss, y1 * toCss,
                el->ActiveInHierarchy() ? "true" : "false",
                el->ActiveInHierarchy() && ss::ControlInteractable(*el) ? "true" : "false");
  out = buf;
  if (el->caption) {
    out += ",\"text\":";
    ss::AppendJsonString(out, el->caption->text);
  }
  if (el->button) {  // what a tap on it would do now, by the story's labels
    out += ",\"listeners\":[";
    for (const ss::CodeListener& l : el->button->CodeListeners()) {
      if (out.back() != '[') out += ',';
      ss::AppendJsonString(out, l.label);
    }
    out += ']';
  }
  out += '}';
  return out.c_str();
}

// The frame figures so far, as JSON.
EMSCRIPTEN_KEEPALIVE const char* ss_stats() {
  static std::string out;
  if (!gPage) return "{}";
  const ss::web::Page& p = *gPage;
  const size_t frames = p.workMs.size();
  char buf[640];
  std::snprintf(buf, sizeof buf,
                "{\"frames\":%zu,\"firstFrameMs\":%.1f,\"workMedianMs\":%.3f,\"workP95Ms\":%.3f,"
                "\"stepMeanMs\":%.3f,\"drawMeanMs\":%.3f,"
                "\"drawCallsMax\":%d,\"drawCallsMean\":%.2f,\"runsMax\":%d,\"pagesPeakMiB\":%.1f,"
                "\"framesWaited\":%ld,\"picturesWaited\":%ld,\"screenWidth\":%d,"
                "\"screenHeight\":%d,\"storyRuns\":%s,\"turnCard\":%s,\"reducedMotion\":%s}",
                frames, p.firstFrameMs, ss::web::Percentile(p.workMs, 0.5),
                ss::web::Percentile(p.workMs, 0.95), frames ? p.stepMsTotal / frames : 0.0,
                frames ? p.drawMsTotal / frames : 0.0, p.maxDrawCalls,
                frames ? static_cast<double>(p.drawCalls) / frames : 0.0, p.maxRuns,
                static_cast<double>(p.peakPageBytes) / (1 << 20), p.framesWaited, p.picturesWaited,
                p.engine.screenWidth, p.engine.screenHeight, p.state.StoryRuns() ? "true" : "false",
                p.state.TurnCard() ? "true" : "false", p.engine.ReducedMotion() ? "true" : "false");
  out = buf;
  return out.c_str();
}

}  // extern "C"
