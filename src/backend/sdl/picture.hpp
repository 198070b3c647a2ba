// Decoding the scene's pictures (PNG) into RGBA pixels, with size limits checked before any
// decoding, and the small pixel operations the atlas needs.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ss {

struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;  // rows top first, 4 bytes a pixel, straight alpha
};

struct PictureLimits {
  uintmax_t maxBytes = 32u << 20;
  int maxSide = 8192;
};

// Reads a whole file of at most `maxBytes`; false with a reason otherwise.
bool ReadFileLimited(const std::string& path, uintmax_t maxBytes, std::vector<unsigned char>& out,
                     std::string& error);

// Decodes a PNG file. The file size and the dimensions in its header are checked against the
// limits before the pixels are decoded.
bool DecodePicture(const std::string& path, const PictureLimits& limits, Picture& out,
                   std::string& error);

// Gives fully transparent pixels next to visible ones the colour of those neighbours, so that
// filtering at a picture's outline blends towards its own colour instead of black.
void BleedIntoTransparent(Picture& p);

// Box-filters the picture down by a whole factor (factor >= 2), in premultiplied alpha.
Picture Downscale(const Picture& p, int factor);

// One picture of the scene to make ready for an atlas page: decoded, checked to still have the
// size the loader read from its header, and with its transparent outline coloured
// (BleedIntoTransparent).
struct PictureJob {
  int index = -1;  // in the scene's sprite table
  std::string path;
  int w = 0, h = 0;
};
struct PreparedPicture {
  int index = -1;
  bool ok = false;
  Picture pic;
  std::string error;
};
PreparedPicture PreparePicture(const PictureJob& job, const PictureLimits& limits);

// Prepares pictures on a few worker threads, in the order given, so that the window's first
// frame waits only for the pictures it shows and the rest are ready before they are needed.
// The caller uploads the results (SDL calls stay on its thread).
class BackgroundDecoder {
 public:
  explicit BackgroundDecoder(int threads = 0,
                             PictureLimits limits = {});  // 0: a few, by core count
  ~BackgroundDecoder();  // waits for the pictures in hand, drops the rest
  BackgroundDecoder(const BackgroundDecoder&) = delete;
  BackgroundDecoder& operator=(const BackgroundDecoder&) = delete;

  // Replaces the work (a new scene); results of earlier jobs are dropped.
  void Reset(std::vector<PictureJob> jobsInOrder);
  // True when the current work is for exactly these pictures (index i: paths[i]).
  bool Serves(const std::vector<std::string>& paths);
  // Takes one finished result, if any. Finished results wait here, at most kMaxWaitingBytes of
  // pixels of them: beyond that the workers pause, so memory stays bounded however slowly the
  // caller takes them.
  bool TakeFinished(PreparedPicture& out);
  static constexpr size_t kMaxWaitingBytes = 16u << 20;
  // The result for one picture now: prepared here if no worker has begun it, waited for if one
  // has. A picture whose result was already taken is prepared again.
  PreparedPicture Need(int index);

 private:
  void Run();
  PictureLimits limits_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<PictureJob> queue_;
  std::vector<PictureJob> byIndex_;
  std::vector<PreparedPicture> finished_;
  size_t finishedBytes_ = 0;
  std::vector<int> busy_;  // indices being prepared
  uint64_t generation_ = 0;
  bool stop_ = false;
  std::vector<std::thread> workers_;  // last: they start once everything above exists
};

}  // namespace ss
