// Screen groups of pictures: which pictures live together on atlas pages, how a group's pages
// are laid out, and which groups to keep decoded while the story plays.
//
// A picture belongs to the scene file that shows it (the loader lists those files for each
// picture): a story includes one file per stretch of screens, so a file's pictures are wanted
// together. Pictures shown by more than one file, and those of files named `frame...` (the
// background and the navigation drawn on every screen), form the frame group, kept for the whole
// run. The other groups are ordered as the story plays them: the order the scene includes them,
// or the order its setting `pictureGroups` gives.
#pragma once
#include <string>
#include <vector>

#include "atlas.hpp"
#include "picture.hpp"
#include "platform/engine.hpp"
#include "scene/errors.hpp"

namespace ss {

constexpr int kMaxPageSide = 2048;  // the largest texture every target takes (WebGL 2's minimum)
constexpr int kPagePadding = 2;     // extruded edge pixels around every picture
constexpr int kWhiteBlock = 4;      // white square on every page, for untextured triangles
constexpr int kMaxGroupPages = 4;   // a group fills at most this many pages (64 MiB at full size)

struct PictureGroups {
  static constexpr int kFrame = 0;
  // By group: the scene file whose screens show its pictures; the frame group's is empty.
  std::vector<std::string> files;
  std::vector<std::vector<int>> members;  // by group: its sprites, by index
  std::vector<int> groupOf;               // by sprite
  std::vector<int> memberOf;              // by sprite: its place among its group's members
  int Count() const { return static_cast<int>(files.size()); }
};

// True for a file of parts drawn on every screen: its name begins with "frame".
bool IsFrameFile(const std::string& file);
// `order`: the scene files in the order the story plays them, where that differs from the
// order the scene includes them (a file included inside another comes with it); files it does
// not name follow in the scene's order.
PictureGroups GroupPictures(const std::vector<Sprite>& sprites,
                            const std::vector<std::string>& order = {});
// The story's order of its files, from the scene setting `pictureGroups` (a list of files).
std::vector<std::string> PlayOrder(const Engine& engine);

// One group's pictures laid out on pages, at a detail level (eighths of their files' size).
struct GroupLayout {
  struct Page {
    int w = 0, h = 0;
    int whiteX = 0, whiteY = 0;  // top left of the white block
  };
  struct Place {
    PackedRect at;     // page -1: it does not fit (see `tooLarge`)
    int w = 0, h = 0;  // on the page, in pixels, padding not included
    int eighths = kFullDetail;
    bool tooLarge = false;  // larger than a page, rather than beyond the group's last page
  };
  std::vector<Page> pages;
  std::vector<Place> places;  // by member
  size_t Bytes() const;       // of the pages' pixels, 4 bytes each
};
// `pageSide` below kMaxPageSide (a renderer with smaller textures) draws pictures larger than a
// page from smaller copies still, so that they fit one.
GroupLayout LayoutGroup(const std::vector<Sprite>& sprites, const std::vector<int>& members,
                        int eighths, int pageSide = kMaxPageSide, int maxPages = kMaxGroupPages);

// The pictures that cannot go on a group's pages at their full size: one problem each, naming
// the scene file and the picture (path relative to `sceneFolder`).
std::vector<LoadProblem> CheckPicturePages(const Engine& engine, const std::string& sceneFolder);

// The detail level pictures need at `pixelsPerDesignPixel` (window pixels per design pixel):
// the smallest of 1/8, 1/4, 3/8, 1/2, 3/4 and full size that is no smaller than the window
// shows them. A few steps, so that resizing a window does not lay groups out again at every
// size; no picture is drawn larger than its file.
int DetailForScale(float pixelsPerDesignPixel);

// Which groups to keep, from what each frame draws. The group being played is the latest (in
// scene order) whose pictures the frame draws; when a frame draws none, the last one stays.
// Wanted are the frame group, every group drawn, the group being played, the next one (so that
// Next finds its pictures) and the one before (so that Back does); the rest can go.
class GroupTracker {
 public:
  void Reset(int groupCount);
  // `drawn[g]`: the frame draws a picture of group g. Returns the wanted groups, most urgent
  // first: those drawn, the one being played, the frame group, the one before (small: it is
  // kept at half detail) and the next.
  const std::vector<int>& Update(const std::vector<char>& drawn);
  int Current() const { return current_; }
  // The group before the one being played, kept for Back (-1: none).
  int Behind() const { return current_ - 1 > PictureGroups::kFrame ? current_ - 1 : -1; }
  bool Wanted(int group) const;

 private:
  int count_ = 0, current_ = -1;
  std::vector<int> wanted_;
};

}  // namespace ss
