// Fuzzes caption fonts: the front end's checks of a font file, then every call the canvas makes
// on a font it accepted (glyph lookup, metrics, kerning, boxes, rendering, layout).
#include <string>
#include <vector>

#include "font.hpp"
#include "scratch.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto path = ss::fuzz::Scratch() / "f.ttf";
  ss::fuzz::WriteFile(path, data, size);
  ss::Font font;
  std::string error;
  if (!font.Load(path.string(), error)) return 0;

  const float scale = font.ScaleForEm(48);
  std::vector<unsigned char> pixels(256 * 256);
  int previous = -1;
  for (uint32_t cp :
       {0x20u, 0x41u, 0x61u, 0x67u, 0x2Cu, 0xE9u, 0x2019u, 0xFFFDu, 0x1F600u, 0x10FFFFu}) {
    const int glyph = font.GlyphIndex(cp);
    font.Advance(glyph);
    if (previous >= 0) font.Kern(previous, glyph);
    previous = glyph;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    font.Box(glyph, scale, x0, y0, x1, y1);
    const int w = x1 - x0, h = y1 - y0;
    // The canvas renders only glyphs that fit its atlas cell.
    if (w > 0 && h > 0 && w <= 256 && h <= 256) font.Render(glyph, scale, pixels.data(), w, h, 256);
  }
  std::vector<ss::LaidGlyph> laid;
  ss::LayoutText(font, "Sepsis is a medical emergency.\nAct fast: call 112 \xe2\x80\x94 now.", 46,
                 {600, 200}, ss::Align::Center, laid);
  return 0;
}
