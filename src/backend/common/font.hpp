// Caption fonts (TrueType, through stb_truetype) and caption layout: word wrapping, line breaks,
// alignment and vertical centring in a caption's box.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/components.hpp"
#include "platform/math.hpp"

struct stbtt_fontinfo;

namespace ss {

class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Reads and checks a font file (size limit, and every table the rasteriser reads lies inside
  // the file, so a truncated or damaged file is refused instead of read out of bounds).
  bool Load(const std::string& path, std::string& error);
  bool Loaded() const { return info_ != nullptr; }

  int GlyphIndex(uint32_t codepoint) const;
  // Font units to pixels for a font size given as pixels per em.
  float ScaleForEm(float em) const;
  int Ascent() const { return ascent_; }    // font units, up from the baseline
  int Descent() const { return descent_; }  // font units, negative below the baseline
  int LineGap() const { return lineGap_; }
  int Advance(int glyph) const;  // font units
  int Kern(int left, int right) const;
  // The glyph's bitmap box at a scale, in pixels relative to the pen position (y down).
  void Box(int glyph, float scale, int& x0, int& y0, int& x1, int& y1) const;
  // Renders coverage (0..255) into a w x h block of rows `stride` bytes apart.
  void Render(int glyph, float scale, unsigned char* out, int w, int h, int stride) const;

  static constexpr uintmax_t kMaxBytes = 32u << 20;

 private:
  std::vector<unsigned char> data_;
  std::unique_ptr<stbtt_fontinfo> info_;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

// One glyph of a laid-out caption: the pen position on its baseline, in the caption box's local
// space (origin at the box centre, y up, units of design pixels before the element's transform).
struct LaidGlyph {
  int glyph;
  float x, y;
};

// Lays a caption out: lines break at '\n' and, when the box has a width, between words (a word
// wider than the box breaks between letters); each line is aligned within the box width; the
// block of lines is centred vertically on the box. `em` is the font size in design pixels.
void LayoutText(const Font& font, std::string_view utf8, float em, Vec2 box, Align align,
                std::vector<LaidGlyph>& out);

// Decodes UTF-8; a malformed sequence gives U+FFFD and moves on by one byte.
uint32_t NextCodepoint(std::string_view s, size_t& i);

}  // namespace ss
