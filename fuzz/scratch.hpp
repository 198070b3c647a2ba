// A folder of this fuzzing process's own, for the files an input becomes; removed at a normal
// exit. Each process of a parallel run has its own, so that no two read each other's files.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace ss::fuzz {

struct ScratchFolder {
  std::filesystem::path path;
  ScratchFolder() {
    // A new name each time: a process ended by a finding leaves its folder behind (and libFuzzer
    // ends without running destructors; tools/fuzz.sh gives each run a temporary folder).
    std::string name = (std::filesystem::temp_directory_path() / "ss-fuzz-XXXXXX").string();
    if (!::mkdtemp(name.data())) std::abort();
    path = name;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

inline const std::filesystem::path& Scratch() {
  static const ScratchFolder folder;
  return folder.path;
}

inline void WriteFile(const std::filesystem::path& p, const uint8_t* data, size_t size) {
  std::ofstream(p, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace ss::fuzz
