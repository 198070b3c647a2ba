// [SECTION] Input     keys, full screen, web addresses
// [SECTION] Pacing    vertical blank, or a frame deadline where the renderer has none
// [SECTION] Window    opening, loading, the frame loop, closing
#include "window.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "backend/common/groups.hpp"
#include "canvas.hpp"
#include "input.hpp"
#include "mixer_audio.hpp"

namespace ss {
namespace {

constexpr const char* kTitle = "Sepsis: know the signs";
// A longer gap between frames (a stall, a drag of the window) counts as this much.
constexpr double kMaxFrameTime = 0.1;

// Taken while the program's statics are set up: the start of the run, near enough.
const auto gProgramStart = std::chrono::steady_clock::now();

// ---------------------------------------------------------------------------------------------
// [SECTION] Input

// Shift+Tab and Alt+Left are keys of their own; any other modifier leaves a key to the desktop.
bool KeyFor(const SDL_Keysym& key, Key& out) {
  const bool shift = key.mod & KMOD_SHIFT, alt = key.mod & KMOD_ALT;
  if (key.mod & (KMOD_CTRL | KMOD_GUI)) return false;
  if (alt) {
    if (key.sym != SDLK_LEFT || shift) return false;
    out = Key::AltLeft;
    return true;
  }
  switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      out = Key::Return;
      return true;
    case SDLK_SPACE:
      out = Key::Space;
      return true;
    case SDLK_ESCAPE:
      out = Key::Escape;
      return true;
    case SDLK_m:
      out = Key::M;
      return true;
    case SDLK_TAB:
      out = shift ? Key::ShiftTab : Key::Tab;
      return true;
    case SDLK_LEFT:
      out = Key::Left;
      return true;
    case SDLK_RIGHT:
      out = Key::Right;
      return true;
    case SDLK_UP:
      out = Key::Up;
      return true;
    case SDLK_DOWN:
      out = Key::Down;
      return true;
    case SDLK_HOME:
      out = Key::Home;
      return true;
    case SDLK_END:
      out = Key::End;
      return true;
    case SDLK_PAGEUP:
      out = Key::PageUp;
      return true;
    case SDLK_PAGEDOWN:
      out = Key::PageDown;
      return true;
    case SDLK_BACKSPACE:
      out = Key::Backspace;
      return true;
    default:
      return false;
  }
}

// Held down, only the keys that step a slider or move among options repeat.
bool Repeats(Key k) {
  return k == Key::Left || k == Key::Right || k == Key::Up || k == Key::Down || k == Key::PageUp ||
         k == Key::PageDown;
}

void SetFullscreen(SDL_Window* window, Engine& engine, bool on) {
  if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    engine.fullscreen = on;
}

// Only web addresses go to the browser.
void OpenUrl(std::string_view url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    std::fprintf(stderr, "sepsis-story: not opening '%.*s': not a web address\n",
                 static_cast<int>(url.size()), url.data());
    return;
  }
  const std::string u(url);
  if (SDL_OpenURL(u.c_str()) != 0)
    std::fprintf(stderr, "sepsis-story: cannot open %s (SDL: %s)\n", u.c_str(), SDL_GetError());
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Pacing

// With vertical sync, presenting waits for the blank and nothing else is needed. Without it
// (a software renderer, a minimised window, or a driver that accepts vertical sync and then
// does not wait, as under Xvfb) each frame waits for its deadline at the display's rate, so the
// loop neither spins nor drifts.
class Pacer {
 public:
  void Start(SDL_Window* window, bool vsync) {
    vsync_ = vsync;
    SDL_DisplayMode mode;
    int hz = 60;
    if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0)
      hz = mode.refresh_rate;
    period_ = SDL_GetPerformanceFrequency() / static_cast<Uint64>(hz);
    next_ = SDL_GetPerformanceCounter() + period_;
    checkFrom_ = SDL_GetPerformanceCounter();
  }
  void AfterPresent(bool minimised) {
    const Uint64 now = SDL_GetPerformanceCounter();
    if (vsync_ && ++checked_ == kCheckFrames) {
      // Presents that come back much faster than the display's rate are not being paced.
      if (now - checkFrom_ < period_ * kCheckFrames / 2) vsync_ = false;
    }
    if (vsync_ && !minimised) return;
    if (now < next_) {
      SDL_Delay(static_cast<Uint32>((next_ - now) * 1000 / SDL_GetPerformanceFrequency()));
      next_ += period_;
    } else {
      next_ = now + period_;  // behind: start again from now rather than rush to catch up
    }
  }

