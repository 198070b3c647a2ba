// A variant of the default story: a copy of one of its scene files with a text replaced,
// written beside the original (asset paths may not leave the scene's folder) and removed after.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace ss::test {

class StoryVariant {
 public:
  // Replaces `from` by `to` in scene file `rel` (relative to the asset folder); the variant's
  // root file includes the changed copy in place of the original.
  StoryVariant(const std::string& tag, const std::string& rel, const std::string& from,
               const std::string& to) {
    const std::string dir = SS_ASSET_DIR;
    const std::string copyRel = rel.substr(0, rel.size() - 5) + "-" + tag + ".json";
    std::string text = Read(dir + "/" + rel);
    const auto at = text.find(from);
    found_ = at != std::string::npos;
    if (found_) text.replace(at, from.size(), to);
    Write(dir + "/" + copyRel, text);
    std::string root = Read(dir + "/story.json");
    // The include itself (the file's name may appear in the settings too).
    const std::string include = "\"include\": \"" + rel + "\"";
    const auto inc = root.find(include);
    if (inc != std::string::npos)
      root.replace(inc, include.size(), "\"include\": \"" + copyRel + "\"");
    path_ = dir + "/story-" + tag + ".json";
    Write(path_, root);
    copy_ = dir + "/" + copyRel;
  }
  ~StoryVariant() {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
    std::filesystem::remove(copy_, ec);
  }
  const std::string& Path() const { return path_; }
  bool Found() const { return found_; }

 private:
  static std::string Read(const std::string& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static void Write(const std::string& p, const std::string& t) { std::ofstream(p) << t; }
  std::string path_, copy_;
  bool found_ = false;
};

}  // namespace ss::test
