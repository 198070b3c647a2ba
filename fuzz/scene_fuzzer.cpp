// Fuzzes the scene loader: the JSON, the checks and the binding of fields, bindings, clips,
// curves and includes, with the story's own behaviour types, in a copy of the story's asset
// folder (so that the story's own files, pictures and sounds can be named and included).
//
// An input is up to four files, separated by NUL bytes (never part of a JSON text): the first is
// the scene, the others are written beside it as fuzz1.json, fuzz2.json and fuzz3.json for it to
// include. Every input must load or be refused with problems, each one line; anything else (a
// crash, an exception, a sanitizer report, a hang) is a finding.
#include <cstdlib>
#include <string>
#include <vector>

#include "scene/loader.hpp"
#include "scratch.hpp"
#include "session/session.hpp"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    // File by file, letting go of any that vanish meanwhile: tests running beside a replay
    // write story variants into the asset folder and remove them again.
    namespace fs = std::filesystem;
    const fs::path from = SS_ASSET_DIR, to = ss::fuzz::Scratch() / "assets";
    std::error_code ec;
    fs::create_directories(to, ec);
    for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
      const fs::path target = to / fs::relative(it->path(), from, ec);
      if (it->is_directory(ec))
        fs::create_directories(target, ec);
      else
        fs::copy_file(it->path(), target, ec);
      ec.clear();
    }
    return to;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parts{""};
  for (char c : input) {
    if (c == '\0' && parts.size() < 4)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  const auto& folder = Folder();
  std::error_code ec;
  for (size_t i = 1; i < 4; ++i) {
    const auto path = folder / ("fuzz" + std::to_string(i) + ".json");
    if (i < parts.size())
      ss::fuzz::WriteFile(path, reinterpret_cast<const uint8_t*>(parts[i].data()), parts[i].size());
    else
      std::filesystem::remove(path, ec);
  }
  ss::Engine engine;
  const auto problems =
      ss::LoadSceneText(parts[0], "fuzz0.json", folder.string(), engine, ss::StoryTypes());
  for (const auto& p : problems) {
    const std::string line = p.Line();
    for (char c : line)
      if (static_cast<unsigned char>(c) < 0x20) std::abort();  // an error line split in two
  }
  if (!problems.empty() && engine.Elements().size() != 1) std::abort();  // half a scene left
  if (problems.empty()) {
    // What a script does with names: a field, a list entry, an index far too large.
    for (const char* name : {"NextButton", "Screen15_Options[2]", "Options[99999999999]"})
      ss::ResolveElementName(engine, name);
  }
  return 0;
}
