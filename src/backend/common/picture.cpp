/*
 * Turns PNG files into RGBA pixels ready for atlas pages and runs that work on background threads.
 * PreparePicture chains the steps: read and check the file, decode, shrink, fill hidden colour,
 * add a border. BackgroundDecoder moves jobs from queue_ through inHand_ to finished_, where
 * TakeFinished or Need picks them up. Those lists and their byte counts are shared under mutex_,
 * which is released while a picture is prepared. changed_ wakes workers and waiting callers alike,
 * so whatever adds work, frees room or finishes a job must notify it.
 */
#include "picture.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/binary_file.hpp"
#include "scene/png_layout.hpp"
#include "stb_image.h"

namespace ss {

// The size is checked before the buffer is allocated, so an oversized file costs no memory. After
// a failed read, out already has the file's size but its contents mean nothing.
bool ReadFileLimited(const std::string& path, uintmax_t maxBytes, std::vector<unsigned char>& out,
                     std::string& error) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = "cannot read it (" + ec.message() + ")";
    return false;
  }
  if (size > maxBytes) {
    error = "it is larger than " + std::to_string(maxBytes >> 20) + " MB";
    return false;
  }
  BinaryFile in(path);
  out.resize(static_cast<size_t>(size));
  if (!in.Read(out.data(), out.size())) {
    error = "cannot read it";
    return false;
  }
  return true;
}

bool DecodePicture(const std::string& path, const PictureLimits& limits, Picture& out,
                   std::string& error) {
  std::vector<unsigned char> bytes;
  if (!ReadFileLimited(path, limits.maxBytes, bytes, error)) return false;
  // stb_image takes the length as an int, so a longer file could not be passed on.
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
    error = "it is too large";
    return false;
  }
  const int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // stb_image also reads other formats, so the signature is compared first to accept PNG alone.
  // The info call reads only the dimensions, which lets the side limit below reject a huge picture
  // before its pixels are allocated.
  if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin()) ||
      !stbi_info_from_memory(bytes.data(), len, &w, &h, &channels)) {
    error = "it is not a PNG file";
    return false;
  }
  const std::string layout = PngLayoutProblem(
      [&](uint64_t at, unsigned char* out, size_t n) {
        if (at + n > bytes.size()) return false;
        std::copy_n(bytes.data() + at, n, out);
        return true;
      },
      bytes.size());
  if (!layout.empty()) {
    error = "it cannot be decoded: " + layout;
    return false;
  }
  if (w <= 0 || h <= 0 || w > limits.maxSide || h > limits.maxSide) {
    error = "it is " + std::to_string(w) + " x " + std::to_string(h) +
            " pixels; the most allowed is " + std::to_string(limits.maxSide);
    return false;
  }
  // The final 4 makes stb_image deliver RGBA whatever the file holds; channels still reports the
  // file's own count.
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

// Linear filtering of straight alpha mixes in the colour of fully transparent neighbours, which
// would show as a fringe at edges. Each such pixel takes the average colour of the visible pixels
// among its eight neighbours. Alpha stays 0, so a filled pixel never feeds the next one and the
// fill is one pixel deep.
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

namespace {

// Which source pixels an output pixel covers along one axis, and how much of each.
struct Tap {
  int source;
  float weight;
};
// The taps of output pixel i are taps[first[i]] up to, but not including, taps[first[i + 1]].
struct Taps {
  std::vector<uint32_t> first;  // by output pixel, into `taps`; one more at the end
  std::vector<Tap> taps;
};

// Weights for averaging by covered area; those of one output pixel add up to about 1. From 5 to 2
// the step is 2.5: output 0 takes sources 0, 1 and 2 with weights 0.4, 0.4 and 0.2, output 1 takes
// 2, 3 and 4 with 0.2, 0.4 and 0.4, and first is 0, 3, 6.
Taps AreaTaps(int from, int to) {
  Taps t;
  const double step = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    t.first.push_back(static_cast<uint32_t>(t.taps.size()));
    const double lo = i * step, hi = std::min<double>(from, (i + 1) * step);
    for (int s = static_cast<int>(lo); s < from && s < hi; ++s) {
      const double cover = std::min<double>(hi, s + 1) - std::max<double>(lo, s);
      // Skips slivers that exist only through floating-point rounding.
      if (cover > 1e-9) t.taps.push_back({s, static_cast<float>(cover / (hi - lo))});
    }
  }
  t.first.push_back(static_cast<uint32_t>(t.taps.size()));
  return t;
}

}  // namespace

