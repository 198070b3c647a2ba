#include "font.hpp"

#include <cmath>
#include <cstring>

#include "picture.hpp"
#include "stb_truetype.h"

namespace ss {
namespace {

// ---------------------------------------------------------------------------------------------
// [SECTION] Checking a font file before the rasteriser sees it

struct Reader {
  const unsigned char* p;
  size_t size;
  bool Has(size_t off, size_t len) const { return off <= size && len <= size - off; }
  uint32_t U16(size_t o) const { return Has(o, 2) ? (uint32_t(p[o]) << 8) | p[o + 1] : 0; }
  uint32_t U32(size_t o) const { return Has(o, 4) ? (U16(o) << 16) | U16(o + 2) : 0; }
};

struct Table {
  size_t offset = 0, length = 0;
  bool found = false;
};

// Where the first font of the file starts: 0, or the first entry of a collection's table.
// (stb_truetype's own lookup reads the header without checking the file is that long.)
bool FirstFontOffset(const Reader& r, size_t& out) {
  if (!r.Has(0, 12)) return false;
  if (r.U32(0) == 0x74746366u /* ttcf */) {
    if (!r.Has(12, 4) || r.U32(8) == 0) return false;
    out = r.U32(12);
    return r.Has(out, 12);
  }
  out = 0;
  return true;
}

bool CheckSfnt(const std::vector<unsigned char>& data, size_t& base, std::string& error) {
  const Reader r{data.data(), data.size()};
  if (!FirstFontOffset(r, base)) {
    error = "it is not a TrueType or OpenType font";
    return false;
  }
  const uint32_t version = r.U32(base);
  if (version != 0x00010000u && version != 0x74727565u /* true */ &&
      version != 0x4F54544Fu /* OTTO */) {
    error = "it is not a TrueType or OpenType font";
    return false;
  }
  const uint32_t numTables = r.U16(base + 4);
  if (!r.Has(base + 12, size_t(numTables) * 16)) {
    error = "its table directory is cut short";
    return false;
  }
  Table head, hhea, hmtx, maxp, loca, glyf, cmap, cff;
  for (uint32_t i = 0; i < numTables; ++i) {
    const size_t rec = base + 12 + size_t(i) * 16;
    const size_t off = r.U32(rec + 8), len = r.U32(rec + 12);
    if (!r.Has(off, len)) {
      error = "the file is cut short or damaged (a table lies beyond its end)";
      return false;
    }
    const std::string tag(reinterpret_cast<const char*>(data.data() + rec), 4);
    Table t{off, len, true};
    if (tag == "head")
      head = t;
    else if (tag == "hhea")
      hhea = t;
    else if (tag == "hmtx")
      hmtx = t;
    else if (tag == "maxp")
      maxp = t;
    else if (tag == "loca")
      loca = t;
    else if (tag == "glyf")
      glyf = t;
    else if (tag == "cmap")
      cmap = t;
    else if (tag == "CFF ")
      cff = t;
  }
  if (!head.found || !hhea.found || !hmtx.found || !maxp.found || !cmap.found || head.length < 54 ||
      hhea.length < 36 || maxp.length < 6 || cmap.length < 4 ||
      (!cff.found && (!loca.found || !glyf.found))) {
    error = "it lacks tables a font needs";
    return false;
  }
  const uint32_t numGlyphs = r.U16(maxp.offset + 4);
  const uint32_t numLong = r.U16(hhea.offset + 34);
  if (numLong == 0 || numLong > numGlyphs ||
      hmtx.length < size_t(numLong) * 4 + size_t(numGlyphs - numLong) * 2) {
    error = "its glyph metrics are damaged";
    return false;
  }
  if (!cff.found) {
    const bool longOffsets = r.U16(head.offset + 50) != 0;
    const size_t entry = longOffsets ? 4 : 2;
    if (loca.length < (size_t(numGlyphs) + 1) * entry) {
      error = "its glyph index is cut short";
      return false;
    }
    for (uint32_t g = 0; g <= numGlyphs; ++g) {
      const size_t at = loca.offset + g * entry;
      const size_t v = longOffsets ? r.U32(at) : size_t(r.U16(at)) * 2;
      if (v > glyf.length) {
        error = "its glyph index points beyond the glyph outlines";
        return false;
      }
    }
  }
  // Every character-map subtable's own length must lie inside the map.
  const uint32_t subtables = r.U16(cmap.offset + 2);
  if (!r.Has(cmap.offset + 4, size_t(subtables) * 8) || 4 + size_t(subtables) * 8 > cmap.length) {
    error = "its character map is damaged";
    return false;
  }
  for (uint32_t i = 0; i < subtables; ++i) {
    const size_t off = r.U32(cmap.offset + 4 + i * 8 + 4);
    if (off + 8 > cmap.length) {
      error = "its character map is damaged";
      return false;
    }
    const size_t at = cmap.offset + off;
    const uint32_t format = r.U16(at);
    const size_t len = format >= 8 ? r.U32(at + 4) : r.U16(at + 2);
    if (off + len > cmap.length) {
      error = "its character map is damaged";
      return false;
    }
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Font

Font::Font() = default;
Font::~Font() = default;

bool Font::Load(const std::string& path, std::string& error) {
  info_.reset();
  if (!ReadFileLimited(path, kMaxBytes, data_, error)) return false;
  size_t offset = 0;
  if (!CheckSfnt(data_, offset, error)) return false;
  auto info = std::make_unique<stbtt_fontinfo>();
  if (offset > static_cast<size_t>(INT32_MAX) ||
      !stbtt_InitFont(info.get(), data_.data(), static_cast<int>(offset))) {
    error = "the font cannot be read";
    return false;
  }
  stbtt_GetFontVMetrics(info.get(), &ascent_, &descent_, &lineGap_);
  if (ascent_ - descent_ <= 0) {
    error = "its line metrics are damaged";
    return false;
  }
  info_ = std::move(info);
  return true;
}

int Font::GlyphIndex(uint32_t cp) const {
  return stbtt_FindGlyphIndex(info_.get(), static_cast<int>(cp));
}
float Font::ScaleForEm(float em) const { return stbtt_ScaleForMappingEmToPixels(info_.get(), em); }
int Font::Advance(int glyph) const {
  int adv = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(info_.get(), glyph, &adv, &lsb);
  return adv;
}
int Font::Kern(int left, int right) const {
  return stbtt_GetGlyphKernAdvance(info_.get(), left, right);
}
void Font::Box(int glyph, float scale, int& x0, int& y0, int& x1, int& y1) const {
  stbtt_GetGlyphBitmapBox(info_.get(), glyph, scale, scale, &x0, &y0, &x1, &y1);
}
void Font::Render(int glyph, float scale, unsigned char* out, int w, int h, int stride) const {
  stbtt_MakeGlyphBitmap(info_.get(), out, w, h, stride, scale, scale, glyph);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Layout

uint32_t NextCodepoint(std::string_view s, size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    ++i;
    return c;
  }
  const int n = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
  if (n == 0 || i + n >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  uint32_t cp = c & (0x3Fu >> n);
  for (int k = 1; k <= n; ++k) {
    const auto cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3Fu);
  }
  static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += static_cast<size_t>(n) + 1;
  return cp;
}

namespace {

struct Line {
  std::vector<LaidGlyph> glyphs;  // x relative to the line start, y unused
  float width = 0;                // up to the end of the last glyph that is not a space
};

struct Shaped {
  int glyph;
  float advance;  // design pixels, kerning with the next glyph included
  bool space;
};

}  // namespace

void LayoutText(const Font& font, std::string_view text, float em, Vec2 box, Align align,
                std::vector<LaidGlyph>& out) {
  out.clear();
  if (!font.Loaded() || em <= 0) return;
  const float scale = font.ScaleForEm(em);
  const bool wrap = box.x > 0;
  const float maxW = box.x + 0.01f;
  const int spaceGlyph = font.GlyphIndex(' ');

  std::vector<Line> lines(1);
  std::vector<Shaped> word;
  float lineX = 0;          // pen position on the current line
  bool lineByWrap = false;  // the current line began where a long line was wrapped

  auto place = [&](const Shaped& g) {
    Line& l = lines.back();
    l.glyphs.push_back({g.glyph, lineX, 0});
    lineX += g.advance;
    if (!g.space) l.width = lineX;
  };
  auto newLine = [&](bool byWrap) {
    lines.emplace_back();
    lineX = 0;
    lineByWrap = byWrap;
  };
  auto flushWord = [&] {
    float w = 0;
    for (auto& g : word) w += g.advance;
    if (wrap && lineX > 0 && lineX + w > maxW) newLine(true);
    for (auto& g : word) {
      // A word wider than the whole box breaks between letters.
      if (wrap && lineX > 0 && lineX + g.advance > maxW) newLine(true);
      place(g);
    }
    word.clear();
  };

  size_t i = 0;
  int prev = -1;
  while (i < text.size()) {
    uint32_t cp = NextCodepoint(text, i);
    if (cp == '\r') continue;
    if (cp == '\n') {
      flushWord();
      newLine(false);
      prev = -1;
      continue;
    }
    if (cp == '\t') cp = ' ';
    const int g = cp == ' ' ? spaceGlyph : font.GlyphIndex(cp);
    const float advance = static_cast<float>(font.Advance(g)) * scale;
    if (!word.empty() && prev >= 0)
      word.back().advance += static_cast<float>(font.Kern(prev, g)) * scale;
    if (cp == ' ') {
      flushWord();
      // Spaces at the start of a wrapped line are dropped; at the end they do not count.
      if (!(lineByWrap && lines.back().glyphs.empty())) place({g, advance, true});
      prev = g;
      continue;
    }
    word.push_back({g, advance, false});
    prev = g;
  }
  flushWord();

  const float lineH = static_cast<float>(font.Ascent() - font.Descent() + font.LineGap()) * scale;
  const float glyphH = static_cast<float>(font.Ascent() - font.Descent()) * scale;
  const float blockH = glyphH + lineH * static_cast<float>(lines.size() - 1);
  float baseline = blockH * 0.5f - static_cast<float>(font.Ascent()) * scale;
  for (const Line& l : lines) {
    float x0 = -box.x * 0.5f;
    if (align == Align::Center) x0 = -l.width * 0.5f;
    if (align == Align::Right) x0 = box.x * 0.5f - l.width;
    for (const LaidGlyph& g : l.glyphs) out.push_back({g.glyph, x0 + g.x, baseline});
    baseline -= lineH;
  }
}

}  // namespace ss
