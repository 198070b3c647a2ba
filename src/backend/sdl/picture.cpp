/*
 * Reads PNG files into RGBA pixels, readies them for drawing, and does so ahead of time on worker
 * threads. PreparePicture is the common path: decode within the limits, compare with the expected
 * size, then fill the colour of transparent pixels. BackgroundDecoder's workers take jobs from
 * `queue_`, list them in `busy_` while decoding and leave results in `finished_`, from which
 * TakeFinished and Need collect. One mutex guards these lists, and one condition variable
 * announces each change to workers and waiting callers alike.
 */
#include "picture.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "scene/png_layout.hpp"
#include "stb_image.h"

namespace ss {

bool ReadFileLimited(const std::string& path, uintmax_t maxBytes, std::vector<unsigned char>& out,
                     std::string& error) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = "cannot read it (" + ec.message() + ")";
    return false;
  }
  // The size is checked before memory is set aside for the contents.
  if (size > maxBytes) {
    // Shifting by 20 turns bytes into units of 1048576, so 67108864 is shown as 64.
    error = "it is larger than " + std::to_string(maxBytes >> 20) + " MB";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  out.resize(static_cast<size_t>(size));
  if (!in || !in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size))) {
    error = "cannot read it";
    return false;
  }
  return true;
}

bool DecodePicture(const std::string& path, const PictureLimits& limits, Picture& out,
                   std::string& error) {
  std::vector<unsigned char> bytes;
  if (!ReadFileLimited(path, limits.maxBytes, bytes, error)) return false;
  // stb_image takes the length as an int.
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
    error = "it is too large";
    return false;
  }
  const int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The signature is tested separately because stb_image also accepts other formats. stbi_info
  // then reads only the header, so the dimensions are known before any pixels are decoded.
  if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin()) ||
      !stbi_info_from_memory(bytes.data(), len, &w, &h, &channels)) {
    error = "it is not a PNG file";
    return false;
  }
  const std::string layout = PngLayoutProblem(
      [&](uint64_t at, unsigned char* out, size_t n) {
        // Refuses a read past the end of the data instead of shortening it.
        if (at + n > bytes.size()) return false;
        std::copy_n(bytes.data() + at, n, out);
        return true;
      },
      bytes.size());
  if (!layout.empty()) {
    error = "it cannot be decoded: " + layout;
    return false;
  }
  // Comes before the decoding, so the side limit also bounds the memory the pixels take.
  if (w <= 0 || h <= 0 || w > limits.maxSide || h > limits.maxSide) {
    error = "it is " + std::to_string(w) + " x " + std::to_string(h) +
            " pixels; the most allowed is " + std::to_string(limits.maxSide);
    return false;
  }
  // The final 4 asks for RGBA whatever the file holds, which is why the copy below counts 4 bytes
  // a pixel.
  unsigned char* px = stbi_load_from_memory(bytes.data(), len, &w, &h, &channels, 4);
  if (!px) {
    const char* why = stbi_failure_reason();
    error = std::string("it cannot be decoded: ") +
            (why && *why ? why : "damaged or unsupported PNG data");
    return false;
  }
  out.w = w;
  out.h = h;
  out.rgba.assign(px, px + static_cast<size_t>(w) * h * 4);
  stbi_image_free(px);
  return true;
}

// Gives each fully transparent pixel the average colour of its visible neighbours, so that
// blending between pixels at an edge does not pull in an unrelated hidden colour. Neighbours with
// red 200 and 100 give 150. Alpha stays 0, so a filled pixel is never a source for the next and
// the scan order does not matter. Pixels without a visible neighbour keep their colour.
void BleedIntoTransparent(Picture& p) {
  const int w = p.w, h = p.h;
  if (w <= 0 || h <= 0) return;
  // Only the colour of transparent pixels changes, and only visible ones are read: no copy.
  const std::vector<uint8_t>& src = p.rgba;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* d = &p.rgba[(static_cast<size_t>(y) * w + x) * 4];
      if (d[3] != 0) continue;
      int r = 0, g = 0, b = 0, n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const uint8_t* s = &src[(static_cast<size_t>(ny) * w + nx) * 4];
          if (s[3] == 0) continue;
          r += s[0], g += s[1], b += s[2], ++n;
        }
      if (n)
        d[0] = static_cast<uint8_t>(r / n), d[1] = static_cast<uint8_t>(g / n),
        d[2] = static_cast<uint8_t>(b / n);
    }
}

// Averages blocks of factor x factor pixels. Sides round down, so a width of 5 at factor 2 gives 2
// and the last column is left out; a side shorter than the factor still gives 1.
Picture Downscale(const Picture& p, int factor) {
  Picture out;
  factor = std::max(factor, 1);
  out.w = std::max(1, p.w / factor);
  out.h = std::max(1, p.h / factor);
  out.rgba.assign(static_cast<size_t>(out.w) * out.h * 4, 0);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) {
      uint32_t acc[4] = {0, 0, 0, 0}, n = 0;
      for (int sy = y * factor; sy < std::min(p.h, (y + 1) * factor); ++sy)
        for (int sx = x * factor; sx < std::min(p.w, (x + 1) * factor); ++sx) {
          const uint8_t* s = &p.rgba[(static_cast<size_t>(sy) * p.w + sx) * 4];
          // Colours are weighted by alpha so that transparent pixels do not darken the result. One
          // opaque pixel of red 255 among three transparent ones gives red 65025 / 255 = 255 and
          // alpha 255 / 4 = 63.
          for (int c = 0; c < 3; ++c) acc[c] += s[c] * s[3];
          acc[3] += s[3];
          ++n;
        }
      uint8_t* d = &out.rgba[(static_cast<size_t>(y) * out.w + x) * 4];
      if (acc[3] > 0)
        for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(acc[c] / acc[3]);
      d[3] = static_cast<uint8_t>(n ? acc[3] / n : 0);
    }
  return out;
}