// Only shrinks: the wanted sides are clamped to 1 up to the source's own.
Picture Resample(const Picture& p, int w, int h) {
  w = std::clamp(w, 1, std::max(p.w, 1));
  h = std::clamp(h, 1, std::max(p.h, 1));
  if (w == p.w && h == p.h) return p;
  const Taps across = AreaTaps(p.w, w), down = AreaTaps(p.h, h);
  Picture out;
  out.w = w;
  out.h = h;
  out.rgba.resize(static_cast<size_t>(w) * h * 4);
  std::vector<float> row(static_cast<size_t>(w) * 4);  // premultiplied sums of one output row
  for (int y = 0; y < h; ++y) {
    std::fill(row.begin(), row.end(), 0.0f);
    for (uint32_t ty = down.first[y]; ty < down.first[y + 1]; ++ty) {
      const Tap& vy = down.taps[ty];
      const uint8_t* src = &p.rgba[static_cast<size_t>(vy.source) * p.w * 4];
      for (int x = 0; x < w; ++x) {
        float* acc = &row[static_cast<size_t>(x) * 4];
        for (uint32_t tx = across.first[x]; tx < across.first[x + 1]; ++tx) {
          const Tap& vx = across.taps[tx];
          const uint8_t* s = src + static_cast<size_t>(vx.source) * 4;
          // Colour is weighted by alpha so that transparent pixels add none. Opaque red and
          // transparent green, half each, sum to alpha 127.5 and red 255 x 127.5; dividing gives
          // red 255, green 0, alpha 128.
          const float weight = vx.weight * vy.weight, alpha = s[3] * weight;
          acc[0] += s[0] * alpha, acc[1] += s[1] * alpha, acc[2] += s[2] * alpha;
          acc[3] += alpha;
        }
      }
    }
    uint8_t* d = &out.rgba[static_cast<size_t>(y) * w * 4];
    for (int x = 0; x < w; ++x, d += 4) {
      const float* acc = &row[static_cast<size_t>(x) * 4];
      for (int c = 0; c < 3; ++c)
        d[c] = acc[3] > 0 ? static_cast<uint8_t>(std::clamp(std::lround(acc[c] / acc[3]), 0L, 255L))
                          : 0;
      d[3] = static_cast<uint8_t>(std::clamp(std::lround(acc[3]), 0L, 255L));
    }
  }
  return out;
}

// Repeats the edge pixels outward by pad on all sides, so filtering at the border meets the
// picture's own colour. With 3 rows and pad 2, the output rows read source rows 0, 0, 0, 1, 2, 2,
// 2.
Picture Extrude(const Picture& p, int pad) {
  if (pad <= 0 || p.w <= 0 || p.h <= 0) return p;
  Picture out;
  out.w = p.w + 2 * pad;
  out.h = p.h + 2 * pad;
  out.rgba.resize(static_cast<size_t>(out.w) * out.h * 4);
  for (int y = 0; y < out.h; ++y) {
    const int sy = std::clamp(y - pad, 0, p.h - 1);
    uint8_t* row = &out.rgba[static_cast<size_t>(y) * out.w * 4];
    const uint8_t* src = &p.rgba[static_cast<size_t>(sy) * p.w * 4];
    for (int x = 0; x < pad; ++x) std::memcpy(row + x * 4, src, 4);
    std::memcpy(row + pad * 4, src, static_cast<size_t>(p.w) * 4);
    for (int x = pad + p.w; x < out.w; ++x) std::memcpy(row + x * 4, src + (p.w - 1) * 4, 4);
  }
  return out;
}

