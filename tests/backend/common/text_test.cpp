// Caption layout with a real font: where lines break, how they align, how the block sits in its
// box; and the UTF-8 decoding it relies on.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "font.hpp"
#include "support/files.hpp"

namespace ss {
namespace {

// Lays captions out with one font loaded for the whole suite, while each test gets its own laid_
// glyphs. Tests call LayoutText directly, or through Lines when they need glyphs grouped by
// baseline, and then read positions from laid_. Coordinates start at the box's centre with y
// upwards, so a box 1000 wide runs from -500 to 500. The tests after the fixture's need no layout:
// they feed raw bytes to NextCodepoint and damaged files to Font::Load.
class Layout : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    font_ = new Font;
    std::string error;
    ASSERT_TRUE(font_->Load(SS_FONT_REGULAR, error)) << error;
  }
  static void TearDownTestSuite() { delete font_; }

  // The glyphs grouped by line (baseline y, top line first) with their pens' x.
  std::vector<std::vector<float>> Lines(std::string_view text, Vec2 box,
                                        Align align = Align::Left) {
    // Leaves the glyphs in laid_ as well, which is why some tests call this and ignore the result.
    // Grouping uses the exact float y, so glyphs of one line must share an identical baseline.
    LayoutText(*font_, text, kEm, box, align, laid_);
    std::map<float, std::vector<float>, std::greater<>> byY;
    for (const LaidGlyph& g : laid_) byY[g.y].push_back(g.x);
    std::vector<std::vector<float>> out;
    for (auto& [y, xs] : byY) out.push_back(xs);
    return out;
  }
  // Where the last glyph laid out ends.
  float EndOfLast() const {
    // Needs at least one glyph laid out. The end is the pen plus the scaled advance, not the edge
    // of the visible ink.
    const LaidGlyph& g = laid_.back();
    return g.x + font_->Advance(g.glyph) * font_->ScaleForEm(kEm);
  }

  static constexpr float kEm = 40;
  static Font* font_;
  std::vector<LaidGlyph> laid_;
};
Font* Layout::font_ = nullptr;

TEST_F(Layout, WordsWrapToTheBoxWidthAndNoLineRunsPastIt) {
  const Vec2 box{250, 400};
  const auto lines = Lines("warning signs of sepsis need fast action", box);
  ASSERT_GE(lines.size(), 3u);
  // x is a glyph's pen measured from the centre, so the right edge of this box is at 125.
  for (const LaidGlyph& g : laid_) EXPECT_LE(g.x, box.x * 0.5f);
  LayoutText(*font_, "warning signs of sepsis need fast action", kEm, {0, 400}, Align::Left, laid_);
  std::set<float> baselines;
  for (const LaidGlyph& g : laid_) baselines.insert(g.y);
  EXPECT_EQ(baselines.size(), 1u) << "a box without a width does not wrap";
}

TEST_F(Layout, NewlinesBreakLinesAndAWordWiderThanTheBoxBreaksBetweenLetters) {
  LayoutText(*font_, "one\ntwo\n\nfour", kEm, {2000, 400}, Align::Left, laid_);
  // Descent is negative, below the baseline, so subtracting it adds to the height. The text has
  // four lines counting the empty one, which puts three line heights between the first and last
  // baselines.
  const float lineHeight =
      (font_->Ascent() - font_->Descent() + font_->LineGap()) * font_->ScaleForEm(kEm);
  EXPECT_NEAR(laid_.front().y - laid_.back().y, 3 * lineHeight, 0.01)
      << "an empty line still takes its place";
  const auto lines = Lines("Septicaemia", {60, 400});
  ASSERT_GE(lines.size(), 3u);
  for (const auto& l : lines) EXPECT_FALSE(l.empty());
}

TEST_F(Layout, EachLineIsAlignedWithinTheBox) {
  const Vec2 box{1000, 200};
  Lines("Call 999", box, Align::Left);
  EXPECT_FLOAT_EQ(laid_.front().x, -500);
  Lines("Call 999", box, Align::Right);
  EXPECT_NEAR(EndOfLast(), 500, 0.5);
  Lines("Call 999", box, Align::Center);
  // A centred line starts as far left of zero as it ends to the right.
  EXPECT_NEAR(laid_.front().x, -EndOfLast(), 0.5);
}

TEST_F(Layout, TheBlockOfLinesIsCentredVertically) {
  const float ascent = font_->Ascent() * font_->ScaleForEm(kEm),
              descent = font_->Descent() * font_->ScaleForEm(kEm);
  for (const char* text : {"one line", "two\nlines", "three\nshort\nlines"}) {
    LayoutText(*font_, text, kEm, {800, 400}, Align::Center, laid_);
    // The block runs from the first line's ascent to the last line's descent. No line gap is
    // counted outside it, so top and bottom must mirror each other for one line as for three.
    const float top = laid_.front().y + ascent, bottom = laid_.back().y + descent;
    EXPECT_NEAR(top, -bottom, 0.5) << text;
  }
}

TEST(Utf8, MalformedSequencesBecomeReplacementCharactersOneByteAtATime) {
  struct Case {
    const char* bytes;
    std::vector<uint32_t> codepoints;
  };
  const Case cases[] = {
      {"a\xC3\xA9z", {'a', 0xE9, 'z'}},            // two bytes
      {"\xE2\x82\xAC", {0x20AC}},                  // three
      {"\xF0\x9F\x98\x80", {0x1F600}},             // four
      {"\xC3", {0xFFFD}},                          // cut short at the end
      {"\xE2\x82z", {0xFFFD, 0xFFFD, 'z'}},        // cut short in the middle
      {"\xC0\xAF", {0xFFFD, 0xFFFD}},              // overlong
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // a surrogate
      {"\xFF", {0xFFFD}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> got;
    const std::string_view s(c.bytes);
    // NextCodepoint moves i forward itself, so the loop has no step of its own. After a bad byte
    // it goes on from the very next one: E2 82 z gives a replacement for E2, another for 82, and
    // then z is still read.
    for (size_t i = 0; i < s.size();) got.push_back(NextCodepoint(s, i));
    EXPECT_EQ(got, c.codepoints) << "for bytes of length " << s.size();
  }
}

TEST(FontFile, DamagedFilesAreRefusedWithAReason) {
  test::TempDir dir;
  std::string real;
  {
    std::ifstream in(SS_FONT_REGULAR, std::ios::binary);
    real.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Makes sure the cuts below really shorten the file and that the byte changed next exists.
  ASSERT_GT(real.size(), 1000u);
  std::string badTable = real;
  // A font file has a 12-byte header followed by table records, each with a big-endian offset at
  // its byte 8. Setting the top byte to 7f makes that offset at least 0x7f000000, about 2 GB.
  badTable[12 + 8] = '\x7f';  // the first table's offset now points far past the end
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"not a font", std::string(4096, 'x')},
      {"cut in half", real.substr(0, real.size() / 2)},
      {"cut after the directory", real.substr(0, 400)},
      {"a table beyond the end", badTable},
  };
  for (const auto& [what, bytes] : cases) {
    dir.Write("f.ttf", bytes);
    // A new Font for each case, so Loaded reports on this attempt alone.
    Font f;
    std::string error;
    EXPECT_FALSE(f.Load(dir / "f.ttf", error)) << what;
    EXPECT_FALSE(f.Loaded()) << what;
    EXPECT_FALSE(error.empty()) << what;
  }
  Font missing;
  std::string error;
  EXPECT_FALSE(missing.Load(dir / "none.ttf", error));
}

}  // namespace
}  // namespace ss