 private:
  static constexpr Uint64 kCheckFrames = 10;
  bool vsync_ = true;
  Uint64 period_ = 0, next_ = 0, checkFrom_ = 0, checked_ = 0;
};

// Standard error, silenced for a moment: alsa-lib reports a missing sound card there in several
// lines of its own before SDL moves on, and the program's one line says the same.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(2);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, 2);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

bool OpenAudio(MixerAudio& mixer) {
  std::string error;
  if (std::getenv("SDL_AUDIODRIVER")) return mixer.Open(error);  // a chosen driver may speak
  QuietStderr quiet;
  return mixer.Open(error);
}

// SS_FRAME_STATS=1: one summary on exit. SS_FRAME_STATS=2 adds a line whenever the group being
// played changes, a frame waits for a picture or takes more draw calls than any before it.
struct FrameStats {
  int level = std::getenv("SS_FRAME_STATS") ? std::atoi(std::getenv("SS_FRAME_STATS")) : 0;
  bool enabled = level > 0;
  double firstPresentMs = -1;
  long long firstPresentWallUs = 0;
  long frames = 0;
  long long drawCalls = 0;
  int minCalls = 1 << 30, maxCalls = 0, firstCalls = -1, maxCallsGroup = -1, maxPages = 0;
  int maxGlyphSide = 0;
  double longestGapMs = 0;  // between two presents
  size_t firstBytes = 0, peakBytes = 0, peakWaitingBytes = 0;
  int firstReady = 0, firstPages = 0, firstWaited = 0, lastGroup = -2;
  long framesWaited = 0, picturesWaited = 0;  // after the first frame
  std::vector<float> workMs;                  // each frame's step and draw, before presenting
  std::chrono::steady_clock::time_point lastPresent;

  static double MiB(size_t bytes) { return static_cast<double>(bytes) / (1 << 20); }

  static double Percentile(std::vector<float> v, double p) {
    if (v.empty()) return 0;
    const size_t at = std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(at), v.end());
    return v[at];
  }

  void Frame(const Canvas::Stats& s, size_t decoderWaitingBytes, double workMsOfFrame) {
    if (!enabled) return;
    workMs.push_back(static_cast<float>(workMsOfFrame));
    const auto now = std::chrono::steady_clock::now();
    if (frames > 0)
      longestGapMs = std::max(longestGapMs,
                              std::chrono::duration<double, std::milli>(now - lastPresent).count());
    lastPresent = now;
    if (firstPresentMs < 0) {
      firstPresentMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                 gProgramStart)
                           .count();
      timespec ts;
      clock_gettime(CLOCK_REALTIME, &ts);
      firstPresentWallUs = static_cast<long long>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
      firstCalls = s.drawCalls;
      firstBytes = s.pictureBytes;
      firstReady = s.picturesReady;
      firstPages = s.pages;
      firstWaited = s.picturesWaited;
    } else if (s.picturesWaited > 0) {
      ++framesWaited;
      picturesWaited += s.picturesWaited;
    }
    if (level > 1 && (s.currentGroup != lastGroup || (frames > 0 && s.picturesWaited > 0) ||
                      s.drawCalls > maxCalls))
      std::fprintf(stderr,
                   "sepsis-story: frame %ld: group %d, %d draw calls, %d pictures waited for, "
                   "%d groups on %d pages, %.1f MiB, %d hidden\n",
                   frames, s.currentGroup, s.drawCalls, s.picturesWaited, s.groupsResident, s.pages,
                   MiB(s.pictureBytes), s.hiddenCommands);
    lastGroup = s.currentGroup;
    ++frames;
    drawCalls += s.drawCalls;
    minCalls = std::min(minCalls, s.drawCalls);
    if (s.drawCalls > maxCalls) {
      maxCalls = s.drawCalls;
      maxCallsGroup = s.currentGroup;
    }
    maxPages = std::max(maxPages, s.pages);
    maxGlyphSide = std::max(maxGlyphSide, s.glyphPageSide);
    peakBytes = std::max(peakBytes, s.pictureBytes);
    peakWaitingBytes = std::max(peakWaitingBytes, decoderWaitingBytes);
  }
  void Print() const {
    if (!enabled || frames == 0) return;
    std::fprintf(
        stderr,
        "sepsis-story: frame stats: first frame presented %.1f ms after start (wall clock "
        "%lld us); %ld frames, longest gap %.1f ms; draw calls per frame first %d, min %d, "
        "max %d (group %d), mean %.2f; a frame's step and draw median %.3f ms, 95th "
        "percentile %.3f ms\n",
        firstPresentMs, firstPresentWallUs, frames, longestGapMs, firstCalls, minCalls, maxCalls,
        maxCallsGroup, static_cast<double>(drawCalls) / frames, Percentile(workMs, 0.5),
        Percentile(workMs, 0.95));
    std::fprintf(stderr,
                 "sepsis-story: picture stats: first frame %d pictures on %d pages, %.1f MiB, %d "
                 "of them decoded in the frame; pages peak %.1f MiB (%d pages), decoded and "
                 "waiting for upload "
                 "peak %.1f MiB; after the first frame %ld frames waited for %ld pictures; glyph "
                 "page up to %d x %d\n",
                 firstReady, firstPages, MiB(firstBytes), firstWaited, MiB(peakBytes), maxPages,
                 MiB(peakWaitingBytes), framesWaited, picturesWaited, maxGlyphSide, maxGlyphSide);
  }
};