PreparedPicture PreparePicture(const PictureJob& job, const PictureLimits& limits) {
  PreparedPicture out;
  out.job = job;
  Picture pic;
  if (!DecodePicture(job.path, limits, pic, out.error)) return out;
  // The job's sides set the scaled size and the memory estimates, so a file that no longer matches
  // them is refused.
  if (pic.w != job.w || pic.h != job.h) {
    out.error = "it changed size since the scene was loaded";
    return out;
  }
  if (job.eighths < kFullDetail)
    pic = Resample(pic, ScaledSide(pic.w, job.eighths), ScaledSide(pic.h, job.eighths));
  out.opaque = true;
  for (size_t i = 3; i < pic.rgba.size() && out.opaque; i += 4) out.opaque = pic.rgba[i] == 255;
  // Must follow Resample, which writes black into fully transparent output pixels, and precede
  // Extrude, so that the border repeats the filled colours.
  BleedIntoTransparent(pic);
  out.pic = Extrude(pic, job.pad);
  out.ok = true;
  return out;
}

// ---------------------------------------------------------------------------------------------
// BackgroundDecoder

BackgroundDecoder::BackgroundDecoder(int threads, PictureLimits limits, Prepare prepare)
    : limits_(limits), prepare_(std::move(prepare)) {
  // With no workers, jobs are prepared on the calling thread, through WorkOne, WaitIdle or Need.
  if (threads == kOnCallerThread) return;
  if (threads <= 0)
    threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 3);
  for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { Run(); });
}

