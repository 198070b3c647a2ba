// Packing pictures into texture pages, so that one texture serves many pictures and consecutive
// triangles of different pictures can share a draw call.
//
// Pictures go onto the first page with room for them, in the order they are added, each at the
// lowest place along the page's skyline where it fits (stb_rect_pack), else onto a new page.
// Adding them tallest first packs tightly. Each picture keeps `padding` pixels to every side, for
// the edge extrusion that stops filtering from bleeding in a neighbour.
#pragma once
#include <memory>
#include <vector>

namespace ss {

struct PackedRect {
  int page = -1;     // -1: it did not fit (larger than a page, or every page allowed is full)
  int x = 0, y = 0;  // top left of the picture's own pixels, inside its padding
};

class AtlasPacker {
 public:
  // `pageSize`: the side of a page in pixels. `reserve`: a square of that side kept at the top
  // left of every page (the canvas keeps a white block there for untextured triangles).
  // `maxPages`: how many pages may be opened; 0 for no limit.
  AtlasPacker(int pageSize, int padding, int reserve = 0, int maxPages = 0);
  ~AtlasPacker();
  AtlasPacker(const AtlasPacker&) = delete;
  AtlasPacker& operator=(const AtlasPacker&) = delete;

  // Places a w x h picture, or reports that it does not fit (page -1).
  PackedRect Add(int w, int h);
  // Whether a w x h picture can go on a page at all (with its padding, beside the reserve).
  bool FitsAPage(int w, int h) const;

  int PageCount() const { return static_cast<int>(pages_.size()); }
  // The extent of a page that holds pictures (textures need be no larger than this).
  int PageWidth(int page) const;
  int PageHeight(int page) const;
  // Where the reserved square lies on a page.
  PackedRect Reserved(int page) const { return {page, padding_, padding_}; }

 private:
  struct Page;
  bool Place(Page& page, int w, int h, PackedRect& out, int pageIndex);
  bool NewPage();

  int size_, padding_, reserve_, maxPages_;
  std::vector<std::unique_ptr<Page>> pages_;
};

}  // namespace ss
