#include "atlas.hpp"

#include <algorithm>

namespace ss {

ShelfPacker::ShelfPacker(int pageSize, int padding, int reserve)
    : size_(pageSize), padding_(padding), reserve_(reserve) {}

void ShelfPacker::NewSharedPage() {
  pages_.emplace_back();
  if (reserve_ > 0) {
    PackedRect ignored;
    Place(pages_.back(), reserve_, reserve_, ignored, PageCount() - 1);
  }
}

bool ShelfPacker::Place(Page& page, int w, int h, PackedRect& out, int pageIndex) {
  const int pw = w + 2 * padding_, ph = h + 2 * padding_;
  Shelf* best = nullptr;
  for (Shelf& s : page.shelves)
    if (s.height >= ph && s.x + pw <= size_ && (!best || s.height < best->height)) best = &s;
  const int bottom = page.shelves.empty() ? 0 : page.shelves.back().y + page.shelves.back().height;
  // A shelf more than twice as tall as the picture wastes most of its height: prefer a new one
  // while the page has room for it.
  if (!best || (best->height > 2 * ph && bottom + ph <= size_)) {
    if (bottom + ph > size_) {
      if (!best) return false;
    } else {
      page.shelves.push_back({bottom, ph, 0});
      best = &page.shelves.back();
    }
  }
  out = {pageIndex, best->x + padding_, best->y + padding_};
  best->x += pw;
  page.usedW = std::max(page.usedW, best->x);
  page.usedH = std::max(page.usedH, best->y + best->height);
  return true;
}

PackedRect ShelfPacker::Add(int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  const int pw = w + 2 * padding_, ph = h + 2 * padding_;
  // The reserved square takes the first shelf of a shared page.
  const int room = size_ - (reserve_ > 0 ? reserve_ + 2 * padding_ : 0);
  if (pw > size_ || ph > room) {
    Page own;
    own.own = true;
    own.usedW = pw;
    own.usedH = ph;
    pages_.push_back(own);
    return {PageCount() - 1, padding_, padding_};
  }
  // Only the newest shared page takes new pictures, so that neighbours in the scene stay
  // neighbours on a page.
  int last = -1;
  for (int i = PageCount() - 1; i >= 0 && last < 0; --i)
    if (!pages_[i].own) last = i;
  PackedRect out;
  if (last >= 0 && Place(pages_[last], w, h, out, last)) return out;
  NewSharedPage();
  Place(pages_.back(), w, h, out, PageCount() - 1);
  return out;
}

}  // namespace ss