// ---------------------------------------------------------------------------------------------
// [SECTION] Window

struct SdlVideo {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  ~SdlVideo() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

// Pictures too large for a page, or a screen group that needs more pages than allowed, are
// load problems: reported as the loader's are, before the window shows.
bool PicturesFitPages(const Engine& engine, const std::string& folder) {
  const std::vector<LoadProblem> problems = CheckPicturePages(engine, folder);
  if (problems.empty()) return true;
  for (const LoadProblem& p : problems) std::fprintf(stderr, "%s\n", p.Line().c_str());
  std::fprintf(stderr, "%s\n", LoadFailedLine(problems.size()).c_str());
  return false;
}

void MatchScreen(Engine& engine, SDL_Renderer* renderer) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0) engine.SetScreenSize(w, h);
}

}  // namespace

int RunWindow(const WindowSettings& settings, Session& session) {
#ifdef __GLIBC__
  // Pictures and pages come and go in blocks of megabytes as screen groups are decoded and let
  // go. After the first such block is freed glibc would raise its threshold for giving memory
  // straight back to the system, keep later blocks in its heaps, and the memory let go of would
  // stay with the process.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
  auto noDisplay = [](const char* why) {
    std::fprintf(stderr, "sepsis-story: no display found (SDL: %s); try --headless --script FILE\n",
                 why);
    return 2;
  };
  // Without a windowing system SDL falls back to its off-screen driver, which would play the
  // story where nobody sees it; that only happens when SDL_VIDEODRIVER asks for it.
  const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
  if (!driverChosen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    return noDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
  if (!driverChosen) {
    // Try only the windowing systems that are announced, so that a missing one is not probed
    // (and does not print its own complaint).
    const bool x11 = std::getenv("DISPLAY") != nullptr,
               wayland = std::getenv("WAYLAND_DISPLAY") != nullptr;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 && wayland ? "x11,wayland" : x11 ? "x11" : "wayland");
  }
  SdlVideo video;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return noDisplay(SDL_GetError());
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!driverChosen && (driver == "offscreen" || driver == "dummy"))
    return noDisplay("no windowing system answered");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  video.window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(settings.width, 1), std::max(settings.height, 1), flags);
  if (!video.window) return noDisplay(SDL_GetError());

  Engine& engine = session.GetEngine();
  MixerAudio mixer;
  NullAudio silent;
  if (OpenAudio(mixer)) {
    session.SetAudio(&mixer);
    if (settings.mute) mixer.SetMasterMute(true);
  } else {
    std::fprintf(stderr, "sepsis-story: no audio device; playing without sound\n");
    session.SetAudio(&silent);
  }
  // Whatever happens next, the engine lets go of the mixer and the URL opener before they go.
  struct Detach {
    Session& s;
    ~Detach() {
      s.GetEngine().Clear();
      s.SetAudio(nullptr);
      s.GetEngine().urlOpener = nullptr;
    }
  } detach{session};

  engine.fullscreen = settings.fullscreen;
  engine.urlOpener = OpenUrl;
  int pw = 0, ph = 0;
  SDL_GetWindowSizeInPixels(video.window, &pw, &ph);
  engine.SetScreenSize(pw, ph);  // the camera sizer fits at creation
  if (!LoadOrReport(session)) return 3;
  std::filesystem::path folder = std::filesystem::path(session.ScenePath()).parent_path();
  if (!PicturesFitPages(engine, folder.string())) return 3;

  // The first frame's pictures decode on other threads while the renderer (a GL context: the
  // slowest step of starting) is made.
  BackgroundDecoder decoder;
  decoder.Request(Canvas::FirstPictures(engine));
  video.renderer =
      SDL_CreateRenderer(video.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!video.renderer) video.renderer = SDL_CreateRenderer(video.window, -1, SDL_RENDERER_SOFTWARE);
  if (!video.renderer) return noDisplay(SDL_GetError());
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(video.renderer, &info);
  const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  SDL_ShowWindow(video.window);

  Canvas canvas(video.renderer, {}, &decoder);
  canvas.SetSceneFolder(folder.empty() ? "." : folder.string());
  PointerInput pointer;
  Pacer pacer;
  pacer.Start(video.window, vsync);
  FrameStats stats;
  size_t reportedReloadProblems = 0;
  bool minimised = false, running = true;
  Uint64 last = SDL_GetPerformanceCounter();
  const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());

  while (running) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      switch (ev.type) {
        case SDL_QUIT:
          running = false;
          break;
        case SDL_WINDOWEVENT:
          if (ev.window.event == SDL_WINDOWEVENT_CLOSE) running = false;
          if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised = true;
          if (ev.window.event == SDL_WINDOWEVENT_RESTORED ||
              ev.window.event == SDL_WINDOWEVENT_SHOWN ||
              ev.window.event == SDL_WINDOWEVENT_MAXIMIZED)
            minimised = false;
          break;
        case SDL_KEYDOWN: {
          Key k;
          if (ev.key.keysym.sym == SDLK_F11) {
            if (!ev.key.repeat) SetFullscreen(video.window, engine, !engine.fullscreen);
          } else if (KeyFor(ev.key.keysym, k) && (!ev.key.repeat || Repeats(k))) {
            engine.KeyPress(k);
          }
          break;
        }
        default: {
          int ww = 1, wh = 1, ow = 1, oh = 1;
          SDL_GetWindowSize(video.window, &ww, &wh);
          SDL_GetRendererOutputSize(video.renderer, &ow, &oh);
          const Vec2 perPoint{static_cast<float>(ow) / std::max(ww, 1),
                              static_cast<float>(oh) / std::max(wh, 1)};
          pointer.Handle(ev, engine, perPoint, {static_cast<float>(ow), static_cast<float>(oh)});
          break;
        }
      }
    }
    if (!running) break;
    MatchScreen(engine, video.renderer);
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = std::min(kMaxFrameTime, static_cast<double>(now - last) / ticks);
    const auto workStart = std::chrono::steady_clock::now();
    last = now;
    if (!session.Step(dt)) break;
    for (; reportedReloadProblems < session.reloadProblems.size(); ++reportedReloadProblems)
      std::fprintf(stderr, "%s\n", session.reloadProblems[reportedReloadProblems].c_str());
    canvas.Draw(engine);
    const double workMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - workStart)
            .count();
    SDL_RenderPresent(video.renderer);
    stats.Frame(canvas.LastFrame(), stats.enabled ? decoder.WaitingBytes() : 0, workMs);
    pacer.AfterPresent(minimised);
  }
  stats.Print();
  return 0;
}

}  // namespace ss
