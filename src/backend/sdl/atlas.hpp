// Shelf packing of pictures into texture pages, so that one texture serves many pictures and
// consecutive triangles of different pictures can share a draw call.
//
// Pictures go onto the newest page in the order they are added (pictures that appear together
// in the scene usually share a page), into the lowest shelf that is tall enough and not much
// taller, else onto a new shelf, else onto a new page. Each picture keeps `padding` pixels to
// every side, for the edge extrusion that stops filtering from bleeding in a neighbour.
#pragma once
#include <vector>

namespace ss {

struct PackedRect {
  int page = -1;
  int x = 0, y = 0;  // top left of the picture's own pixels, inside its padding
};

class ShelfPacker {
 public:
  // `pageSize`: the side of a page in pixels. `reserve`: a square of that side kept at the top
  // left of every shared page (the canvas keeps a white block there for untextured triangles).
  ShelfPacker(int pageSize, int padding, int reserve = 0);

  // Places a w x h picture. One too large for a shared page gets a page of its own, sized to it.
  PackedRect Add(int w, int h);

  int PageCount() const { return static_cast<int>(pages_.size()); }
  // The extent of a page that holds pictures (textures need be no larger than this).
  int PageWidth(int page) const { return pages_[page].usedW; }
  int PageHeight(int page) const { return pages_[page].usedH; }
  bool SharedPage(int page) const { return !pages_[page].own; }
  // Where the reserved square lies on a shared page.
  PackedRect Reserved(int page) const { return {page, padding_, padding_}; }
  int PageSize() const { return size_; }
  void Clear() { pages_.clear(); }

 private:
  struct Shelf {
    int y, height, x;
  };
  struct Page {
    std::vector<Shelf> shelves;
    int usedW = 0, usedH = 0;
    bool own = false;
  };
  void NewSharedPage();
  bool Place(Page& page, int w, int h, PackedRect& out, int pageIndex);

  int size_, padding_, reserve_;
  std::vector<Page> pages_;
};

}  // namespace ss
