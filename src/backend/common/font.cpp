#include "font.hpp"

#include <algorithm>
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
  uint32_t U8(size_t o) const { return Has(o, 1) ? p[o] : 0; }
  uint32_t U16(size_t o) const { return Has(o, 2) ? (uint32_t(p[o]) << 8) | p[o + 1] : 0; }
  uint32_t U32(size_t o) const { return Has(o, 4) ? (U16(o) << 16) | U16(o + 2) : 0; }
};

struct Table {
  size_t offset = 0, length = 0;
  bool found = false;
};

// Zero bytes kept after the file. The rasteriser follows 16-bit offsets and counts without
// checking them against the file's end; chained from a place inside the file they reach less
// than this far beyond it, so a damaged font reads zeros of ours instead of memory it does not
// own. What could reach further (32-bit offsets and counts, products of two counts, composite
// glyphs inside one another) is checked below.
constexpr size_t kReadSlack = 1u << 20;

// The character map the rasteriser will use (the last Unicode one, as it picks) must be of a
// format it reads, with its groups inside it.
bool CheckCharacterMap(const Reader& r, const Table& cmap) {
  size_t chosen = 0;
  const uint32_t records = r.U16(cmap.offset + 2);
  for (uint32_t i = 0; i < records; ++i) {
    const size_t rec = cmap.offset + 4 + i * 8;
    const uint32_t platform = r.U16(rec), encoding = r.U16(rec + 2);
    if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
      chosen = cmap.offset + r.U32(rec + 4);
  }
  if (!chosen) return false;
  const uint32_t format = r.U16(chosen);
  if (format == 12 || format == 13) {
    const uint64_t groups = r.U32(chosen + 12);
    return 16 + groups * 12 <= r.U32(chosen + 4);
  }
  return format == 0 || format == 4 || format == 6;
}

// Every glyph's outline as far as the rasteriser trusts it. A simple glyph has at most 8192
// points (the most in any of this system's 290 fonts is 1272; drawing takes time by the point),
// its contour ends rise, and its last contour is not a lone point off the outline (the rasteriser
// looks one point past that). A composite glyph places its parts by offsets (the only way the
// rasteriser supports) and its parts do not contain it or nest deeper than a few levels (it
// follows them by recursion). Glyphs may share their data, so the work is bounded as a whole: a
// font that needs more is refused.
bool CheckOutlines(const Reader& r, const Table& loca, const Table& glyf, bool longOffsets,
                   uint32_t numGlyphs) {
  auto start = [&](uint32_t g) -> size_t {
    return longOffsets ? r.U32(loca.offset + g * 4) : size_t(r.U16(loca.offset + g * 2)) * 2;
  };
  std::vector<std::vector<uint32_t>> parts(numGlyphs);
  size_t steps = 0;
  constexpr size_t kMaxSteps = 1u << 22;  // a large font takes a few thousand
  constexpr uint32_t kMaxPoints = 8192;
  for (uint32_t g = 0; g < numGlyphs; ++g) {
    const size_t at = glyf.offset + start(g);
    if (start(g) == start(g + 1)) continue;  // an empty glyph
    const auto contours = static_cast<int16_t>(r.U16(at));
    if (contours > 0) {
      uint32_t previous = 0, end = 0;
      for (int c = 0; c < contours; ++c) {
        end = r.U16(at + 10 + size_t(c) * 2);
        if ((c > 0 && end <= previous) || end >= kMaxPoints) return false;
        if (c < contours - 1) previous = end;
      }
      const bool lone = contours == 1 ? end == 0 : end == previous + 1;
      if (lone) {  // find the last point's flag: bit 0 is set for a point on the outline
        size_t p = at + 10 + size_t(contours) * 2;
        p += 2 + r.U16(p);  // after the instructions
        uint32_t flag = 0;
        for (uint32_t i = 0; i <= end; ++i) {
          if (++steps > kMaxSteps) return false;
          flag = r.U8(p++);
          if (flag & 8) i += r.U8(p++);  // repeated
        }
        if (!(flag & 1)) return false;
      }
    } else if (contours < 0) {
      size_t p = at + 10;
      for (uint32_t flags = 0x20; flags & 0x20;) {  // MORE_COMPONENTS
        flags = r.U16(p);
        // Parts placed by matching points (no ARGS_ARE_XY_VALUES) are not drawn.
        if (!(flags & 2) || !r.Has(p, 4) || ++steps > kMaxSteps) return false;
        parts[g].push_back(r.U16(p + 2));
        p += 4 + ((flags & 1) ? 4 : 2) +
             ((flags & 8)      ? 2
              : (flags & 0x40) ? 4
              : (flags & 0x80) ? 8
                               : 0);
      }
    }
  }
  // How deep each composite nests, found once (0 not yet, -1 being followed); followed no
  // deeper than the limit, so that this check cannot recurse without end either.
  std::vector<int> depth(numGlyphs, 0);
  constexpr int kMaxDepth = 8;
  auto follow = [&](auto&& self, uint32_t g, int level) -> int {
    if (g >= numGlyphs || parts[g].empty()) return 1;
    if (level > kMaxDepth || depth[g] < 0) return kMaxDepth + 1;  // too deep, or inside itself
    if (depth[g] > 0) return depth[g];
    depth[g] = -1;
    int d = 1;
    for (uint32_t part : parts[g]) d = std::max(d, 1 + self(self, part, level + 1));
    return depth[g] = std::min(d, kMaxDepth + 1);
  };
  for (uint32_t g = 0; g < numGlyphs; ++g)
    if (follow(follow, g, 1) > kMaxDepth) return false;
  return true;
}

