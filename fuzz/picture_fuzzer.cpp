// Fuzzes picture loading: the loader's checks of a PNG (header, chunk layout, sizes) and the
// window front end's decoder and the pixel operations the atlas runs on what it decodes.
#include <string>

#include "picture.hpp"
#include "scene/loader.hpp"
#include "scratch.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto path = ss::fuzz::Scratch() / "p.png";
  ss::fuzz::WriteFile(path, data, size);

  static const ss::TypeRegistry none;
  ss::Engine engine;
  const auto problems =
      ss::LoadSceneText(R"({"elements": [{"name": "P", "image": {"sprite": "p.png"}}]})",
                        "scene.json", ss::fuzz::Scratch().string(), engine, none);

  // Small limits keep each input fast; the checks are the same at any size.
  ss::PictureLimits limits;
  limits.maxBytes = 1u << 20;
  limits.maxSide = 1024;
  ss::Picture picture;
  std::string error;
  if (ss::DecodePicture(path.string(), limits, picture, error)) {
    ss::BleedIntoTransparent(picture);
    ss::Downscale(picture, 2);
    ss::Downscale(picture, 7);
  }
  if (problems.empty() && engine.sprites.size() == 1) {
    // The path the window takes: the picture must still have the size the loader read.
    ss::PictureJob job{0, path.string(), static_cast<int>(engine.sprites[0].nativeSize.x),
                       static_cast<int>(engine.sprites[0].nativeSize.y)};
    ss::PreparePicture(job, limits);
  }
  return 0;
}
