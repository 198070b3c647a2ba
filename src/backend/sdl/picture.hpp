// Decoding the scene's pictures (PNG) into RGBA pixels, with size limits checked before any
// decoding, and the small pixel operations the atlas needs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ss {

struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;  // rows top first, 4 bytes a pixel, straight alpha
};

struct PictureLimits {
  uintmax_t maxBytes = 32u << 20;
  int maxSide = 8192;
};

// Reads a whole file of at most `maxBytes`; false with a reason otherwise.
bool ReadFileLimited(const std::string& path, uintmax_t maxBytes, std::vector<unsigned char>& out,
                     std::string& error);

// Decodes a PNG file. The file size and the dimensions in its header are checked against the
// limits before the pixels are decoded.
bool DecodePicture(const std::string& path, const PictureLimits& limits, Picture& out,
                   std::string& error);

// Gives fully transparent pixels next to visible ones the colour of those neighbours, so that
// filtering at a picture's outline blends towards its own colour instead of black.
void BleedIntoTransparent(Picture& p);

// Box-filters the picture down by a whole factor (factor >= 2), in premultiplied alpha.
Picture Downscale(const Picture& p, int factor);

}  // namespace ss