// The kerning lookups as the rasteriser walks them for every pair of letters: few enough to walk
// quickly, and each class-based table's grid of values inside the table.
bool CheckKerning(const Reader& r, const Table& gpos) {
  if (!gpos.found) return true;
  const size_t end = gpos.offset + gpos.length;
  const size_t list = gpos.offset + r.U16(gpos.offset + 8);
  const uint32_t lookups = r.U16(list);
  if (lookups > 1024) return false;
  uint32_t pairTables = 0;
  for (uint32_t i = 0; i < lookups; ++i) {
    const size_t lookup = list + r.U16(list + 2 + i * 2);
    if (r.U16(lookup) != 2) continue;  // only pair adjustments are read
    const uint32_t tables = r.U16(lookup + 4);
    if ((pairTables += tables) > 1024) return false;
    for (uint32_t t = 0; t < tables; ++t) {
      const size_t table = lookup + r.U16(lookup + 6 + t * 2);
      if (r.U16(table) != 2) continue;
      const uint64_t grid = uint64_t(r.U16(table + 12)) * r.U16(table + 14) * 2;
      if (table + 16 + grid > end) return false;
    }
  }
  return true;
}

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

// `data` holds the file (`size` bytes) and the zeros after it.
bool CheckSfnt(const std::vector<unsigned char>& data, size_t size, size_t& base,
               std::string& error) {
  const Reader r{data.data(), size};
  // What the rasteriser reads, zeros after the file included, for the checks that follow it.
  const Reader seen{data.data(), data.size()};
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
  Table head, hhea, hmtx, maxp, loca, glyf, cmap, gpos;
  for (uint32_t i = 0; i < numTables; ++i) {
    const size_t rec = base + 12 + size_t(i) * 16;
    const size_t off = r.U32(rec + 8), len = r.U32(rec + 12);
    if (!r.Has(off, len)) {
      error = "the file is cut short or damaged (a table lies beyond its end)";
      return false;
    }
    const std::string tag(reinterpret_cast<const char*>(data.data() + rec), 4);
    Table* known = tag == "head"   ? &head
                   : tag == "hhea" ? &hhea
                   : tag == "hmtx" ? &hmtx
                   : tag == "maxp" ? &maxp
                   : tag == "loca" ? &loca
                   : tag == "glyf" ? &glyf
                   : tag == "cmap" ? &cmap
                   : tag == "GPOS" ? &gpos
                                   : nullptr;
    // The rasteriser reads the first table of a name; one named twice is checked as it reads it
    // only if there is no second.
    if (known && known->found) {
      error = "its table directory names the '" + tag + "' table twice";
      return false;
    }
    if (known) *known = {off, len, true};
  }
  if (!head.found || !hhea.found || !hmtx.found || !maxp.found || !cmap.found || head.length < 54 ||
      hhea.length < 36 || maxp.length < 6 || cmap.length < 4 || !loca.found || !glyf.found) {
    error = "it lacks tables a font needs (only TrueType outlines are drawn)";
    return false;
  }
  const uint32_t unitsPerEm = r.U16(head.offset + 18);
  if (unitsPerEm < 16 || unitsPerEm > 16384) {
    error = "its size of an em is damaged";
    return false;
  }
  const uint32_t numGlyphs = r.U16(maxp.offset + 4);
  const uint32_t numLong = r.U16(hhea.offset + 34);
  if (numLong == 0 || numLong > numGlyphs ||
      hmtx.length < size_t(numLong) * 4 + size_t(numGlyphs - numLong) * 2) {
    error = "its glyph metrics are damaged";
    return false;
  }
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
  if (!CheckCharacterMap(seen, cmap)) {
    error = "its character map is damaged or of a kind that is not read";
    return false;
  }
  if (!CheckOutlines(seen, loca, glyf, longOffsets, numGlyphs)) {
    error = "its glyph outlines are damaged";
    return false;
  }
  if (!CheckKerning(seen, gpos)) {
    error = "its kerning table is damaged";
    return false;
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
  const size_t size = data_.size();
  data_.resize(size + kReadSlack);  // zeros
  if (!CheckSfnt(data_, size, offset, error)) return false;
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
  // A damaged map may name a glyph the font does not have: the missing-glyph box instead.
  const int g = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(cp));
  return g >= 0 && g < info_->numGlyphs ? g : 0;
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
