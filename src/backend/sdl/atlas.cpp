#include "atlas.hpp"

#include <algorithm>

#include "stb_rect_pack.h"

namespace ss {

struct AtlasPacker::Page {
  stbrp_context context{};
  std::vector<stbrp_node> nodes;
  int usedW = 0, usedH = 0;
};

AtlasPacker::AtlasPacker(int pageSize, int padding, int reserve, int maxPages)
    : size_(std::max(pageSize, 1)), padding_(padding), reserve_(reserve), maxPages_(maxPages) {}

AtlasPacker::~AtlasPacker() = default;

int AtlasPacker::PageWidth(int page) const { return pages_[page]->usedW; }
int AtlasPacker::PageHeight(int page) const { return pages_[page]->usedH; }

bool AtlasPacker::NewPage() {
  if (maxPages_ > 0 && PageCount() >= maxPages_) return false;
  auto page = std::make_unique<Page>();
  page->nodes.resize(static_cast<size_t>(size_));
  stbrp_init_target(&page->context, size_, size_, page->nodes.data(), size_);
  pages_.push_back(std::move(page));
  if (reserve_ > 0) {
    PackedRect ignored;
    Place(*pages_.back(), reserve_, reserve_, ignored, PageCount() - 1);  // lands at the top left
  }
  return true;
}

bool AtlasPacker::Place(Page& page, int w, int h, PackedRect& out, int pageIndex) {
  stbrp_rect r{};
  r.w = w + 2 * padding_;
  r.h = h + 2 * padding_;
  stbrp_pack_rects(&page.context, &r, 1);
  if (!r.was_packed) return false;
  out = {pageIndex, r.x + padding_, r.y + padding_};
  page.usedW = std::max(page.usedW, r.x + r.w);
  page.usedH = std::max(page.usedH, r.y + r.h);
  return true;
}

bool AtlasPacker::FitsAPage(int w, int h) const {
  const int pw = std::max(w, 1) + 2 * padding_, ph = std::max(h, 1) + 2 * padding_;
  // Beside the reserved square a picture can be no taller (or wider) than the page less it.
  const int room = size_ - (reserve_ > 0 ? reserve_ + 2 * padding_ : 0);
  return pw <= size_ && ph <= size_ && (pw <= room || ph <= room);
}

PackedRect AtlasPacker::Add(int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (!FitsAPage(w, h)) return {};
  // The first page with room takes it: the gaps beside a large picture fill before a page is
  // opened, which keeps pages few (fewer draw calls) and small.
  PackedRect out;
  for (int i = 0; i < PageCount(); ++i)
    if (Place(*pages_[i], w, h, out, i)) return out;
  if (!NewPage()) return {};
  Place(*pages_.back(), w, h, out, PageCount() - 1);
  return out;
}

}  // namespace ss