PreparedPicture PreparePicture(const PictureJob& job, const PictureLimits& limits) {
  PreparedPicture out;
  out.index = job.index;
  if (!DecodePicture(job.path, limits, out.pic, out.error)) return out;
  // A picture of another size than the job states is rejected and its pixels are dropped. `ok` is
  // set only at the very end, so each early return reports failure.
  if (out.pic.w != job.w || out.pic.h != job.h) {
    out.error = "it changed size since the scene was loaded";
    out.pic = {};
    return out;
  }
  BleedIntoTransparent(out.pic);
  out.ok = true;
  return out;
}

// ---------------------------------------------------------------------------------------------
// BackgroundDecoder

BackgroundDecoder::BackgroundDecoder(int threads, PictureLimits limits) : limits_(limits) {
  if (threads <= 0)
    threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 3);
  for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { Run(); });
}

BackgroundDecoder::~BackgroundDecoder() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so a worker cannot check the flag and then miss the notification. A
    // picture already being decoded is finished before join returns.
    stop_ = true;
  }
  changed_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void BackgroundDecoder::Reset(std::vector<PictureJob> jobs) {
  {
    std::lock_guard lock(mutex_);
    // Marks decodes still running as outdated; Run compares the number and drops their results.
    ++generation_;
    byIndex_.clear();
    for (const PictureJob& j : jobs) {
      if (j.index < 0) continue;
      if (static_cast<size_t>(j.index) >= byIndex_.size())
        byIndex_.resize(static_cast<size_t>(j.index) + 1);
      // The table gets copies and must be filled before the queue takes the jobs by moving them.
      // It lets Need find a job that has already left the queue.
      byIndex_[static_cast<size_t>(j.index)] = j;
    }
    queue_.assign(std::make_move_iterator(jobs.begin()), std::make_move_iterator(jobs.end()));
    finished_.clear();
    finishedBytes_ = 0;
  }
  changed_.notify_all();
}

bool BackgroundDecoder::Serves(const std::vector<std::string>& paths) {
  std::lock_guard lock(mutex_);
  if (byIndex_.size() != paths.size()) return false;
  for (size_t i = 0; i < paths.size(); ++i)
    if (byIndex_[i].path != paths[i]) return false;
  return true;
}

bool BackgroundDecoder::TakeFinished(PreparedPicture& out) {
  {
    std::lock_guard lock(mutex_);
    if (finished_.empty()) return false;
    out = std::move(finished_.front());
    finished_.erase(finished_.begin());
    // The size is read from `out`, which holds the pixels after the move. The notification that
    // follows can wake workers paused by the byte limit.
    finishedBytes_ -= out.pic.rgba.size();
  }
  changed_.notify_all();
  return true;
}

// Returns one picture at once, blocking if necessary. It waits out a worker busy with it, then
// looks among the finished ones, and otherwise takes it off the queue and decodes it on the
// calling thread, so that the work is not done twice.
PreparedPicture BackgroundDecoder::Need(int index) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return std::find(busy_.begin(), busy_.end(), index) == busy_.end(); });
  for (auto it = finished_.begin(); it != finished_.end(); ++it)
    if (it->index == index) {
      PreparedPicture r = std::move(*it);
      finished_.erase(it);
      finishedBytes_ -= r.pic.rgba.size();
      changed_.notify_all();
      return r;
    }
  std::erase_if(queue_, [&](const PictureJob& j) { return j.index == index; });
  PictureJob job;
  if (index >= 0 && static_cast<size_t>(index) < byIndex_.size())
    job = byIndex_[static_cast<size_t>(index)];
  // Decoding happens without the lock, so workers carry on meanwhile.
  lock.unlock();
  if (job.index < 0) {
    PreparedPicture none;
    none.index = index;
    none.error = "it is not part of the scene";
    return none;
  }
  return PreparePicture(job, limits_);
}

void BackgroundDecoder::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock,
                  [&] { return stop_ || (!queue_.empty() && finishedBytes_ <= kMaxWaitingBytes); });
    if (stop_) return;
    PictureJob job = std::move(queue_.front());
    queue_.pop_front();
    // Entered before the lock is released, so that Need finds the job here once it is gone from
    // the queue.
    busy_.push_back(job.index);
    const uint64_t generation = generation_;
    lock.unlock();
    PreparedPicture r = PreparePicture(job, limits_);
    lock.lock();
    // Removes a single entry: after a Reset, the same index may be in progress twice.
    busy_.erase(std::find(busy_.begin(), busy_.end(), job.index));
    if (generation == generation_) {
      finishedBytes_ += r.pic.rgba.size();
      finished_.push_back(std::move(r));
    }
    changed_.notify_all();
  }
}

}  // namespace ss
