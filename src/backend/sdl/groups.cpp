/*
 * Sorts sprites into groups by the scene file that shows them, lays each group out on atlas pages,
 * and picks the detail level and the groups to keep. GroupPictures fixes the group numbers, which
 * index `files` and `members`, and GroupTracker expects the same numbering in `drawn`. LayoutGroup
 * takes one group's member list and returns places in that same order, so place m belongs to
 * sprite members[m]. CheckPicturePages runs these steps at full detail and turns each picture
 * without a page into a load problem.
 */
#include "groups.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numeric>

namespace ss {
namespace fs = std::filesystem;

namespace {

int Scaled(float side, int eighths) { return ScaledSide(static_cast<int>(side), eighths); }

std::string Relative(const std::string& path, const std::string& folder) {
  if (folder.empty()) return path;
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(fs::absolute(folder), ec);
  const fs::path rel = fs::path(path).lexically_relative(base);
  if (ec || rel.empty() || *rel.begin() == "..") return path;
  return rel.generic_string();
}

}  // namespace

bool IsFrameFile(const std::string& file) {
  // rfind with start 0 can match only at the very beginning. Only the last path component counts:
  // parts/frame_top matches, frames/top does not.
  return fs::path(file).filename().string().rfind("frame", 0) == 0;
}

PictureGroups GroupPictures(const std::vector<Sprite>& sprites,
                            const std::vector<std::string>& order) {
  PictureGroups g;
  // Group 0 exists before any sprite is seen, so index kFrame is valid even for a scene without
  // pictures.
  g.files.emplace_back();
  g.members.emplace_back();
  for (size_t i = 0; i < sprites.size(); ++i) {
    const auto& files = sprites[i].files;
    // Sprites listed under no file or under several stay in the frame group.
    int group = PictureGroups::kFrame;
    if (files.size() == 1 && !IsFrameFile(files[0])) {
      const auto it = std::find(g.files.begin() + 1, g.files.end(), files[0]);
      // When the file is new, `it` is the end, so this is already the index the push_back below
      // will give it. It is taken first because push_back invalidates the iterator.
      group = static_cast<int>(it - g.files.begin());
      if (it == g.files.end()) {
        g.files.push_back(files[0]);
        g.members.emplace_back();
      }
    }
    g.groupOf.push_back(group);
    // The size before the push is the sprite's own position in the list.
    g.memberOf.push_back(static_cast<int>(g.members[group].size()));
    g.members[group].push_back(static_cast<int>(i));
  }
  if (order.empty()) return g;
  // The groups again, in the story's order: those `order` names first, in its order.
  std::vector<int> rank(g.files.size());
  for (size_t k = 1; k < g.files.size(); ++k) {
    const auto it = std::find(order.begin(), order.end(), g.files[k]);
    // Files not named rank after all named ones and keep their mutual order. With files a, b, c as
    // groups 1 to 3 and order {c}, the ranks are a 2, b 3, c 0, so the new order is c, a, b.
    rank[k] = it != order.end() ? static_cast<int>(it - order.begin())
                                : static_cast<int>(order.size() + k);
  }
  std::vector<int> byRank(g.files.size() - 1);
  for (size_t k = 0; k < byRank.size(); ++k) byRank[k] = static_cast<int>(k + 1);
  std::stable_sort(byRank.begin(), byRank.end(), [&](int a, int b) { return rank[a] < rank[b]; });
  PictureGroups sorted;
  sorted.files.push_back(g.files[0]);
  sorted.members.push_back(g.members[0]);
  std::vector<int> newIndex(g.files.size(), 0);
  for (int old : byRank) {
    newIndex[old] = static_cast<int>(sorted.files.size());
    sorted.files.push_back(g.files[old]);
    sorted.members.push_back(g.members[old]);
  }
  // Member lists move as a whole, so a sprite's place within its group stays valid; only the group
  // numbers need translating through newIndex.
  sorted.memberOf = g.memberOf;
  for (int group : g.groupOf) sorted.groupOf.push_back(group == 0 ? 0 : newIndex[group]);
  return sorted;
}

std::vector<std::string> PlayOrder(const Engine& engine) {
  std::vector<std::string> order;
  const auto it = engine.settings.find("pictureGroups");
  if (it == engine.settings.end()) return order;
  // With exceptions turned off, malformed text gives a discarded value, which is not an array, so
  // a bad setting leads to the scene's own order. Entries that are not strings are skipped.
  const nlohmann::json list = nlohmann::json::parse(it->second, nullptr, false);
  if (!list.is_array()) return order;
  for (const auto& file : list)
    if (file.is_string()) order.push_back(file.get<std::string>());
  return order;
}

size_t GroupLayout::Bytes() const {
  size_t n = 0;
  // The cast comes first so that the whole product is computed in size_t.
  for (const Page& p : pages) n += static_cast<size_t>(p.w) * p.h * 4;
  return n;
}

GroupLayout LayoutGroup(const std::vector<Sprite>& sprites, const std::vector<int>& members,
                        int eighths, int pageSide, int maxPages) {
  GroupLayout out;
  out.places.resize(members.size());
  // `norm` judges pictures against the common page size, `packer` places them on this renderer's
  // pages. Thus `tooLarge` depends neither on the renderer nor on the detail asked for.
  const AtlasPacker norm(kMaxPageSide, kPagePadding, kWhiteBlock);
  AtlasPacker packer(std::min(pageSide, kMaxPageSide), kPagePadding, kWhiteBlock, maxPages);
  for (size_t m = 0; m < members.size(); ++m) {
    const Vec2 size = sprites[members[m]].nativeSize;
    GroupLayout::Place& p = out.places[m];
    p.tooLarge = !norm.FitsAPage(Scaled(size.x, kFullDetail), Scaled(size.y, kFullDetail));
    // A renderer whose textures are smaller than the norm draws large pictures from smaller
    // copies.
    p.eighths = std::clamp(eighths, 1, kFullDetail);
    // Steps down one eighth at a time for this picture alone, so members of one group can end up
    // at different detail. It stops at 1 even if the picture still does not fit.
    while (!p.tooLarge && p.eighths > 1 &&
           !packer.FitsAPage(Scaled(size.x, p.eighths), Scaled(size.y, p.eighths)))
      --p.eighths;
    p.w = Scaled(size.x, p.eighths);
    p.h = Scaled(size.y, p.eighths);
  }
  // Tallest first packs pages most tightly.
  std::vector<size_t> order(members.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Sorts indices rather than places, because `places` must stay in member order for the callers.
  // Equal heights keep their order, so the same input gives the same layout.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return out.places[a].h > out.places[b].h; });
  for (size_t m : order)
    if (!out.places[m].tooLarge) out.places[m].at = packer.Add(out.places[m].w, out.places[m].h);
  for (int i = 0; i < packer.PageCount(); ++i)
    out.pages.push_back(
        {packer.PageWidth(i), packer.PageHeight(i), packer.Reserved(i).x, packer.Reserved(i).y});
  return out;
}

std::vector<LoadProblem> CheckPicturePages(const Engine& engine, const std::string& sceneFolder) {
  std::vector<LoadProblem> problems;
  const PictureGroups groups = GroupPictures(engine.sprites, PlayOrder(engine));
  for (int g = 0; g < groups.Count(); ++g) {
    const GroupLayout layout = LayoutGroup(engine.sprites, groups.members[g], kFullDetail);
    for (size_t m = 0; m < layout.places.size(); ++m) {
      const GroupLayout::Place& p = layout.places[m];
      // A page of 0 or more means the picture was placed.
      if (p.at.page >= 0) continue;
      const Sprite& s = engine.sprites[groups.members[g][m]];
      const std::string picture = "picture '" + Relative(s.path, sceneFolder) + "'";
      // Padding takes 2 pixels on both sides, so the largest side is 2048 - 4 = 2044.
      const std::string side = std::to_string(kMaxPageSide - 2 * kPagePadding);
      std::string detail;
      if (p.tooLarge)
        detail = picture + " is " + std::to_string(p.w) + " x " + std::to_string(p.h) +
                 " pixels; a picture page holds at most " + side + " x " + side;
      else
        detail = picture + " does not fit: the pictures " +
                 (g == PictureGroups::kFrame ? std::string("of the frame (shown by several files)")
                                             : "this file shows") +
                 " need more than " + std::to_string(kMaxGroupPages) + " pages of " +
                 std::to_string(kMaxPageSide) + " x " + std::to_string(kMaxPageSide);
      problems.push_back({LoadError::AssetTooLarge, s.files.empty() ? "" : s.files[0], "", detail});
    }
  }
  return problems;
}

int DetailForScale(float pixelsPerDesignPixel) {
  // Written as a negation so that NaN takes this exit too, along with zero and negative scales.
  if (!(pixelsPerDesignPixel > 0)) return kFullDetail;
  // A little slack, so that a window a pixel short of half the design still takes half-size
  // pictures.
  for (int eighths : {1, 2, 3, 4, 6})
    if (eighths >= (pixelsPerDesignPixel - 0.005f) * kFullDetail) return eighths;
  return kFullDetail;
}

void GroupTracker::Reset(int groupCount) {
  count_ = groupCount;
  current_ = -1;
  wanted_.clear();
}

bool GroupTracker::Wanted(int group) const {
  return std::find(wanted_.begin(), wanted_.end(), group) != wanted_.end();
}

// Returns a reference to the tracker's own list, which the next Update or Reset overwrites. With 5
// groups and groups 0 and 2 drawn, the result is 0, 2, 1, 3.
const std::vector<int>& GroupTracker::Update(const std::vector<char>& drawn) {
  int latest = -1;
  // Starts past the frame group, which therefore can never become the group being played. `drawn`
  // may be shorter than the group count.
  for (int g = PictureGroups::kFrame + 1; g < count_ && g < static_cast<int>(drawn.size()); ++g)
    if (drawn[g]) latest = g;
  if (latest >= 0)
    current_ = latest;
  else if (current_ < 0 && count_ > 1)
    current_ = PictureGroups::kFrame + 1;
  wanted_.clear();
  auto want = [&](int g) {
    // Filters out-of-range numbers and duplicates, so the calls below can pass -1 or one past the
    // last group. The first request for a group decides its urgency.
    if (g >= 0 && g < count_ && !Wanted(g)) wanted_.push_back(g);
  };
  for (int g = 0; g < count_ && g < static_cast<int>(drawn.size()); ++g)
    if (drawn[g]) want(g);
  want(current_);
  want(PictureGroups::kFrame);
  want(Behind());
  want(current_ + 1);
  return wanted_;
}

}  // namespace ss
