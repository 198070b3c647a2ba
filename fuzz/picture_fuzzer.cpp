// Fuzzes picture loading: the loader's checks of a PNG (header, chunk layout, sizes) and the
// window front end's decoder and the pixel operations the atlas runs on what it decodes
// (outline colouring, resampling to a detail level, edge repeating).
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
    ss::Resample(picture, picture.w / 2, picture.h / 3);
    ss::Extrude(picture, 2);
  }
  if (problems.empty() && engine.sprites.size() == 1) {
    // The path the window takes: the picture must still have the size the loader read, and is
    // made ready at a lower detail with its edge repeated, as an atlas page holds it.
    ss::PictureJob job;
    job.index = 0;
    job.path = path.string();
    job.w = static_cast<int>(engine.sprites[0].nativeSize.x);
    job.h = static_cast<int>(engine.sprites[0].nativeSize.y);
    job.eighths = 3;
    job.pad = 1;
    ss::PreparePicture(job, limits);
  }
  return 0;
}
