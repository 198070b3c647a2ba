#include "atlas.hpp"

#include <algorithm>

#include "stb_rect_pack.h"

namespace ss {

struct AtlasPacker::Page {
  stbrp_context context{};
  std::vector<stbrp_node> nodes;
  int usedW = 0, usedH = 0;
  bool own = false;
};

AtlasPacker::AtlasPacker(int pageSize, int padding, int reserve)
    : size_(std::max(pageSize, 1)), padding_(padding), reserve_(reserve) {}

AtlasPacker::~AtlasPacker() = default;

int AtlasPacker::PageWidth(int page) const { return pages_[page]->usedW; }
int AtlasPacker::PageHeight(int page) const { return pages_[page]->usedH; }
bool AtlasPacker::SharedPage(int page) const { return !pages_[page]->own; }

void AtlasPacker::NewSharedPage() {
  auto page = std::make_unique<Page>();
  page->nodes.resize(static_cast<size_t>(size_));
  stbrp_init_target(&page->context, size_, size_, page->nodes.data(), size_);
  pages_.push_back(std::move(page));
  if (reserve_ > 0) {
    PackedRect ignored;
    Place(*pages_.back(), reserve_, reserve_, ignored, PageCount() - 1);  // lands at the top left
  }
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

PackedRect AtlasPacker::Add(int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  const int pw = w + 2 * padding_, ph = h + 2 * padding_;
  // Beside the reserved square a picture can be no taller than the page less that square.
  const int room = size_ - (reserve_ > 0 ? reserve_ + 2 * padding_ : 0);
  if (pw > size_ || ph > size_ || (pw > room && ph > room)) {
    auto own = std::make_unique<Page>();
    own->own = true;
    own->usedW = pw;
    own->usedH = ph;
    pages_.push_back(std::move(own));
    return {PageCount() - 1, padding_, padding_};
  }
  // Only the newest shared page takes new pictures, so that neighbours in the order given stay
  // neighbours on a page.
  for (int i = PageCount() - 1; i >= 0; --i) {
    if (pages_[i]->own) continue;
    PackedRect out;
    if (Place(*pages_[i], w, h, out, i)) return out;
    break;
  }
  NewSharedPage();
  PackedRect out;
  Place(*pages_.back(), w, h, out, PageCount() - 1);
  return out;
}

}  // namespace ss