BackgroundDecoder::~BackgroundDecoder() {
  {
    // Set under the lock so that a worker about to wait cannot miss it. Jobs still queued are
    // abandoned, but join waits for a picture already being prepared.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void BackgroundDecoder::Reset() {
  Cancel([](const PictureJob&) { return true; });
}

// The caller must hold mutex_; at is valid only on true and only until finished_ changes.
bool BackgroundDecoder::FinishedAt(const PictureJob& job, size_t& at) const {
  for (at = 0; at < finished_.size(); ++at)
    if (finished_[at].job.Same(job)) return true;
  return false;
}

void BackgroundDecoder::Request(const std::vector<PictureJob>& jobs) {
  {
    std::lock_guard lock(mutex_);
    for (const PictureJob& j : jobs) {
      size_t at;
      // A dropped job does not count as known, so a cancelled picture can be requested again while
      // its old decode is still running. Repeats within jobs are caught too, as earlier ones are
      // already in queue_.
      const bool known = FinishedAt(j, at) ||
                         std::any_of(queue_.begin(), queue_.end(),
                                     [&](const PictureJob& q) { return q.Same(j); }) ||
                         std::any_of(inHand_.begin(), inHand_.end(),
                                     [&](const InHand& h) { return !h.dropped && h.job.Same(j); });
      if (known) continue;
      queue_.push_back(j);
      ++requested_;
    }
  }
  changed_.notify_all();
}

// The predicate runs with mutex_ held, so it must not call back into the decoder. A picture being
// prepared cannot be interrupted; it is marked, and PrepareFirst discards its result.
void BackgroundDecoder::Cancel(const std::function<bool(const PictureJob&)>& which) {
  {
    std::lock_guard lock(mutex_);
    std::erase_if(queue_, which);
    std::erase_if(finished_, [&](const PreparedPicture& r) {
      if (!which(r.job)) return false;
      finishedBytes_ -= r.pic.rgba.size();
      return true;
    });
    for (InHand& h : inHand_)
      if (which(h.job)) h.dropped = true;
  }
  changed_.notify_all();
}

bool BackgroundDecoder::TakeFinished(PreparedPicture& out) {
  {
    std::lock_guard lock(mutex_);
    if (finished_.empty()) return false;
    out = std::move(finished_.front());
    finished_.erase(finished_.begin());
    finishedBytes_ -= out.pic.rgba.size();
  }
  // Taking a result frees room, which may let a worker start the next job.
  changed_.notify_all();
  return true;
}

// Returns a finished result, waits if a worker has the job in hand, or else prepares it on the
// calling thread. That last path ignores the memory limit, so a needed picture is never held up by
// it.
PreparedPicture BackgroundDecoder::Need(const PictureJob& job, bool* waited) {
  if (waited) *waited = false;
  std::unique_lock lock(mutex_);
  for (;;) {
    size_t at;
    if (FinishedAt(job, at)) {
      PreparedPicture r = std::move(finished_[at]);
      finished_.erase(finished_.begin() + static_cast<std::ptrdiff_t>(at));
      finishedBytes_ -= r.pic.rgba.size();
      lock.unlock();
      changed_.notify_all();
      return r;
    }
    const bool inHand = std::any_of(inHand_.begin(), inHand_.end(),
                                    [&](const InHand& h) { return !h.dropped && h.job.Same(job); });
    if (!inHand) break;
    if (waited) *waited = true;
    // The loop looks again after each wake: the job may have finished, or have been cancelled, in
    // which case it is prepared here.
    changed_.wait(lock);
  }
  // Removed from the queue before unlocking, or a worker would prepare the same picture again.
  std::erase_if(queue_, [&](const PictureJob& q) { return q.Same(job); });
  lock.unlock();
  if (waited) *waited = true;
  return prepare_(job, limits_);
}

// Size of the prepared picture with its border: scaled sides of 100 x 50 and a pad of 2 give 104 x
// 54 x 4 = 22464 bytes.
size_t BackgroundDecoder::BytesOf(const PictureJob& job) {
  return static_cast<size_t>(ScaledSide(job.w, job.eighths) + 2 * job.pad) *
         (ScaledSide(job.h, job.eighths) + 2 * job.pad) * 4;
}

// Counts two full-size copies, because DecodePicture briefly holds both stb_image's buffer and its
// own. Detail does not matter, as shrinking comes after decoding.
size_t BackgroundDecoder::PeakBytesOf(const PictureJob& job) {
  return 2 * static_cast<size_t>(job.w) * job.h * 4;
}

// When nothing is held, any job may start; otherwise a picture above the limit would block the
// queue for good.
bool BackgroundDecoder::RoomFor(const PictureJob& job) const {
  const size_t held = finishedBytes_ + inHandBytes_;
  return held == 0 || held + PeakBytesOf(job) <= kMaxBytes;
}

// May return with jobs still queued, when finished results leave no room for the next one; taking
// results lets work go on.
void BackgroundDecoder::WaitIdle() {
  if (workers_.empty()) {
    while (WorkOne()) {
    }
    return;
  }
  std::unique_lock lock(mutex_);
  changed_.wait(lock,
                [&] { return inHand_.empty() && (queue_.empty() || !RoomFor(queue_.front())); });
}

size_t BackgroundDecoder::WaitingBytes() {
  std::lock_guard lock(mutex_);
  return finishedBytes_;
}

// Running total of jobs accepted into the queue; taking or cancelling them does not lower it.
size_t BackgroundDecoder::RequestedCount() {
  std::lock_guard lock(mutex_);
  return requested_;
}

size_t BackgroundDecoder::FinishedCount() {
  std::lock_guard lock(mutex_);
  return finished_.size();
}

bool BackgroundDecoder::WorkOne() {
  std::unique_lock lock(mutex_);
  if (queue_.empty() || !RoomFor(queue_.front())) return false;
  PrepareFirst(lock);
  return true;
}

void BackgroundDecoder::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stop_ || (!queue_.empty() && RoomFor(queue_.front())); });
    if (stop_) return;
    PrepareFirst(lock);
  }
}

// Call with the lock held and queue_ not empty; it returns with the lock held again.
void BackgroundDecoder::PrepareFirst(std::unique_lock<std::mutex>& lock) {
  const uint64_t ticket = ++tickets_;
  inHand_.push_back({std::move(queue_.front()), ticket});
  queue_.pop_front();
  // A copy, because other threads may change inHand_ while the lock is released.
  const PictureJob job = inHand_.back().job;
  const size_t bytes = PeakBytesOf(job);
  // Reserved before unlocking so that other workers' RoomFor counts this job; once done, the
  // estimate gives way to the result's real size.
  inHandBytes_ += bytes;
  lock.unlock();
  PreparedPicture r = prepare_(job, limits_);
  lock.lock();
  inHandBytes_ -= bytes;
  // Other workers may have added and removed entries meanwhile: find this one again.
  const auto mine = std::find_if(inHand_.begin(), inHand_.end(),
                                 [&](const InHand& h) { return h.ticket == ticket; });
  const bool dropped = mine->dropped;
  inHand_.erase(mine);
  if (!dropped) {
    finishedBytes_ += r.pic.rgba.size();
    finished_.push_back(std::move(r));
  }
  changed_.notify_all();
}

}  // namespace ss
