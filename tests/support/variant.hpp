// A variant of the default story: a copy of one of its scene files with a text replaced,
// written beside the original (asset paths may not leave the scene's folder) and removed after.
#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace ss::test {

class StoryVariant {
 public:
  // Replaces `from` by `to` in scene file `rel` (relative to the asset folder); the variant's
  // root file includes the changed copy in place of the original.
  StoryVariant(const std::string& tag, const std::string& rel, const std::string& from,
               const std::string& to) {
    std::string text = Read(std::string(SS_ASSET_DIR) + "/" + rel);
    const auto at = text.find(from);
    found_ = at != std::string::npos;
    if (found_) text.replace(at, from.size(), to);
    WriteVariant(tag, rel, text);
  }
  // Edits the element named `element` of scene file `rel` (its JSON object, wherever it is in
  // the tree) with `edit`.
  StoryVariant(const std::string& tag, const std::string& rel, const std::string& element,
               const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json scene = nlohmann::json::parse(Read(std::string(SS_ASSET_DIR) + "/" + rel));
    if (nlohmann::json* e = FindElement(scene, element)) {
      found_ = true;
      edit(*e);
    }
    WriteVariant(tag, rel, scene.dump(1));
  }
  ~StoryVariant() {
    std::error_code ec;
    for (const std::string& p : copies_) std::filesystem::remove(p, ec);
  }
  const std::string& Path() const { return path_; }
  bool Found() const { return found_; }

 private:
  // Writes the changed copy of `rel` and a copy of each file on the way from the root to it, each
  // including the next copy in place of the original.
  void WriteVariant(const std::string& tag, const std::string& rel, const std::string& text) {
    const std::string dir = SS_ASSET_DIR;
    std::string childRel = rel, childCopy = Tagged(rel, tag), content = text;
    for (;;) {
      Write(dir + "/" + childCopy, content);
      copies_.push_back(dir + "/" + childCopy);
      const std::string parentRel = Includer(childRel);
      if (parentRel.empty()) break;  // not included anywhere: nothing reaches the change
      content = Read(dir + "/" + parentRel);
      // The include itself (the file's name may appear in the settings too).
      const std::string include = "\"include\": \"" + childRel + "\"";
      content.replace(content.find(include), include.size(), "\"include\": \"" + childCopy + "\"");
      childRel = parentRel;
      childCopy = parentRel == "story.json" ? "story-" + tag + ".json" : Tagged(parentRel, tag);
      if (parentRel == "story.json") {
        path_ = dir + "/" + childCopy;
        Write(path_, content);
        copies_.push_back(path_);
        break;
      }
    }
  }
  static std::string Tagged(const std::string& rel, const std::string& tag) {
    return rel.substr(0, rel.size() - 5) + "-" + tag + ".json";
  }
  // The scene file that includes `rel`: the root, or one of the files under scenes/.
  static std::string Includer(const std::string& rel) {
    const std::string dir = SS_ASSET_DIR;
    const std::string include = "\"include\": \"" + rel + "\"";
    if (Read(dir + "/story.json").find(include) != std::string::npos) return "story.json";
    for (const auto& f : std::filesystem::directory_iterator(dir + "/scenes")) {
      // Another test's variant copies (named with a '-') are never the includer.
      const std::string name = f.path().filename().string();
      if (f.path().extension() != ".json" || name.find('-') != std::string::npos) continue;
      if (Read(f.path().string()).find(include) != std::string::npos) return "scenes/" + name;
    }
    return "";
  }
  static nlohmann::json* FindElement(nlohmann::json& j, const std::string& name) {
    if (j.is_object()) {
      if (j.contains("name") && j["name"] == name) return &j;
      for (auto& [key, value] : j.items())
        if (nlohmann::json* e = FindElement(value, name)) return e;
    } else if (j.is_array()) {
      for (auto& value : j)
        if (nlohmann::json* e = FindElement(value, name)) return e;
    }
    return nullptr;
  }
  static std::string Read(const std::string& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static void Write(const std::string& p, const std::string& t) { std::ofstream(p) << t; }
  std::string path_;
  std::vector<std::string> copies_;
  bool found_ = false;
};

}  // namespace ss::test
