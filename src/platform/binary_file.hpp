// Reading a file's bytes through the C library. The browser build downloads its code, and the
// stream classes would bring in the whole locale machinery for a handful of reads.
#pragma once
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

namespace ss {

class BinaryFile {
 public:
  explicit BinaryFile(const std::string& path) : f_(std::fopen(path.c_str(), "rb")) {}
  ~BinaryFile() {
    if (f_) std::fclose(f_);
  }
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;

  bool IsOpen() const { return f_ != nullptr; }
  // Exactly n bytes from where the last read ended; false when fewer are there.
  bool Read(void* out, size_t n) { return f_ && std::fread(out, 1, n, f_) == n; }
  // Moves on n bytes from where the last read ended; false when that fails.
  bool Skip(uint64_t n) {
    if (!f_ || n > static_cast<uint64_t>(LONG_MAX)) return false;
    return std::fseek(f_, static_cast<long>(n), SEEK_CUR) == 0;
  }
  // Exactly n bytes from byte `at`.
  bool ReadAt(uint64_t at, void* out, size_t n) {
    if (!f_ || at > static_cast<uint64_t>(LONG_MAX)) return false;
    return std::fseek(f_, static_cast<long>(at), SEEK_SET) == 0 && Read(out, n);
  }

 private:
  std::FILE* f_;
};

}  // namespace ss
