// Decoding the scene's pictures (PNG) into RGBA pixels, with size limits checked before any
// decoding, and the small pixel operations the atlas needs.
#pragma once
#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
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

// Resamples the picture to w x h (no larger than it) by averaging the area each new pixel
// covers, in premultiplied alpha.
Picture Resample(const Picture& p, int w, int h);

// Pictures are drawn from copies at a detail level: the copy's size in eighths of the file's.
constexpr int kFullDetail = 8;
// The length of a side at a detail level.
inline int ScaledSide(int side, int eighths) {
  return std::max(1, (side * std::clamp(eighths, 1, kFullDetail) + kFullDetail / 2) / kFullDetail);
}

// One picture of the scene to make ready for an atlas page: decoded, checked to still have the
// size the loader read from its header, resampled to its detail level, its transparent outline
// coloured (BleedIntoTransparent) and its edge repeated `pad` pixels around it, as the page
// holds it.
struct PictureJob {
  int index = -1;  // in the scene's sprite table
  std::string path;
  int w = 0, h = 0;  // as the loader read them
  int eighths = kFullDetail;
  int pad = 0;
  bool Same(const PictureJob& o) const {
    return index == o.index && eighths == o.eighths && pad == o.pad && path == o.path;
  }
};
struct PreparedPicture {
  PictureJob job;
  bool ok = false;
  bool opaque = false;  // every pixel fully opaque
  Picture pic;          // ScaledSide(w) + 2 pad by ScaledSide(h) + 2 pad
  std::string error;
};
PreparedPicture PreparePicture(const PictureJob& job, const PictureLimits& limits);

// Repeats the picture's edge pixels `pad` times around it.
Picture Extrude(const Picture& p, int pad);

// Prepares pictures on a few worker threads, in the order asked, so that a frame waits only for
// pictures nobody asked for in time. The caller uploads the results (SDL calls stay on its
// thread).
class BackgroundDecoder {
 public:
  using Prepare = std::function<PreparedPicture(const PictureJob&, const PictureLimits&)>;
  // No worker threads: the caller does the work, a job at a time, with WorkOne (a browser page,
  // which has no threads).
  static constexpr int kOnCallerThread = -1;
  // threads 0: a few, by core count. `prepare` does the work (tests slow it down).
  explicit BackgroundDecoder(int threads = 0, PictureLimits limits = {},
                             Prepare prepare = PreparePicture);
  ~BackgroundDecoder();  // waits for the pictures in hand, drops the rest
  BackgroundDecoder(const BackgroundDecoder&) = delete;
  BackgroundDecoder& operator=(const BackgroundDecoder&) = delete;

  // Drops all work and every result (a new scene).
  void Reset();
  // Adds work after what is already asked, in the order given. A job already waiting, in hand
  // or finished is not done twice.
  void Request(const std::vector<PictureJob>& jobs);
  // Drops the waiting jobs and the finished results that `which` picks; jobs in hand that it
  // picks are dropped when done.
  void Cancel(const std::function<bool(const PictureJob&)>& which);
  // Takes one finished result, if any. Finished results wait here; a worker starts a job only
  // while the memory of the results waiting, of the jobs in hand and of this job stays within
  // kMaxBytes, so memory stays bounded however slowly the caller takes the results and however
  // many pictures are asked for at once. (A job larger than that runs when nothing else is
  // held.)
  bool TakeFinished(PreparedPicture& out);
  static constexpr size_t kMaxBytes = 24u << 20;
  // The result for one job now: taken if finished, waited for if a worker has it in hand,
  // prepared here otherwise (then `waited` is set: the caller had to wait for it).
  PreparedPicture Need(const PictureJob& job, bool* waited = nullptr);
  // Blocks until no job is waiting or in hand (or the workers pause for results to be taken).
  // Without worker threads, does the waiting jobs itself.
  void WaitIdle();
  // Prepares the first waiting job on the caller's thread, if it may start (as a worker would);
  // false when there was none.
  bool WorkOne();
  // Pixels of a job's result, in bytes.
  static size_t BytesOf(const PictureJob& job);
  // What preparing a job holds at most: about twice the full picture (the PNG decoder's
  // buffers, then the decoded picture and its copy for the page).
  static size_t PeakBytesOf(const PictureJob& job);
  // Pixels of finished results not yet taken, in bytes.
  size_t WaitingBytes();
  // Jobs ever asked for, and finished results not yet taken (tests).
  size_t RequestedCount();
  size_t FinishedCount();

 private:
  struct InHand {
    PictureJob job;
    uint64_t ticket = 0;
    bool dropped = false;
  };
  void Run();
  // Takes the first waiting job, prepares it with the lock released, and keeps the result.
  void PrepareFirst(std::unique_lock<std::mutex>& lock);
  bool FinishedAt(const PictureJob& job, size_t& at) const;
  bool RoomFor(const PictureJob& job) const;
  PictureLimits limits_;
  Prepare prepare_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<PictureJob> queue_;
  std::vector<PreparedPicture> finished_;
  size_t finishedBytes_ = 0;
  size_t inHandBytes_ = 0;  // PeakBytesOf the jobs in hand
  size_t requested_ = 0;
  uint64_t tickets_ = 0;
  std::vector<InHand> inHand_;
  bool stop_ = false;
  std::vector<std::thread> workers_;  // last: they start once everything above exists
};

}  // namespace ss
