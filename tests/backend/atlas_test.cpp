// Atlas packing: pictures never overlap (padding included), stay inside their page's extent,
// keep clear of the reserved square, and what cannot fit is reported.
#include "atlas.hpp"

#include <gtest/gtest.h>

#include <random>

namespace ss {
namespace {

// A packed position together with the size that was asked for, which the checks need to find the
// far edges.
struct Placed {
  PackedRect at;
  int w, h;
};

// Every pair of pictures on one page keeps `pad` pixels each side to itself.
void ExpectDisjoint(const std::vector<Placed>& all, int pad) {
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j) {
      const Placed &a = all[i], &b = all[j];
      // Pages are separate pictures, so equal coordinates on different pages do not clash.
      if (a.at.page != b.at.page) continue;
      // Both rectangles are grown by pad, so neighbours are at least 2 * pad apart: with pad 2, a
      // picture 10 wide at x = 2 lets the next start at x = 16.
      const bool apart = a.at.x + a.w + pad <= b.at.x - pad || b.at.x + b.w + pad <= a.at.x - pad ||
                         a.at.y + a.h + pad <= b.at.y - pad || b.at.y + b.h + pad <= a.at.y - pad;
      ASSERT_TRUE(apart) << "pictures " << i << " and " << j << " overlap on page " << a.at.page;
    }
}

TEST(AtlasPacker, ManyPicturesOfMixedSizesNeitherOverlapNorLeaveTheirPage) {
  constexpr int kPage = 1024, kPad = 2, kReserve = 4;
  AtlasPacker packer(kPage, kPad, kReserve);
  // A fixed seed makes the sizes repeat from run to run.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> side(1, 400);
  std::vector<Placed> all;
  all.push_back({packer.Add(10, 10), 10, 10});  // opens page 0 beside its reserved square
  for (int i = 0; i < 300; ++i) {
    const int w = side(rng), h = side(rng);
    all.push_back({packer.Add(w, h), w, h});
  }
  // Makes sure that the checks below really cover several pages.
  ASSERT_GT(packer.PageCount(), 3);
  for (int p = 0; p < packer.PageCount(); ++p) {
    EXPECT_LE(packer.PageWidth(p), kPage);
    EXPECT_LE(packer.PageHeight(p), kPage);
    const PackedRect r = packer.Reserved(p);
    // Treated as one more picture, the reserved square goes through the same edge and overlap
    // checks.
    all.push_back({r, kReserve, kReserve});
  }
  for (const Placed& a : all) {
    EXPECT_GE(a.at.x, kPad);
    EXPECT_GE(a.at.y, kPad);
    EXPECT_LE(a.at.x + a.w + kPad, packer.PageWidth(a.at.page));
    EXPECT_LE(a.at.y + a.h + kPad, packer.PageHeight(a.at.page));
  }
  ExpectDisjoint(all, kPad);
}

TEST(AtlasPacker, APictureLargerThanAPageOrBeyondTheLastPageAllowedDoesNotFit) {
  AtlasPacker packer(512, 2, 4, 2);
  EXPECT_EQ(packer.Add(100, 100).page, 0);
  EXPECT_EQ(packer.Add(600, 50).page, -1) << "wider than a page";
  // 505 plus padding is 509, which fits 512 alone, but the square takes 4 + 4 more in either
  // direction, giving 517.
  EXPECT_EQ(packer.Add(505, 505).page, -1) << "no room beside the reserved square";
  EXPECT_EQ(packer.Add(500, 100).page, 0) << "pictures after it still go on the page";
  // Page 0 already holds heights of 104 and 104 with padding; another 404 makes 612, more than
  // 512.
  EXPECT_EQ(packer.Add(500, 400).page, 1);
  EXPECT_EQ(packer.Add(500, 400).page, -1) << "a third page is not allowed";
  EXPECT_EQ(packer.Add(20, 20).page, 0) << "a small picture fills a gap on the first page";
  EXPECT_EQ(packer.PageCount(), 2);
}

TEST(AtlasPacker, PagesAreTrimmedToWhatTheyHold) {
  AtlasPacker packer(4096, 2, 4);
  packer.Add(300, 200);
  EXPECT_EQ(packer.PageCount(), 1);
  // Width allows the padded square (8) and the padded picture (304); height allows only the
  // picture's 204, so the two must lie side by side.
  EXPECT_LE(packer.PageWidth(0), 4 + 4 + 300 + 4);
  EXPECT_LE(packer.PageHeight(0), 204);
}

}  // namespace
}  // namespace ss
