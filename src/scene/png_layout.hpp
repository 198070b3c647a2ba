// The layout of a PNG file, walked from chunk header to chunk header without decoding anything:
// the header chunk first and well formed, picture data present and opening as a zlib stream, the
// end chunk before the file ends, and no chunk claiming more bytes than the file holds. The
// loader checks every picture this way before a scene is accepted, and the decoder before it
// decodes (an image library trusts a chunk's length and allocates it before reading it).
#pragma once
#include <cstdint>
#include <string>

namespace ss {

// `read(offset, out, n)` reads n bytes at offset; false when it cannot. `size` is the file's.
// Returns why the picture cannot be decoded, or an empty string.
template <class Read>
std::string PngLayoutProblem(Read&& read, uint64_t size) {
  constexpr int kMaxChunks = 1 << 16;
  auto be32 = [](const unsigned char* b) {
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
  };
  uint64_t at = 8;  // after the signature
  bool header = false, palette = false, data = false;
  unsigned char colour = 0;
  for (int n = 0; n < kMaxChunks; ++n) {
    unsigned char h[8];
    if (at + 12 > size || !read(at, h, 8)) return "the file is cut short";
    const uint32_t len = be32(h);
    const std::string type(reinterpret_cast<char*>(h + 4), 4);
    if (len > 0x7fffffffu || at + 12 + len > size) return "the file is cut short";
    if (!header && type != "IHDR") return "its header chunk is not first";
    unsigned char b[13] = {};
    const size_t want = type == "IHDR" ? 13 : type == "IDAT" && !data ? 2 : 0;
    if (want && (len < want || !read(at + 8, b, want))) return "its " + type + " chunk is damaged";
    if (type == "IHDR") {
      if (header || len != 13) return "its header chunk is damaged";
      header = true;
      colour = b[9];
      const unsigned depth = b[8];
      const bool ok =
          (colour == 0 && (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)) ||
          (colour == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8)) ||
          ((colour == 2 || colour == 4 || colour == 6) && (depth == 8 || depth == 16));
      if (!ok || b[10] != 0 || b[11] != 0 || b[12] > 1)
        return "its header gives a colour type, depth or method that does not exist";
    } else if (type == "PLTE") {
      palette = true;
    } else if (type == "IDAT") {
      if (!data && ((b[0] & 0x0f) != 8 || ((b[0] << 8) | b[1]) % 31 != 0 || (b[1] & 0x20)))
        return "its picture data is not a zlib stream";
      data = true;
    } else if (type == "IEND") {
      if (!data) return "it holds no picture data";
      if (colour == 3 && !palette) return "it has no palette for its colours";
      return {};
    }
    at += 12 + len;
  }
  return "it has too many chunks";
}

}  // namespace ss
