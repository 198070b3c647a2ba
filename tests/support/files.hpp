// Scratch folders with the small asset files a scene names (headers and the layout of their
// parts only: the loader reads no further), written at test time so that no binary file is
// committed.
#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace ss::test {

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("ss-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }
  std::string operator/(const std::string& rel) const { return (path_ / rel).string(); }

  void Write(const std::string& rel, const std::string& bytes) const {
    const auto p = path_ / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // A PNG claiming the given size: signature, header chunk, the opening of its picture data and
  // the end chunk (checksums left at zero, the data not decodable).
  void Png(const std::string& rel, uint32_t w = 64, uint32_t h = 32) const {
    std::string s = "\x89PNG\r\n\x1a\n";
    s += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (uint32_t v : {w, h})
      for (int sh = 24; sh >= 0; sh -= 8) s += static_cast<char>((v >> sh) & 0xff);
    s += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
    s += std::string("\0\0\0\x02IDAT\x78\x9c", 10) + std::string(4, '\0');
    s += std::string("\0\0\0\0IEND", 8) + std::string(4, '\0');
    Write(rel, s);
  }
  void Wav(const std::string& rel) const { Write(rel, std::string("RIFF\x24\0\0\0WAVEfmt ", 16)); }

 private:
  std::filesystem::path path_;
};

}  // namespace ss::test
