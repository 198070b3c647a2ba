/*
 * Draws the engine's frame into a plain memory surface and hands out the pixels or a PNG. Both
 * entry points make a Target, draw through DrawInto and then read the surface directly.
 * RenderToPixels builds a new Target on each call, while RenderToPng keeps one in static storage
 * along with the warnings already printed. The chosen scene folder is shared static state, used
 * when the caller names none.
 */
#include "offscreen.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>

#include "canvas.hpp"
#include "platform/engine.hpp"
#include "stb_image_write.h"

namespace ss {
namespace {
namespace fs = std::filesystem;

constexpr int kMaxSide = 16384;

// Owns the surface, the renderer drawing on it and the canvas using that renderer, and releases
// them in the reverse order. Copying is disabled because two owners would free the same objects.
struct Target {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<Canvas> canvas;

  Target() = default;
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;
  ~Target() {
    canvas.reset();  // its textures go before their renderer
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  bool Make(int w, int h, Canvas::Warn warn, std::string& error) {
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
      error = "cannot draw a " + std::to_string(w) + " x " + std::to_string(h) + " picture";
      return false;
    }
    // RGBA32 means the bytes lie as R, G, B, A in memory on any machine, which the row copy and
    // the PNG writer below rely on.
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    // Also covers a failed surface, since the renderer then stays null. Whatever was made is left
    // to the destructor.
    if (!renderer) {
      error = std::string("cannot make a software renderer (SDL: ") + SDL_GetError() + ")";
      return false;
    }
    canvas = std::make_unique<Canvas>(renderer, std::move(warn));
    return true;
  }
};

// The deepest folder holding every picture and sound of the scene, or its parent if the fonts
// are there instead (a scene whose only pictures lie in art/).
std::string GuessSceneFolder(const Engine& engine) {
  std::vector<fs::path> files;
  for (const Sprite& s : engine.sprites) files.emplace_back(s.path);
  for (const SoundClip& s : engine.soundClips) files.emplace_back(s.path);
  // With no files there is nothing to compare, and the folder stays empty.
  if (files.empty()) return {};
  fs::path common = files.front().parent_path();
  for (const fs::path& f : files) {
    const fs::path dir = f.parent_path();
    fs::path shared;
    // Compares whole path components, not characters: /s/art and /s/artwork share /s. Each file
    // can only shorten `common`.
    for (auto a = common.begin(), b = dir.begin(); a != common.end() && b != dir.end() && *a == *b;
         ++a, ++b)
      shared /= *a;
    common = shared;
  }
  std::error_code ec;
  // The parent is taken only when the common folder has no fonts itself. Lookup errors count as
  // "not there".
  if (!fs::exists(common / "fonts", ec) && fs::exists(common.parent_path() / "fonts", ec))
    return common.parent_path().string();
  return common.string();
}

std::string& ChosenFolder() {
  static std::string folder;
  return folder;
}

bool DrawInto(Target& t, Engine& engine, const std::string& folder) {
  t.canvas->SetSceneFolder(folder.empty() ? GuessSceneFolder(engine) : folder);
  t.canvas->Draw(engine);
  // SDL may still hold queued drawing commands; the callers read the surface's memory straight
  // away, so these must be carried out first.
  SDL_RenderFlush(t.renderer);
  return true;
}

}  // namespace

void SetOffscreenSceneFolder(const std::string& folder) { ChosenFolder() = folder; }

bool RenderToPixels(Engine& engine, const std::string& sceneFolder, OffscreenImage& out,
                    std::string& error, const std::function<void(const std::string&)>& warn) {
  Target t;
  if (!t.Make(engine.screenWidth, engine.screenHeight, warn, error)) return false;
  DrawInto(t, engine, sceneFolder.empty() ? ChosenFolder() : sceneFolder);
  out.drawCalls = t.canvas->LastFrame().drawCalls;
  SDL_Surface* s = t.surface;
  out.w = s->w;
  out.h = s->h;
  out.rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
  SDL_LockSurface(s);
  // Rows are copied one by one because `pitch`, the surface's row length in bytes, may exceed w *
  // 4, while `rgba` is packed without gaps.
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&out.rgba[static_cast<size_t>(y) * s->w * 4],
                static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                static_cast<size_t>(s->w) * 4);
  SDL_UnlockSurface(s);
  return true;
}

bool RenderToPng(Engine& engine, const std::string& path, std::string& error) {
  // Kept between screenshots of one run, so that pictures are decoded once and each warning is
  // printed once; rebuilt when the screen size changes.
  static std::unique_ptr<Target> cached;
  static std::set<std::string> printed;
  if (!cached || cached->surface->w != engine.screenWidth ||
      cached->surface->h != engine.screenHeight) {
    cached = std::make_unique<Target>();
    auto warn = [](const std::string& line) {
      // insert reports true only for a line not seen before. The set outlives the Target, so a
      // change of screen size does not repeat warnings.
      if (printed.insert(line).second) std::fprintf(stderr, "%s\n", line.c_str());
    };
    if (!cached->Make(engine.screenWidth, engine.screenHeight, warn, error)) {
      // Drops the half-made Target, so that the next call tries again instead of drawing through a
      // null canvas.
      cached.reset();
      return false;
    }
  }
  DrawInto(*cached, engine, ChosenFolder());
  SDL_Surface* s = cached->surface;
  // Written through our own file, so that a full disk is reported rather than taken for success.
  struct Sink {
    std::FILE* f;
    bool ok;
  } sink{std::fopen(path.c_str(), "wb"), true};
  if (sink.f) {
    SDL_LockSurface(s);
    // The encoder does not learn of a failed write, so the callback notes it in `ok` and skips the
    // remaining pieces. `ok` is read after the encoder returns, because && evaluates left to
    // right.
    sink.ok = stbi_write_png_to_func(
                  [](void* c, void* data, int size) {
                    auto* k = static_cast<Sink*>(c);
                    k->ok = k->ok &&
                            std::fwrite(data, 1, static_cast<size_t>(size), k->f) == size_t(size);
                  },
                  &sink, s->w, s->h, 4, s->pixels, s->pitch) &&
              sink.ok;
    SDL_UnlockSurface(s);
    // fclose stands first so that the file is closed even after a failure. Its result matters, as
    // buffered bytes may be written only then.
    sink.ok = std::fclose(sink.f) == 0 && sink.ok;
  }
  if (!sink.f || !sink.ok) {
    error = "cannot write the picture '" + path + "'";
    return false;
  }
  return true;
}

}  // namespace ss
