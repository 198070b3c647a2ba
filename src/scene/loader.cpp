/*
 * Turns scene JSON into elements, components, clips, curves and settings inside an Engine, and
 * answers with the list of problems found. A text is measured, parsed, then walked from the root:
 * clips and curves, then elements in document order, with included files read in place. References
 * to elements, clips and curves are queued during the walk and resolved once the tree stands,
 * because a name may be defined further on or in a later file. Settings come last, since they look
 * up finished elements and buttons. Problems gather instead of ending the load at the first one,
 * but a reached cap stops it, and a load with even one problem leaves the engine cleared. A
 * separate lookup at the end finds an element by its name or by the behaviour field that refers to
 * it.
 */
#include "loader.hpp"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/binary_file.hpp"
#include "scene/png_layout.hpp"

namespace ss {
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// ---------------------------------------------------------------------------------------------
// [SECTION] Reading files

bool ReadFile(const fs::path& p, std::string& out, uintmax_t limit, bool& tooLarge) {
  // Set before the first return, so that after a false the caller can tell too large from
  // unreadable; LoadScene and Include pick the error by it.
  tooLarge = false;
  std::error_code ec;
  // The size is checked before the buffer is made, so an oversized file costs no memory. With ec,
  // a missing path is a plain false and not an exception.
  const auto size = fs::file_size(p, ec);
  if (ec) return false;
  if (size > limit) {
    tooLarge = true;
    return false;
  }
  BinaryFile in(p.string());
  if (!in.IsOpen()) return false;
  out.assign(static_cast<size_t>(size), '\0');
  return in.Read(out.data(), out.size());
}

int LineOf(const std::string& text, size_t byte) {
  int line = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i)
    if (text[i] == '\n') ++line;
  return line;
}

// What a JSON text holds, measured before it is parsed, so that a hostile file is refused before
// the parser and the recursive steps after it (copies, dumps, the element tree) see it: how deep
// its arrays and objects nest, about how many values it holds (openings and commas), and the
// first number beyond the range of a double.
struct JsonShape {
  // The deepest nesting met; one more than the cap when the measuring stopped early.
  int depth = 0;
  size_t deepAt = 0;  // where the nesting first went past the cap
  // For [1,2,3] this is 3: one opening and two commas.
  size_t values = 0;
  size_t hugeAt = std::string::npos;  // where a number too large for a double starts
  // The text of that number, cut to 40 characters for the problem line.
  std::string huge;
};

// One pass over the raw text, with no recursion and no tree built. Nesting past `depthCap` ends it
// at once and leaves the other fields as counted so far, which is why Parse tests the depth before
// the other limits.
JsonShape MeasureJson(const std::string& text, int depthCap) {
  JsonShape s;
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {  // skip the string, escapes included
      // Brackets, commas and digits inside a string must not count. A backslash takes the next
      // character with it, so an escaped quote does not end the string. A string left open runs to
      // the end of the text, and the parser reports it.
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
      continue;
    }
    if (c == '[' || c == '{') {
      ++s.values;
      if (++depth > s.depth) s.depth = depth;
      // With a cap of 2, the text "[[[" takes the depth to 1, 2 and 3 and returns at the third
      // bracket with deepAt 2.
      if (depth > depthCap) {
        s.deepAt = i;
        return s;
      }
    } else if (c == ']' || c == '}') {
      // A stray closer may take this below zero, which does not matter to the result, as the
      // parser refuses such a text.
      --depth;
    } else if (c == ',') {
      ++s.values;
    } else if ((c == '-' || (c >= '0' && c <= '9')) && s.hugeAt == std::string::npos) {
      // The text ends in a NUL, so strtod stops at the end at the latest.
      char* end = nullptr;
      const double v = std::strtod(text.c_str() + i, &end);
      const size_t len = static_cast<size_t>(end - (text.c_str() + i));
      // strtod also reads forms that JSON does not have, such as 0x1F or -inf. A number counts
      // here when the part it took holds just decimal characters: for 1e999 the search ends at or
      // after the number's end, for 0x1F it ends at the x.
      const bool jsonNumber = len > 0 && text.find_first_not_of("0123456789+-.eE", i) >= i + len;
      // 1e999 overflows to infinity and is noted. A number too small for a double comes out as
      // zero or close to it and passes.
      if (jsonNumber && std::isinf(v)) {
        s.hugeAt = i;
        s.huge = text.substr(i, std::min<size_t>(len, 40));
      }
      // Steps to the number's last character, which the loop's ++i then leaves. Without the jump
      // 123 would be read again as 23 and as 3, and a long run of digits would take quadratic
      // time.
      if (len > 1) i += len - 1;
    }
  }
  return s;
}

// A JSON value as it may appear inside an error line: short.
std::string Shown(const nlohmann::json& j) {
  std::string s = j.dump();
  // 57 characters and three dots keep the result at 60.
  if (s.size() > 60) s = s.substr(0, 57) + "...";
  return s;
}

// A whole number from text, such as a child index; false when it is not one or too large.
bool ParseIndex(std::string_view s, size_t& out) {
  if (s.empty()) return false;
  // For an unsigned target from_chars takes no blank or sign in front and reports overflow, and
  // the test on ptr refuses leftovers. So "12" gives 12, while "-1", "+1", "1a" and a number
  // beyond size_t fail.
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] The loader

struct Node {
  const json* j;
  std::string file;
};

// The step may report problems but must not queue another one: Scene runs the list with a range
// loop, which a push_back could invalidate.
struct PendingRef {  // a reference resolved once every element exists
  std::function<void()> resolve;
};

// Loads one scene and is then used up: the counts, the queue and the include chain start fresh
// with the object, and Run moves the problems out. Most methods report a bad value and carry on,
// so that one run can list many mistakes.
class Loader {
 public:
  // The engine and the registry are kept by reference and must outlive the loader; queued steps
  // also point at field descriptions inside the registry.
  Loader(Engine& e, const TypeRegistry& t, const LoadLimits& l)
      : engine_(e), types_(t), limits_(l) {}

  // `self` is the scene file's own path (for the cycle check), `folder` the folder it lies in.
  std::vector<LoadProblem> Run(const std::string& text, const std::string& file,
                               const fs::path& self, const fs::path& folder) {
    std::error_code ec;
    // Links and dots are resolved once here, because AssetPath compares whole path components
    // against it. It has to be set before Scene meets the first asset.
    folder_ = fs::weakly_canonical(fs::absolute(folder), ec);
    // The main text counts towards the total that Include checks, although the caller supplied it.
    totalBytes_ = text.size();
    const json* root = Parse(text, file);
    if (root) Scene(*root, file, fs::weakly_canonical(fs::absolute(self), ec).string());
    // One problem is enough to give up the scene. Callers get either an empty list and a filled
    // engine or a list of problems and a cleared engine, so the steps may leave half-read values
    // behind once they have reported.
    if (!problems_.empty()) engine_.Clear();
    return std::move(problems_);
  }

 private:
  // ---- problems
  void Problem(LoadError id, const std::string& file, const std::string& el, std::string detail) {
    problems_.push_back({id, file, el, std::move(detail)});
    // The flag belongs to the value just refused. Clearing it here keeps the "at most a million"
    // hint off the next, unrelated problem.
    hugeNumber_ = false;
  }
  // A cap was reached: reported once, and the loading stops short, so that a hostile scene
  // costs no more than the caps allow.
  void Stop(LoadError id, const std::string& file, const std::string& el, std::string detail) {
    // Further caps met while the recursion unwinds add no line. The flag stays set for the rest of
    // the load: Elements tests it before each item, and Scene then skips the queued steps.
    if (!stopped_) Problem(id, file, el, std::move(detail));
    stopped_ = true;
  }

  // Returns a pointer into docs_, or null after reporting a problem. The measured limits are
  // tested before json::parse, so a text over a cap is refused without building its tree.
  const json* Parse(const std::string& text, const std::string& file) {
    const JsonShape shape = MeasureJson(text, limits_.maxJsonDepth);
    // Added up across files, so that many small includes share one budget.
    totalValues_ += shape.values;
    if (shape.depth > limits_.maxJsonDepth) {
      Stop(LoadError::TooDeep, file + ":" + std::to_string(LineOf(text, shape.deepAt)), "",
           "lists and objects nest more than " + std::to_string(limits_.maxJsonDepth) + " deep");
      return nullptr;
    }
    if (totalValues_ > limits_.maxJsonValues) {
      Stop(LoadError::TooMuch, file, "",
           "the scene holds more than " + std::to_string(limits_.maxJsonValues) + " values");
      return nullptr;
    }
    // The parser would refuse such a number too, but its exception for this carries no byte
    // position, so the line comes from the measurement.
    if (shape.hugeAt != std::string::npos) {
      Problem(LoadError::Syntax, file + ":" + std::to_string(LineOf(text, shape.hugeAt)), "",
              "the number " + shape.huge + " is beyond the range of a double");
      return nullptr;
    }
    try {
      // Each document has its own allocation, so pointers into it hold when docs_ grows with later
      // includes.
      docs_.push_back(std::make_unique<json>(json::parse(text)));
    } catch (const json::parse_error& err) {
      // err.byte is where the parser stopped, and LineOf turns it into a line number.
      Problem(LoadError::Syntax, file + ":" + std::to_string(LineOf(text, err.byte)), "",
              std::string("not valid JSON (") + ShortReason(err.what()) + ")");
      return nullptr;
    } catch (const json::exception& err) {
      // Other library errors have no position to show. This handler must follow the one for
      // parse_error, which derives from the class caught here and would otherwise end up in this
      // one.
      Problem(LoadError::Syntax, file, "",
              std::string("not valid JSON (") + ShortReason(err.what()) + ")");
      return nullptr;
    }
    // The callers look up keys on the result directly, which needs an object.
    if (!docs_.back()->is_object()) {
      Problem(LoadError::BadStructure, file, "", "the file must hold a JSON object");
      return nullptr;
    }
    return docs_.back().get();
  }
  // Cuts the library's prefix from a message: what follows "error: " if that is found, else what
  // follows the first "] ", else the whole text. So "[id] parse error: bad value" gives "bad
  // value".
  static std::string ShortReason(const char* what) {
    std::string s = what;
    const auto p = s.find("error: ");
    if (p != std::string::npos) return s.substr(p + 7);
    const auto q = s.find("] ");
    return q == std::string::npos ? s : s.substr(q + 2);
  }

  // ---- paths
  // Resolves a path written in the scene; empty on failure (with a problem reported).
  std::string AssetPath(const std::string& rel, const std::string& file, const std::string& el,
                        const std::string& what) {
    const fs::path p(rel);
    // An absolute path has to be refused before the join, because folder_ / p drops folder_ when p
    // is absolute.
    if (rel.empty() || p.is_absolute()) {
      Problem(LoadError::AssetOutsideFolder, file, el,
              what + " '" + rel + "' must be a path relative to the scene's folder");
      return {};
    }
    std::error_code ec;
    // Resolves "..", "." and links as far as the path exists, so that the test below sees where
    // the file lies and not how its path is spelled.
    const fs::path full = fs::weakly_canonical(folder_ / p, ec);
    // Compares component by component: the file is inside when folder_ is used up without a
    // difference. With the folder /a/scene, the file /a/scene2/x.png differs at scene2, where a
    // plain text prefix would have matched.
    const auto mismatch = std::mismatch(folder_.begin(), folder_.end(), full.begin(), full.end());
    if (ec || mismatch.first != folder_.end()) {
      Problem(LoadError::AssetOutsideFolder, file, el,
              what + " '" + rel + "' leaves the scene's folder");
      return {};
    }
    // Tested after the folder check, so a path that leaves the folder gets the same report whether
    // or not the file exists.
    if (!fs::exists(full, ec)) {
      Problem(LoadError::AssetMissing, file, el, what + " '" + rel + "' does not exist");
      return {};
    }
    if (!fs::is_regular_file(full, ec)) {
      Problem(LoadError::AssetUnreadable, file, el, what + " '" + rel + "' is not a file");
      return {};
    }
    return full.string();
  }

  // Reads the header of a PNG for its size, with the size limits checked before any decoding.
  int Sprite(const std::string& rel, const std::string& file, const std::string& el) {
    // The key is the path as the scene writes it. A picture met again is not opened again; the
    // file that names it is just added to the picture's list, once.
    if (auto it = spriteIndex_.find(rel); it != spriteIndex_.end()) {
      auto& files = engine_.sprites[it->second].files;
      if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
      return it->second;
    }
    const std::string full = AssetPath(rel, file, el, "picture");
    // -1 stands for no picture. Failures are not remembered, so another element with the same path
    // reports the problem again.
    if (full.empty()) return -1;
    std::error_code ec;
    const auto bytes = fs::file_size(full, ec);
    if (!ec && bytes > limits_.maxImageBytes) {
      Problem(LoadError::AssetTooLarge, file, el, "picture '" + rel + "' is larger than allowed");
      return -1;
    }
    BinaryFile in(full);
    if (!in.IsOpen()) {
      Problem(LoadError::AssetUnreadable, file, el, "picture '" + rel + "' cannot be read");
      return -1;
    }
    // A PNG starts with 8 bytes of signature, 4 of chunk length and the name IHDR at 12, followed
    // by the width at 16 and the height at 20: 24 bytes in all.
    unsigned char h[24] = {};
    if (!in.Read(h, sizeof h)) {
      Problem(LoadError::AssetCorrupt, file, el, "picture '" + rel + "' is not a PNG file");
      return -1;
    }
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(sig, sig + 8, h) || std::string(reinterpret_cast<char*>(h + 12), 4) != "IHDR") {
      Problem(LoadError::AssetCorrupt, file, el, "picture '" + rel + "' is not a PNG file");
      return -1;
    }
    // Reads big-endian, highest byte first: 00 00 02 80 gives 2 * 256 + 128 = 640. The casts come
    // before the shifts, since a byte would otherwise become a signed int, where << 24 can reach
    // the sign bit.
    auto be32 = [&](int o) {
      return (uint32_t(h[o]) << 24) | (uint32_t(h[o + 1]) << 16) | (uint32_t(h[o + 2]) << 8) |
             h[o + 3];
    };
    const uint32_t w = be32(16), hgt = be32(20);
    // A side of zero is refused with the same id as one that is too long.
    if (w == 0 || hgt == 0 || w > limits_.maxImageSide || hgt > limits_.maxImageSide) {
      Problem(LoadError::AssetTooLarge, file, el,
              "picture '" + rel + "' is " + std::to_string(w) + " x " + std::to_string(hgt) +
                  " pixels; the most allowed is " + std::to_string(limits_.maxImageSide));
      return -1;
    }
    // The layout is tested first, so a damaged picture does not use up the pixel budget.
    if (!PngLayoutFine(full, bytes, rel, file, el) || !WithinPixelBudget(w, hgt, rel, file, el))
      return -1;
    engine_.sprites.push_back({full, {float(w), float(hgt)}, {file}});
    // Images keep this index as their handle, so entries of engine_.sprites must not change
    // places.
    const int idx = static_cast<int>(engine_.sprites.size() - 1);
    spriteIndex_[rel] = idx;
    return idx;
  }

  // Walks the picture's chunks, reading only their headers: the header chunk first and well
  // formed, picture data present and opening as a zlib stream, and the end chunk before the file
  // ends. A cut or damaged file is refused here, at load, instead of failing when it is drawn.
  bool PngLayoutFine(const std::string& full, uintmax_t size, const std::string& rel,
                     const std::string& file, const std::string& el) {
    BinaryFile in(full);
    // The walk sees the file through a callback that reads n bytes at an offset, and it answers
    // with a reason, empty when it found nothing wrong.
    const std::string why = PngLayoutProblem(
        [&in](uint64_t at, unsigned char* out, size_t n) { return in.ReadAt(at, out, n); }, size);
    if (why.empty()) return true;
    Problem(LoadError::AssetCorrupt, file, el, "picture '" + rel + "' cannot be decoded: " + why);
    return false;
  }

  // The pictures' areas added up, each picture once: what decoding the whole scene would take.
  bool WithinPixelBudget(uint32_t w, uint32_t h, const std::string& rel, const std::string& file,
                         const std::string& el) {
    // Widened before the product: 65536 x 65536 is 2^32, which would wrap to 0 in 32 bits.
    scenePixels_ += uint64_t(w) * h;
    if (scenePixels_ <= limits_.maxScenePixels) return true;
    // Stop and not Problem, because the sum never goes down and further pictures would fail in the
    // same way.
    Stop(LoadError::TooMuch, file, el,
         "picture '" + rel + "' takes the scene's pictures beyond " +
             std::to_string(limits_.maxScenePixels / 1000000) + " million pixels in all");
    return false;
  }

  // The length of a WAV file's sound from its "fmt " and "data" chunks (the stream stands just
  // after the RIFF header); 0 when either is missing. Only sound captions read it.
  static double WavSeconds(BinaryFile& in) {
    uint32_t byteRate = 0, dataBytes = 0;
    char head[8];
    // Each round takes one chunk header, 4 bytes of name and 4 of size. A header that cannot be
    // read in full ends the search.
    while (in.Read(head, sizeof head)) {
      uint32_t size = 0;
      // Little-endian, lowest byte first: 10 B1 02 00 gives 0x0002B110, or 176400. The cast to
      // uint8_t keeps a char above 0x7F from spreading its sign over the higher bits.
      for (int i = 0; i < 4; ++i)
        size |= static_cast<uint32_t>(static_cast<uint8_t>(head[4 + i])) << (8 * i);
      const std::string id(head, 4);
      // A "fmt " chunk of less than 16 bytes goes to the skipping branch instead, so size - 16
      // cannot wrap below zero.
      if (id == "fmt " && size >= 16) {
        char fmt[16];
        if (!in.Read(fmt, sizeof fmt)) break;
        // The bytes per second stand at offset 8 of the format chunk.
        for (int i = 0; i < 4; ++i)
          byteRate |= static_cast<uint32_t>(static_cast<uint8_t>(fmt[8 + i])) << (8 * i);
        // Steps over what the chunk holds beyond 16 bytes, and over the padding byte that follows
        // a chunk of odd size.
        if (!in.Skip(size - 16 + (size & 1))) break;
      } else if (id == "data") {
        // Taken from the chunk header without reading the samples. The search ends here, so a
        // format chunk after the data is not seen and the result is then 0.
        dataBytes = size;
        break;
      } else if (!in.Skip(uint64_t(size) + (size & 1))) {
        // Reached when the chunk cannot be skipped. The sum is made in 64 bits, so a size of
        // 0xFFFFFFFF plus its padding does not wrap to 0.
        break;
      }
    }
    // 352800 bytes at 176400 a second make 2 seconds. The test keeps a missing format chunk from
    // causing a division by zero.
    return byteRate ? static_cast<double>(dataBytes) / byteRate : 0;
  }

  // Gives an index into engine_.soundClips, or -1 after a problem. This is not the number from
  // LoadClip, which is kept inside the entry.
  int SoundClip(const std::string& rel, const std::string& file, const std::string& el) {
    if (auto it = soundIndex_.find(rel); it != soundIndex_.end()) return it->second;
    const std::string full = AssetPath(rel, file, el, "sound");
    if (full.empty()) return -1;
    std::error_code ec;
    if (fs::file_size(full, ec) > limits_.maxSoundBytes) {
      Problem(LoadError::AssetTooLarge, file, el, "sound '" + rel + "' is larger than allowed");
      return -1;
    }
    BinaryFile in(full);
    // These 12 bytes are "RIFF", a size that is not checked, and "WAVE". Reading them leaves the
    // stream at the first chunk, where WavSeconds expects it.
    char h[12] = {};
    if (!in.Read(h, sizeof h) || std::string(h, 4) != "RIFF" || std::string(h + 8, 4) != "WAVE") {
      Problem(LoadError::AssetCorrupt, file, el, "sound '" + rel + "' is not a WAV file");
      return -1;
    }
    std::string error;
    const int clip = engine_.Audio().LoadClip(full, error);
    if (clip < 0) {
      Problem(LoadError::AssetCorrupt, file, el, "sound '" + rel + "': " + error);
      return -1;
    }
    engine_.soundClips.push_back({full, clip, WavSeconds(in)});
    const int idx = static_cast<int>(engine_.soundClips.size() - 1);
    soundIndex_[rel] = idx;
    return idx;
  }

  // ---- values
  // Every number a scene gives is finite and at most a million in size (design pixels, seconds,
  // degrees): far beyond what a screen uses, and far inside a float, so that nothing after the
  // loader (transforms, tweens, clips, the drawing) meets an overflow or an infinity.
  static constexpr double kMaxMagnitude = 1e6;
  static constexpr float kMaxFontSize = 1000;  // design pixels: a glyph is drawn this tall
  // On refusal `out` keeps its value, so a default set beforehand survives. 1000000 passes and
  // 1000001 does not. The tests run on the double, before it is narrowed to a float.
  bool Num(const json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > kMaxMagnitude) {
      hugeNumber_ = true;  // the problem that follows says why
      return false;
    }
    out = static_cast<float>(d);
    return true;
  }
  // A whole number that fits an int.
  static bool Int32(const json& j, int& out) {
    // The parser stores whole numbers from zero up as unsigned and negative ones as signed. The
    // unsigned case goes first, because 18446744073709551615 read as int64_t would become -1 and
    // pass the range test below.
    if (j.is_number_unsigned()) {
      const auto u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(INT_MAX)) return false;
      out = static_cast<int>(u);
      return true;
    }
    // A number written with a point or an exponent is a float to the parser, so 3.0 is refused.
    if (!j.is_number_integer()) return false;
    const auto v = j.get<int64_t>();
    if (v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
  }
  // `fill` is the z used when two numbers are given, and it also decides what a single number
  // means. With 1, as for scales, 2 gives {2, 2, 2} and [2, 3] gives {2, 3, 1}; with 0, 2 gives
  // {2, 2, 0}. `out` is written only on success.
  bool Vec(const json& j, Vec3& out, float fill) {
    float x = 0, y = 0, z = fill;
    if (Num(j, x)) {
      out = {x, x, fill == 1 ? x : 0};
      return true;
    }
    if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
    if (!Num(j[0], x) || !Num(j[1], y) || (j.size() == 3 && !Num(j[2], z))) return false;
    out = {x, y, z};
    return true;
  }
  // Three numbers leave the alpha at 1. One value outside 0..1 refuses the whole color, and `out`
  // is then untouched.
  bool Col(const json& j, Color& out) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i)
      if (!Num(j[i], c[i]) || c[i] < 0 || c[i] > 1) return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  // An optional true-or-false key; false (with a problem) when it is there with another kind.
  bool Flag(const json& j, const char* key, bool& out, const std::string& file,
            const std::string& el) {
    // A missing key counts as success and leaves `out` alone. Callers that should act just when
    // the key is given test for it themselves.
    if (!j.contains(key)) return true;
    if (j[key].is_boolean()) {
      out = j[key].get<bool>();
      return true;
    }
    Bad(file, el, key, "true or false");
    return false;
  }
  void Bad(const std::string& file, const std::string& el, const std::string& key,
           const std::string& expected) {
    // Copied first, since Problem clears the flag.
    const bool huge = hugeNumber_;
    Problem(LoadError::BadValue, file, el,
            "'" + key + "' must be " + expected + (huge ? " (numbers at most a million)" : ""));
  }
  // Reports each key outside the list, so that a misspelt key turns up as a problem and is not
  // silently ignored. `j` must be an object: it.key() throws on an array.
  void Keys(const json& j, std::initializer_list<const char*> allowed, const std::string& file,
            const std::string& el, const std::string& where) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool ok = false;
      for (const char* a : allowed) ok |= it.key() == a;
      if (!ok) Problem(LoadError::UnknownKey, file, el, where + "unknown key '" + it.key() + "'");
    }
  }

  // ---- the scene
  void Scene(const json& root, const std::string& file, const std::string& self) {
    // Settings belong to the main file. Include leaves that key out of its own list, so an
    // included file that has it is reported.
    Keys(root, {"settings", "clips", "curves", "elements"}, file, "", "");
    if (!root.contains("elements") || !root["elements"].is_array()) {
      Problem(LoadError::BadStructure, file, "", "the scene needs an 'elements' list");
      return;
    }
    // The main file starts the chain, so an include that leads back to it is caught.
    includeStack_.insert(self);
    engine_.sceneFiles.push_back(self);
    // This file's clips and curves are stored before those of the files it includes. Of two clips
    // with one name, the one stored last stays.
    Assets(root, file);
    Elements(root["elements"], file, nullptr, 0);
    // After a cap the tree is cut short, and resolving names against it would report elements that
    // were merely not read.
    if (stopped_) return;
    // By now the elements, clips and curves of the main file and its includes exist. The steps run
    // in the order they were queued.
    for (auto& p : pending_) p.resolve();
    pending_.clear();
    // Comes after the elements, because buttons are looked up by name and the general tint must
    // find the controls already made, with their own tints marked.
    if (root.contains("settings")) Settings(root["settings"], file);
    // Settings are held as text, so the size is read back from there. The test for the closing NUL
    // refuses trailing text: "5.4" passes and "5.4m" does not.
    if (auto it = engine_.settings.find("cameraSize"); it != engine_.settings.end()) {
      char* end = nullptr;
      const float size = std::strtof(it->second.c_str(), &end);
      if (end && *end == '\0' && std::isfinite(size) && size > 0 && size <= kMaxMagnitude)
        engine_.cameraOrthoSize = size;
      else
        Problem(LoadError::BadValue, file, "settings", "'cameraSize' must be a positive number");
    }
  }

  void Assets(const json& root, const std::string& file) {
    if (root.contains("clips")) {
      // This leaves the curves unread as well; the load has failed by then.
      if (!root["clips"].is_object()) return Bad(file, "", "clips", "an object of clips");
      for (auto it = root["clips"].begin(); it != root["clips"].end(); ++it)
        ClipDef(it.key(), it.value(), file);
    }
    if (root.contains("curves")) {
      if (!root["curves"].is_object()) return Bad(file, "", "curves", "an object of curves");
      for (auto it = root["curves"].begin(); it != root["curves"].end(); ++it)
        CurveDef(it.key(), it.value(), file);
    }
  }

  // Stores the clip under its name, replacing an earlier one. A track with a bad path or prop is
  // reported and left out while the others are still read. Animators look clips up after the whole
  // scene is read, so they may be defined in any order.
  void ClipDef(const std::string& name, const json& j, const std::string& file) {
    const std::string el = "clip " + name;
    if (!j.is_object()) return Bad(file, el, name, "an object");
    Keys(j, {"length", "loop", "tracks"}, file, el, "");
    Clip c;
    c.name = name;
    if (j.contains("length") && (!Num(j["length"], c.length) || c.length < 0))
      Bad(file, el, "length", "a number of seconds");
    Flag(j, "loop", c.loop, file, el);
    if (!j.contains("tracks") || !j["tracks"].is_array()) return Bad(file, el, "tracks", "a list");
    // The names a track may use and the property each one drives. A new ClipProp needs a line here
    // and its name in the message below.
    static const std::pair<const char*, ClipProp> props[] = {
        {"pos.x", ClipProp::PosX},     {"pos.y", ClipProp::PosY},     {"rot.z", ClipProp::RotZ},
        {"scale.x", ClipProp::ScaleX}, {"scale.y", ClipProp::ScaleY}, {"color.r", ClipProp::ColorR},
        {"color.g", ClipProp::ColorG}, {"color.b", ClipProp::ColorB}, {"color.a", ClipProp::ColorA},
        {"fill", ClipProp::Fill},      {"active", ClipProp::Active}};
    for (auto& t : j["tracks"]) {
      if (!t.is_object() || !t.contains("prop") || !t.contains("keys") || !t["keys"].is_array()) {
        Bad(file, el, "tracks", "a list of {path, prop, keys}");
        continue;
      }
      Keys(t, {"path", "prop", "keys"}, file, el, "track: ");
      ClipTrack tr;
      if (t.contains("path")) {
        if (!t["path"].is_string()) {
          Bad(file, el, "path", "child indexes such as \"2/0\", or \"\" for the element itself");
          continue;
        }
        // Followed later by ByPath from the element that carries the animator, so one clip can
        // serve several elements.
        tr.path = t["path"].get<std::string>();
      }
      // Comparing the JSON value with a name is false when the value is not a string, so its kind
      // needs no test of its own.
      bool found = false;
      for (auto& [n, p] : props)
        if (t["prop"] == n) tr.prop = p, found = true;
      if (!found) {
        Bad(file, el, "prop",
            "one of pos.x, pos.y, rot.z, scale.x, scale.y, color.r/g/b/a, fill, active");
        continue;
      }
      for (auto& k : t["keys"]) {
        // A key is [time, value]. The value may also be true or false, stored as 1 or 0: [0.5,
        // true] becomes time 0.5 and value 1.
        ClipKey key{};
        if (!k.is_array() || k.size() != 2 || !Num(k[0], key.time) ||
            !(Num(k[1], key.value) || k[1].is_boolean())) {
          Bad(file, el, "keys", "a list of [time, value] pairs");
          // One report per track is enough, so its remaining keys are skipped.
          break;
        }
        if (k[1].is_boolean()) key.value = k[1].get<bool>() ? 1.0f : 0.0f;
        tr.keys.push_back(key);
      }
      // Puts the keys in order of time however the scene lists them. Keys with equal times may end
      // up in either order, as std::sort does not preserve it.
      std::sort(tr.keys.begin(), tr.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
      c.tracks.push_back(std::move(tr));
    }
    engine_.clips[name] = std::move(c);
  }

  // Unlike a clip with a bad track, a curve with one bad key is dropped whole, so fields that name
  // it may be reported later as well.
  void CurveDef(const std::string& name, const json& j, const std::string& file) {
    Curve c;
    if (!j.is_array())
      return Bad(file, "curve " + name, name, "a list of [time, value, in, out] keys");
    for (auto& k : j) {
      // Two numbers give time and value and leave the tangents at their defaults; four set the
      // tangents too. The size has to be tested before the indexes below, since reading a const
      // JSON array past its end is undefined.
      if (!k.is_array() || (k.size() != 2 && k.size() != 4))
        return Bad(file, "curve " + name, name, "a list of [time, value, in, out] keys");
      CurveKey key{};
      if (!Num(k[0], key.time) || !Num(k[1], key.value) ||
          (k.size() == 4 && (!Num(k[2], key.inTangent) || !Num(k[3], key.outTangent))))
        return Bad(file, "curve " + name, name, "a list of numbers");
      c.keys.push_back(key);
    }
    std::sort(c.keys.begin(), c.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    engine_.curves[name] = std::move(c);
  }

  // `depth`: how many elements the list lies inside, counted across included files.
  void Elements(const json& list, const std::string& file, Element* parent, int depth) {
    // `parent` is null for a list at the top. The list of an included file comes through here too,
    // with the parent and depth of the place that includes it.
    if (!list.is_array())
      return Bad(file, parent ? parent->Name() : "", "children", "a list of elements");
    for (const json& j : list) {
      // Tested for each item, so a cap met deep inside also stops the outer lists when they come
      // to their next item.
      if (stopped_) return;
      if (j.is_object() && j.contains("include")) {
        Include(j, file, parent, depth);
        continue;
      }
      ElementDef(j, file, parent, depth);
    }
  }

  // Reads another file in place of this list item: its elements get the parent and depth they
  // would have if they were written here. Problems inside it name `rel` as their file.
  void Include(const json& j, const std::string& file, Element* parent, int depth) {
    const std::string where = parent ? parent->Name() : "";
    // Elements has already made sure that the key is there. A size of 1 means that nothing else
    // stands beside it.
    if (!j["include"].is_string() || j.size() != 1)
      return Bad(file, where, "include", "the only key, with a file name");
    const std::string rel = j["include"].get<std::string>();
    const std::string full = AssetPath(rel, file, where, "included file");
    if (full.empty()) return;
    // The path as the file system resolves it, so that every spelling of a cycle is one.
    if (includeStack_.count(full)) {
      Problem(LoadError::IncludeCycle, file, where,
              "'" + rel + "' includes itself, here or through the files that include this one");
      return;
    }
    // Counted before the file is read and over the whole scene, so the cap holds however the
    // includes nest or repeat.
    if (++includes_ > limits_.maxIncludes)
      return Stop(LoadError::TooMuch, file, where,
                  "'" + rel + "' is one included file too many: a scene may include " +
                      std::to_string(limits_.maxIncludes) + " in all");
    std::string text;
    bool tooLarge = false;
    if (!ReadFile(full, text, limits_.maxSceneBytes, tooLarge)) {
      Problem(tooLarge ? LoadError::AssetTooLarge : LoadError::FileUnreadable, rel, "",
              tooLarge ? "the file is larger than allowed" : "cannot read the file");
      return;
    }
    // ReadFile limits one file; this bounds their sum, and a file included twice counts twice. The
    // shift turns bytes into units of 2^20, so 16777216 shows as 16.
    totalBytes_ += text.size();
    if (totalBytes_ > limits_.maxTotalSceneBytes)
      return Stop(LoadError::TooMuch, file, where,
                  "'" + rel + "' takes the scene's files beyond " +
                      std::to_string(limits_.maxTotalSceneBytes >> 20) + " MB in all");
    // The text itself is not needed after this. Queued steps point into the document, which docs_
    // keeps.
    const json* doc = Parse(text, rel);
    if (!doc) return;
    Keys(*doc, {"clips", "curves", "elements"}, rel, "", "");
    // Has to be tested before the lookup below, because operator[] on a const object requires the
    // key to exist.
    if (!doc->contains("elements")) {
      Problem(LoadError::BadStructure, rel, "", "an included file needs an 'elements' list");
      return;
    }
    // The set holds the chain from the main file down to this one, not the files read so far.
    // Taking the path out at the end lets a later item include the same file again, while
    // sceneFiles still lists it once.
    includeStack_.insert(full);
    if (std::find(engine_.sceneFiles.begin(), engine_.sceneFiles.end(), full) ==
        engine_.sceneFiles.end())
      engine_.sceneFiles.push_back(full);
    Assets(*doc, rel);
    Elements((*doc)["elements"], rel, parent, depth);
    includeStack_.erase(full);
  }

  // Creates one element, then its components, then its subtree. Values that name other elements go
  // to the queue, as those may not exist yet.
  void ElementDef(const json& j, const std::string& file, Element* parent, int depth) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() ||
        j["name"].get<std::string>().empty()) {
      Problem(LoadError::MissingName, file, parent ? "a child of " + parent->Name() : "",
              "every element needs a \"name\"");
      return;
    }
    const std::string name = j["name"].get<std::string>();
    // Depth starts at 0, so a cap of 3 allows depths 0, 1 and 2 and refuses 3. This bounds the
    // recursion between Elements and ElementDef.
    if (depth >= limits_.maxElementDepth)
      return Stop(LoadError::TooDeep, file, name,
                  "elements nest more than " + std::to_string(limits_.maxElementDepth) + " deep");
    if (engine_.Elements().size() > limits_.maxElements)
      return Stop(LoadError::TooMuch, file, name,
                  "the scene has more than " + std::to_string(limits_.maxElements) + " elements");
    // Names are unique over the whole scene, included files too, because references, bindings and
    // settings find elements by name alone. The children of the second one are not read.
    if (engine_.Find(name)) {
      Problem(LoadError::DuplicateName, file, name, "the name '" + name + "' is used twice");
      return;
    }
    Keys(j,
         {"name", "active", "pos", "scale", "rot", "size", "hitSlop", "label", "image", "caption",
          "button", "toggle", "slider", "animator", "sound", "behaviours", "children"},
         file, name, "");
    // `e` stays in use while its children are created, and queued steps hold pointers to it, so
    // the engine must keep elements at fixed addresses.
    Element& e = engine_.CreateElement(name, parent);
    bool active = true;
    // Flag also succeeds when the key is missing, so the key is tested first and the setter runs
    // for a written value alone.
    if (j.contains("active") && Flag(j, "active", active, file, name)) e.SetActiveQuiet(active);
    if (j.contains("pos") && !Vec(j["pos"], e.position, 0))
      Bad(file, name, "pos", "[x, y] or [x, y, z]");
    if (j.contains("scale") && !Vec(j["scale"], e.scale, 1))
      Bad(file, name, "scale", "a number or [x, y(, z)]");
    if (j.contains("rot")) {
      float z;
      // Num goes before Vec because a single number here means a turn about z; Vec would have put
      // it into x and y.
      if (Num(j["rot"], z))
        e.rotation.z = z;
      else if (!Vec(j["rot"], e.rotation, 0))
        Bad(file, name, "rot", "degrees or [x, y, z]");
    }
    if (j.contains("size")) {
      Vec3 s;
      // Vec also takes one number, which gives a square: 40 becomes 40 x 40.
      if (!Vec(j["size"], s, 0) || s.x < 0 || s.y < 0) Bad(file, name, "size", "[width, height]");
      e.size = {s.x, s.y};
    }
    if (j.contains("hitSlop")) {
      Vec3 m;
      float k;
      // A negative number falls through to Vec, which makes an equal pair of it, and the sign test
      // there refuses it.
      if (Num(j["hitSlop"], k) && k >= 0)
        e.hitSlop = {k, k};
      else if (Vec(j["hitSlop"], m, 0) && m.x >= 0 && m.y >= 0)
        e.hitSlop = {m.x, m.y};
      else
        Bad(file, name, "hitSlop",
            "design pixels beyond each side: a number or [x, y], not negative");
    }
    if (j.contains("label")) {
      if (j["label"].is_string() && !j["label"].get<std::string>().empty())
        e.label = j["label"].get<std::string>();
      else
        Bad(file, name, "label", "a string that is not empty (what a screen reader says)");
    }
    // These come after the size because an image fills in a size that was left out and a caption
    // then requires one. A caption on an element with a picture can therefore do without a written
    // size, which also means that the image has to come first.
    if (j.contains("image")) ImageDef(j["image"], e, file);
    if (j.contains("caption")) CaptionDef(j["caption"], e, file);
    if (j.contains("button")) ButtonDef(j["button"], e, file);
    if (j.contains("toggle")) ToggleDef(j["toggle"], e, file);
    if (j.contains("slider")) SliderDef(j["slider"], e, file);
    if (j.contains("animator")) AnimatorDef(j["animator"], e, file);
    if (j.contains("sound")) SoundDef(j["sound"], e, file);
    if (j.contains("behaviours")) BehavioursDef(j["behaviours"], e, file);
    // The children go one level deeper and come last, when the element's own components are in
    // place.
    if (j.contains("children")) Elements(j["children"], file, &e, depth + 1);
  }

  void ImageDef(const json& j, Element& e, const std::string& file) {
    const std::string& n = e.Name();
    if (!j.is_object()) return Bad(file, n, "image", "an object");
    Keys(j, {"sprite", "color", "fill", "amount", "tap"}, file, n, "image: ");
    e.image = std::make_unique<Image>();
    Image& img = *e.image;
    img.owner = &e;
    if (j.contains("sprite")) {
      if (!j["sprite"].is_string())
        Bad(file, n, "sprite", "a picture's path");
      else {
        // -1 when the picture was refused, so the index is tested before it is used.
        img.sprite = Sprite(j["sprite"].get<std::string>(), file, n);
        if (img.sprite >= 0) img.nativeSize = engine_.sprites[img.sprite].nativeSize;
      }
    }
    if (j.contains("color") && !Col(j["color"], img.color))
      Bad(file, n, "color", "[r, g, b(, a)] in 0..1");
    if (j.contains("fill")) {
      const std::string f = j["fill"].is_string() ? j["fill"].get<std::string>() : "";
      if (f == "none")
        img.fill = FillMethod::None;
      else if (f == "radial")
        img.fill = FillMethod::Radial360;
      else if (f == "horizontal")
        img.fill = FillMethod::Horizontal;
      else if (f == "vertical")
        img.fill = FillMethod::Vertical;
      else
        Bad(file, n, "fill", "none, radial, horizontal or vertical");
    }
    if (j.contains("amount") && !Num(j["amount"], img.fillAmount))
      Bad(file, n, "amount", "a number in 0..1");
    Flag(j, "tap", img.tapTarget, file, n);
    // An element without a size takes the picture's, such as 128 x 64. One side written above zero
    // is enough to turn this off.
    if (e.size.x == 0 && e.size.y == 0) e.size = img.nativeSize;
  }

  void CaptionDef(const json& j, Element& e, const std::string& file) {
    const std::string& n = e.Name();
    if (!j.is_object()) return Bad(file, n, "caption", "an object");
    Keys(j, {"text", "ink", "color", "size", "align", "bold", "tap", "decorative"}, file, n,
         "caption: ");
    e.caption = std::make_unique<Caption>();
    Caption& c = *e.caption;
    c.owner = &e;
    if (j.contains("text")) {
      if (j["text"].is_string())
        c.text = j["text"].get<std::string>();
      else
        Bad(file, n, "text", "a string");
    }
    if (j.contains("color") && !Col(j["color"], c.color))
      Bad(file, n, "color", "[r, g, b(, a)] in 0..1");
    if (j.contains("ink") && !Col(j["ink"], c.ink)) Bad(file, n, "ink", "[r, g, b(, a)] in 0..1");
    if (j.contains("size") &&
        (!Num(j["size"], c.fontSize) || c.fontSize <= 0 || c.fontSize > kMaxFontSize))
      Bad(file, n, "size", "a font size in pixels, above 0 and at most 1000");
    if (j.contains("align")) {
      const std::string a = j["align"].is_string() ? j["align"].get<std::string>() : "";
      if (a == "left")
        c.align = Align::Left;
      else if (a == "center")
        c.align = Align::Center;
      else if (a == "right")
        c.align = Align::Right;
      else
        Bad(file, n, "align", "left, center or right");
    }
    Flag(j, "bold", c.bold, file, n);
    Flag(j, "tap", c.tapTarget, file, n);
    Flag(j, "decorative", c.decorative, file, n);
    // Text brings no size of its own here. Both sides must be above 0, whether they were written
    // or taken from an image on the same element.
    if (e.size.x <= 0 || e.size.y <= 0)
      Problem(LoadError::BadValue, file, n, "a caption needs a 'size' [width, height] for its box");
  }

  void DisabledTint(const json& j, Control& c, const std::string& file, const std::string& n) {
    if (!j.contains("disabledTint")) return;
    // The mark tells Settings to leave this control alone when it spreads the general tint.
    if (Col(j["disabledTint"], c.disabledTint))
      c.ownDisabledTint = true;
    else
      Bad(file, n, "disabledTint", "[r, g, b(, a)] in 0..1");
  }

  // Calls the quiet setter just when the key is given; otherwise the control keeps the state it
  // was made with.
  void Interactable(const json& j, Control& c, const std::string& file, const std::string& n) {
    bool on = true;
    if (j.contains("interactable") && Flag(j, "interactable", on, file, n))
      c.SetInteractableQuiet(on);
  }

  void ButtonDef(const json& j, Element& e, const std::string& file) {
    const std::string& n = e.Name();
    if (!j.is_object()) return Bad(file, n, "button", "an object");
    Keys(j, {"interactable", "disabledTint", "onClick"}, file, n, "button: ");
    // Made before its keys are read, since the helpers write into it and queued bindings keep
    // pointers into its listener list.
    e.button = std::make_unique<Button>(e);
    DisabledTint(j, *e.button, file, n);
    Interactable(j, *e.button, file, n);
    // None, because a click has no value to hand on: an operation that takes an argument must get
    // it from the scene.
    if (j.contains("onClick"))
      Bindings(j["onClick"], e, file, e.button->SceneListeners(), OpArg::Kind::None);
  }

  void ToggleDef(const json& j, Element& e, const std::string& file) {
    const std::string& n = e.Name();
    if (!j.is_object()) return Bad(file, n, "toggle", "an object");
    Keys(j, {"on", "graphic", "interactable", "disabledTint", "onChange"}, file, n, "toggle: ");
    e.toggle = std::make_unique<Toggle>(e);
    // A plain pointer for the queued step; the element owns the toggle and keeps it at this
    // address.
    Toggle* t = e.toggle.get();
    DisabledTint(j, *t, file, n);
    bool on = false;
    Flag(j, "on", on, file, n);
    // The state is applied after the graphic is stored, so that the toggle knows the graphic when
    // it takes the state. With no graphic named it is applied at once. `on` is captured by value,
    // as this call has returned by the time the step runs.
    if (j.contains("graphic"))
      RefLater(j["graphic"], file, n, [t, on](Element* g) {
        t->graphic = g;
        t->SetIsOnWithoutNotify(on);
      });
    else
      t->SetIsOnWithoutNotify(on);
    Interactable(j, *t, file, n);
    if (j.contains("onChange"))
      Bindings(j["onChange"], e, file, t->SceneListeners(), OpArg::Kind::Bool);
  }

  void SliderDef(const json& j, Element& e, const std::string& file) {
    const std::string& n = e.Name();
    if (!j.is_object()) return Bad(file, n, "slider", "an object");
    Keys(j,
         {"min", "max", "whole", "value", "fill", "handle", "interactable", "disabledTint",
          "onChange"},
         file, n, "slider: ");
    e.slider = std::make_unique<Slider>(e);
    Slider* s = e.slider.get();
    DisabledTint(j, *s, file, n);
    if (j.contains("min") && !Num(j["min"], s->min)) Bad(file, n, "min", "a number");
    if (j.contains("max") && !Num(j["max"], s->max)) Bad(file, n, "max", "a number");
    // Compared after both keys were read, so a single written limit is tested against the other
    // one's default.
    if (s->max < s->min) Bad(file, n, "max", "at least min");
    Flag(j, "whole", s->wholeNumbers, file, n);
    // Without a value the slider starts at min.
    float v = s->min;
    if (j.contains("value") && !Num(j["value"], v)) Bad(file, n, "value", "a number");
    Interactable(j, *s, file, n);
    // The steps for fill and handle run after the value is set below, so each one applies the
    // visuals again for the element it has just stored.
    if (j.contains("fill"))
      RefLater(j["fill"], file, n, [s](Element* f) {
        s->fillElement = f;
        s->ApplyVisuals();
      });
    if (j.contains("handle"))
      RefLater(j["handle"], file, n, [s](Element* h) {
        s->handle = h;
        s->ApplyVisuals();
      });
    // Set after min, max and whole, so the slider has its own limits in place when the value
    // comes.
    s->SetValueWithoutNotify(v);
    if (j.contains("onChange"))
      Bindings(j["onChange"], e, file, s->SceneListeners(), OpArg::Kind::Float);
  }

  void AnimatorDef(const json& j, Element& e, const std::string& file) {
    const std::string& n = e.Name();
    if (!j.is_object() || !j.contains("clip") || !j["clip"].is_string())
      return Bad(file, n, "animator", "an object with a 'clip' name");
    Keys(j, {"clip", "enabled"}, file, n, "animator: ");
    e.animator = std::make_unique<Animator>(e);
    Animator* a = e.animator.get();
    bool enabled = true;
    if (j.contains("enabled") && Flag(j, "enabled", enabled, file, n)) a->SetEnabledQuiet(enabled);
    const std::string clip = j["clip"].get<std::string>();
    Element* owner = &e;
    // Queued because the clip may be defined in a file read later, and its paths lead to children
    // that do not exist yet. The strings are captured by value, since this call has returned when
    // the step runs.
    pending_.push_back({[this, a, clip, owner, file] {
      auto it = engine_.clips.find(clip);
      if (it == engine_.clips.end()) {
        Problem(LoadError::UnknownClip, file, owner->Name(),
                "animator: no clip named '" + clip + "'");
        return;
      }
      // The animator points into engine_.clips, so the entry must stay in place for as long as the
      // animator uses it.
      a->clip = &it->second;
      for (const ClipTrack& t : it->second.tracks) {
        Element* target = ByPath(owner, t.path);
        if (!target)
          Problem(LoadError::UnknownElement, file, owner->Name(),
                  "clip '" + clip + "': no child at path '" + t.path + "'");
        // A missing child is reported but still stored, as null, so that targets[i] goes with
        // tracks[i].
        a->targets.push_back(target);
      }
    }});
  }

  // Follows child indexes down from `e`: "2/0" takes child 2 and then its child 0, and an empty
  // path gives `e` itself. A step that is no number, or an empty one as in "0//1", gives null.
  static Element* ByPath(Element* e, const std::string& path) {
    // Indices between slashes, as "0/2/1" (a slash at the end ends the path).
    const std::string_view rest(path);
    for (size_t from = 0; e && from < rest.size();) {
      // On the last step find gives npos, which min turns into the length. The step then runs to
      // the end, and `from` goes past it and ends the loop.
      const size_t slash = std::min(rest.find('/', from), rest.size());
      size_t index = 0;
      if (!ParseIndex(rest.substr(from, slash - from), index)) return nullptr;
      e = e->Child(index);
      from = slash + 1;
    }
    return e;
  }

  void SoundDef(const json& j, Element& e, const std::string& file) {
    const std::string& n = e.Name();
    if (!j.is_object() || !j.contains("clip") || !j["clip"].is_string())
      return Bad(file, n, "sound", "an object with a 'clip' path");
    Keys(j, {"clip", "loop", "volume", "playOnLoad"}, file, n, "sound: ");
    e.sound = std::make_unique<SoundSource>(e);
    e.sound->clip = SoundClip(j["clip"].get<std::string>(), file, n);
    Flag(j, "loop", e.sound->loop, file, n);
    Flag(j, "playOnLoad", e.sound->playOnLoad, file, n);
    if (j.contains("volume") &&
        (!Num(j["volume"], e.sound->volume) || e.sound->volume < 0 || e.sound->volume > 1))
      Bad(file, n, "volume", "a number in 0..1");
  }

  // Creates the behaviours now and queues the binding of their fields, because a field may name an
  // element further on. The checks of field names and groups depend on nothing else and run at
  // once.
  void BehavioursDef(const json& list, Element& e, const std::string& file) {
    const std::string& n = e.Name();
    if (!list.is_array()) return Bad(file, n, "behaviours", "a list");
    for (const json& b : list) {
      if (!b.is_object() || !b.contains("type") || !b["type"].is_string()) {
        Bad(file, n, "behaviours", "a list of {type, fields}");
        continue;
      }
      Keys(b, {"type", "fields", "groups"}, file, n, "behaviour: ");
      const std::string type = b["type"].get<std::string>();
      const TypeInfo* info = types_.Find(type);
      if (!info) {
        Problem(LoadError::UnknownType, file, n, "no behaviour type named '" + type + "'");
        continue;
      }
      Behaviour* beh = info->create();
      // The element's list takes ownership of what create made, and the behaviour is attached to
      // the engine before its fields are bound.
      e.behaviours.emplace_back(beh);
      engine_.AttachBehaviour(*beh, e);
      // Stands for the fields of a behaviour that gives none, so the loops below need no special
      // case.
      static const json empty = json::object();
      const json& fields = b.contains("fields") ? b["fields"] : empty;
      if (!fields.is_object()) {
        Bad(file, n, "fields", "an object");
        continue;
      }
      for (auto it = fields.begin(); it != fields.end(); ++it) {
        const FieldDesc* f = info->Field(it.key());
        // A field meant for code alone cannot be set from a scene and is reported like an unknown
        // one.
        if (!f || IsCodeOnly(f->kind))
          Problem(LoadError::UnknownKey, file, n,
                  type + ": no field named '" + it.key() + "' is set in the scene");
      }
      // A behaviour may say which of its field groups this scene lays out; the fields of the
      // other groups bind when their elements exist and are not required.
      std::set<int> groups;
      // Without the key the fields of every group count as required. With "groups": [1], those of
      // groups 0 and 1 do, and those of group 2 do not.
      const bool allGroups = !b.contains("groups");
      if (!allGroups) {
        if (!b["groups"].is_array())
          Bad(file, n, "groups", "a list of group numbers");
        else
          for (auto& g : b["groups"]) {
            int group = 0;
            if (Int32(g, group))
              groups.insert(group);
            else
              Bad(file, n, "groups", "a list of group numbers");
          }
      }
      for (const FieldDesc& f : info->fields) {
        if (IsCodeOnly(f.kind)) continue;
        const json* v = fields.contains(f.name) ? &fields[f.name] : nullptr;
        const bool required = allGroups || f.group == 0 || groups.count(f.group);
        // `f` is captured by reference and lies in the registry. `v` points into a document held
        // by docs_; null means that the scene does not mention the field, and BindField still runs
        // to apply the default name or report the gap.
        pending_.push_back({[this, &f, beh, v, file, n, type, required] {
          BindField(f, *beh, v, file, n + ": " + type, required);
        }});
      }
    }
  }

  // ---- deferred references
  void RefLater(const json& j, const std::string& file, const std::string& el,
                std::function<void(Element*)> set) {
    // Looks the name up when the tree is complete, and hands `set` an element that exists. A name
    // that is not found is reported, and `set` is not called.
    if (!j.is_string()) return Bad(file, el, "reference", "an element name");
    const std::string target = j.get<std::string>();
    pending_.push_back({[this, target, file, el, set] {
      Element* t = engine_.Find(target);
      if (!t)
        Problem(LoadError::UnknownElement, file, el, "no element named '" + target + "'");
      else
        set(t);
    }});
  }

  // Gives the last behaviour of the type found and how many there are; the pointer is of use just
  // when the count is 1. Types are compared by address, which relies on one TypeInfo object per
  // type.
  Behaviour* UniqueBehaviour(const TypeInfo& t, int& count) {
    Behaviour* found = nullptr;
    count = 0;
    for (auto& e : engine_.Elements())
      for (auto& b : e->behaviours)
        if (&b->Type() == &t) found = b.get(), ++count;
    return found;
  }

  void Bindings(const json& list, Element& e, const std::string& file,
                std::vector<SceneBinding>& out, OpArg::Kind eventValue) {
    const std::string& n = e.Name();
    if (!list.is_array()) return Bad(file, n, "bindings", "a list");
    // Queued steps keep pointers to the entries of `out`, so it must not reallocate. One entry is
    // made per list item, and this reserve covers them as long as `out` starts empty and nothing
    // is added to it before the queue has run.
    out.reserve(list.size());
    for (const json& b : list) {
      // An entry is added even when the item turns out to be wrong; the problem reported for it
      // gives up the scene.
      out.emplace_back();
      SceneBinding* sb = &out.back();
      // Show or hide must stand alone. An item with both has two keys, fails this test and,
      // without a call, is reported below.
      if (b.is_object() && (b.contains("show") || b.contains("hide")) && b.size() == 1) {
        const bool show = b.contains("show");
        sb->kind = show ? SceneBinding::Kind::Show : SceneBinding::Kind::Hide;
        const json& target = show ? b["show"] : b["hide"];
        // Gives "show Menu" for an element named Menu. The pointer to the element follows from the
        // queue.
        sb->text = std::string(show ? "show " : "hide ") +
                   (target.is_string() ? target.get<std::string>() : "?");
        RefLater(target, file, n, [sb](Element* t) { sb->element = t; });
        continue;
      }
      if (!b.is_object() || !b.contains("call") || !b["call"].is_string()) {
        Bad(file, n, "binding",
            "{\"call\": \"Type.Operation\"} or {\"show\"|\"hide\": \"Element\"}");
        continue;
      }
      Keys(b, {"call", "target", "arg"}, file, n, "binding: ");
      const std::string call = b["call"].get<std::string>();
      sb->text = call;
      // Pointers: the documents live as long as the loader, and a copy could be deep.
      static const json none;
      // A missing key points at the null value, so ResolveCall treats it like a null written in
      // the scene.
      const json* target = b.contains("target") ? &b["target"] : &none;
      const json* arg = b.contains("arg") ? &b["arg"] : &none;
      pending_.push_back({[this, sb, call, target, arg, file, n, eventValue] {
        ResolveCall(*sb, call, *target, *arg, file, n, eventValue);
      }});
    }
  }

  // Turns "Type.Operation" into a behaviour and an operation, then checks the argument against
  // what the operation takes. It runs from the queue, as the behaviour may sit on an element
  // defined after the control.
  void ResolveCall(SceneBinding& sb, const std::string& call, const json& target, const json& arg,
                   const std::string& file, const std::string& n, OpArg::Kind eventValue) {
    // Split at the first dot: "Door.Open" gives the type Door and the operation Open. A missing
    // dot, an unknown type and an unknown operation lead to the same report.
    const auto dot = call.find('.');
    const TypeInfo* t = dot == std::string::npos ? nullptr : types_.Find(call.substr(0, dot));
    const OpDesc* op = t ? t->Op(call.substr(dot + 1)) : nullptr;
    if (!op) {
      Problem(LoadError::UnknownOperation, file, n, "no operation '" + call + "'");
      return;
    }
    Behaviour* beh = nullptr;
    if (target.is_string()) {
      // The behaviour must sit on the named element itself; its children are not searched.
      Element* te = engine_.Find(target.get<std::string>());
      if (te)
        for (auto& b : te->behaviours)
          if (&b->Type() == t) beh = b.get();
      if (!beh) {
        Problem(LoadError::UnknownElement, file, n,
                "'" + call + "': element '" + target.get<std::string>() + "' has no " + t->name);
        return;
      }
    } else {
      // Without a named target the scene must hold exactly one behaviour of the type. With none or
      // several there is no clear choice, and the message gives the count.
      int count = 0;
      beh = UniqueBehaviour(*t, count);
      if (count != 1) {
        Problem(LoadError::UnknownElement, file, n,
                "'" + call + "': the scene has " + std::to_string(count) + " " + t->name +
                    (count ? "s; name one with \"target\"" : ""));
        return;
      }
    }
    sb.target = beh;
    sb.op = op;
    // Set before the argument is looked at, so the kind is also right when the value comes with
    // the event.
    sb.arg.kind = op->arg;
    if (op->arg == OpArg::Kind::None) {
      if (!arg.is_null())
        Problem(LoadError::BadArgument, file, n, "'" + call + "' takes no argument");
      return;
    }
    if (arg.is_null()) {
      // On a slider's onChange, an operation that takes a Float and has no argument gets the
      // slider's value. A toggle offers a Bool, so there the same operation needs a written
      // argument.
      if (eventValue == op->arg)
        sb.passValue = true;  // a toggle or slider passes its new value
      else
        Problem(LoadError::BadArgument, file, n, "'" + call + "' needs an argument");
      return;
    }
    // Kinds are not converted: 2.0 is refused for an Int and 1 for a Bool. Int32 and Num store
    // straight into the argument when they succeed, while the Bool is stored after the check.
    const bool ok = (op->arg == OpArg::Kind::Int && Int32(arg, sb.arg.i)) ||
                    (op->arg == OpArg::Kind::Bool && arg.is_boolean()) ||
                    (op->arg == OpArg::Kind::Float && Num(arg, sb.arg.f));
    if (!ok) {
      Problem(LoadError::BadArgument, file, n,
              "'" + call + "' needs " +
                  (op->arg == OpArg::Kind::Int    ? "an integer argument that fits 32 bits"
                   : op->arg == OpArg::Kind::Bool ? "a true or false argument"
                                                  : "a number argument, at most a million"));
      return;
    }
    if (op->arg == OpArg::Kind::Bool) sb.arg.b = arg.get<bool>();
  }

  // ---- behaviour fields
  bool HasComponent(const Element& e, FieldKind k) {
    switch (k) {
      case FieldKind::Image:
      case FieldKind::ImageList:
        return e.image != nullptr;
      case FieldKind::Caption:
      case FieldKind::CaptionList:
        return e.caption != nullptr;
      case FieldKind::Button:
        return e.button != nullptr;
      case FieldKind::Slider:
        return e.slider != nullptr;
      case FieldKind::Toggle:
        return e.toggle != nullptr;
      case FieldKind::Animator:
      case FieldKind::AnimatorList:
        return e.animator != nullptr;
      case FieldKind::Sound:
        return e.sound != nullptr;
      default:
        return true;
    }
  }
  // The component a field kind refers to: "has no caption".
  static const char* ComponentName(FieldKind k) {
    // Keep these cases in step with HasComponent: when that test fails, the message takes its word
    // from here.
    switch (k) {
      case FieldKind::Image:
      case FieldKind::ImageList:
        return "image";
      case FieldKind::Caption:
      case FieldKind::CaptionList:
        return "caption";
      case FieldKind::Button:
        return "button";
      case FieldKind::Slider:
        return "slider";
      case FieldKind::Toggle:
        return "toggle";
      case FieldKind::Animator:
      case FieldKind::AnimatorList:
        return "animator";
      case FieldKind::Sound:
        return "sound source";
      default:
        return "component the field needs";
    }
  }
  // Writes a reference into the field at `m`. The kind is all that tells the field's type, so it
  // must match the member that access returned, or the cast is undefined behaviour. Component
  // lists read through `e`, which must not be null there and must have passed HasComponent.
  static void Store(FieldKind k, void* m, Element* e) {
    switch (k) {
      case FieldKind::Element:
      case FieldKind::Point:
        *static_cast<Element**>(m) = e;
        break;
      case FieldKind::Image:
        *static_cast<Image**>(m) = e ? e->image.get() : nullptr;
        break;
      case FieldKind::Caption:
        *static_cast<Caption**>(m) = e ? e->caption.get() : nullptr;
        break;
      case FieldKind::Button:
        *static_cast<Button**>(m) = e ? e->button.get() : nullptr;
        break;
      case FieldKind::Slider:
        *static_cast<Slider**>(m) = e ? e->slider.get() : nullptr;
        break;
      case FieldKind::Toggle:
        *static_cast<Toggle**>(m) = e ? e->toggle.get() : nullptr;
        break;
      case FieldKind::Animator:
        *static_cast<Animator**>(m) = e ? e->animator.get() : nullptr;
        break;
      case FieldKind::Sound:
        *static_cast<SoundSource**>(m) = e ? e->sound.get() : nullptr;
        break;
      case FieldKind::ElementList:
      case FieldKind::PointList:
        static_cast<std::vector<Element*>*>(m)->push_back(e);
        break;
      case FieldKind::ImageList:
        static_cast<std::vector<Image*>*>(m)->push_back(e->image.get());
        break;
      case FieldKind::CaptionList:
        static_cast<std::vector<Caption*>*>(m)->push_back(e->caption.get());
        break;
      case FieldKind::AnimatorList:
        static_cast<std::vector<Animator*>*>(m)->push_back(e->animator.get());
        break;
      default:
        break;
    }
  }

  // Runs from the queue for one field. A reference passes the lookup, the component test, Needs
  // and Reaches before Store; a list does the same for each entry; other kinds go to Value. `v` is
  // null when the scene does not mention the field.
  void BindField(const FieldDesc& f, Behaviour& b, const json* v, const std::string& file,
                 const std::string& where, bool required) {
    void* m = f.access(b);
    // A field of a group that this scene does not lay out is left alone when nothing is written
    // for it. The exception is a reference whose own name is an element: that one still binds.
    if (!required && !v && (!IsReference(f.kind) || !engine_.Find(f.name))) return;
    const std::string fname = std::string("field '") + f.name + "'";
    if (IsReference(f.kind)) {
      // A written null asks for an unset reference. A missing key is different: it falls back to
      // the field's own name below.
      if (v && v->is_null()) {
        if (!f.optional)
          Problem(LoadError::UnboundField, file, where, fname + " may not be left unset");
        return;
      }
      if (v && !v->is_string()) return Bad(file, where, f.name, "an element name");
      // Without a value the field's name serves as the element's name, so a field startButton
      // binds to the element startButton.
      const std::string target = v ? v->get<std::string>() : f.name;
      Element* e = engine_.Find(target);
      if (!e) {
        // An optional field may find nothing under its own name, but a name written in the scene
        // must exist.
        if (!f.optional || v)
          Problem(LoadError::UnboundField, file, where,
                  fname + ": no element named '" + target + "'");
        return;
      }
      if (f.kind == FieldKind::Behaviour) {
        // The first behaviour that assignBehaviour accepts is kept, and later ones are not tried.
        // It gets `m` to write the field itself, as this path does not reach Store.
        bool ok = false;
        for (auto& cand : e->behaviours)
          if (!ok) ok = f.assignBehaviour(m, cand.get());
        if (!ok)
          Problem(LoadError::WrongComponent, file, where,
                  fname + ": element '" + target + "' has no behaviour of the type needed");
        return;
      }
      if (!HasComponent(*e, f.kind)) {
        Problem(LoadError::WrongComponent, file, where,
                fname + ": element '" + target + "' has no " + ComponentName(f.kind));
        return;
      }
      // Reaches is not run for an element that Needs has refused, so the missing components are
      // reported first and on their own.
      if (!Needs(f, *e, file, where) || !Reaches(f, *e, file, where)) return;
      Store(f.kind, m, e);
      return;
    }
    // What is left is a list or a plain value, and for those there is no name to fall back on.
    if (!v) {
      if (!f.optional) Problem(LoadError::UnboundField, file, where, fname + " is not set");
      return;
    }
    if (IsReferenceList(f.kind)) {
      if (!v->is_array()) return Bad(file, where, f.name, "a list of element names");
      // A bad entry is reported and skipped, and the good ones keep the order in which the scene
      // lists them.
      for (const json& item : *v) {
        Element* e = item.is_string() ? engine_.Find(item.get<std::string>()) : nullptr;
        if (!e) {
          Problem(LoadError::UnboundField, file, where,
                  fname + ": no element named '" +
                      (item.is_string() ? item.get<std::string>() : Shown(item)) + "'");
          continue;
        }
        if (!HasComponent(*e, f.kind)) {
          Problem(LoadError::WrongComponent, file, where,
                  fname + ": element '" + e->Name() + "' has no " + ComponentName(f.kind));
          continue;
        }
        if (Needs(f, *e, file, where) && Reaches(f, *e, file, where)) Store(f.kind, m, e);
      }
      // Counts the entries written and not the ones stored, so a refused entry is not reported a
      // second time as a short list.
      CheckCount(f, v->size(), file, where);
      return;
    }
    Value(f, m, *v, file, where);
  }

  // Checks the further components a field asks of its element, one bit of f.needs for each, and
  // reports the missing ones one by one.
  bool Needs(const FieldDesc& f, const Element& e, const std::string& file,
             const std::string& where) {
    static const std::pair<uint8_t, const char*> parts[] = {{kNeedsImage, "an image"},
                                                            {kNeedsCaption, "a caption"},
                                                            {kNeedsAnimator, "an animator"},
                                                            {kNeedsButton, "a button"},
                                                            {kNeedsToggle, "a toggle"}};
    bool ok = true;
    for (auto [bit, what] : parts) {
      // The last branch is the toggle's and catches whatever is not named before it, so a new bit
      // needs its own branch here besides its line in the table.
      const bool has = bit == kNeedsImage      ? e.image != nullptr
                       : bit == kNeedsCaption  ? e.caption != nullptr
                       : bit == kNeedsAnimator ? e.animator != nullptr
                       : bit == kNeedsButton   ? e.button != nullptr
                                               : e.toggle != nullptr;
      if ((f.needs & bit) && !has) {
        Problem(LoadError::WrongComponent, file, where,
                std::string("field '") + f.name + "': element '" + e.Name() + "' needs " + what);
        ok = false;
      }
    }
    return ok;
  }

  // Every child path of the field's `children` exists below `e`, with what it must carry.
  bool Reaches(const FieldDesc& f, const Element& e, const std::string& file,
               const std::string& where) {
    if (!f.children) return true;
    bool ok = true;
    // Paths are parted by spaces and may end in a demand after : or ~. "0 1/0:caption *~animator"
    // asks for child 0, for a caption on child 0 of child 1, and for an animator on or below every
    // child.
    std::string_view rest = f.children;
    while (!rest.empty()) {
      const size_t end = std::min(rest.find(' '), rest.size());
      std::string_view path = rest.substr(0, end);
      // Drops the path and the space after it; min covers the last path, which has no space.
      rest.remove_prefix(std::min(end + 1, rest.size()));
      // Two spaces in a row give an empty path, which is skipped. A demand alone, such as
      // ":caption", is not empty at this point and is tested on `e` itself.
      if (path.empty()) continue;
      std::string_view need;
      bool below = false;
      if (const size_t at = path.find_first_of(":~"); at != std::string_view::npos) {
        below = path[at] == '~';
        need = path.substr(at + 1);
        path = path.substr(0, at);
      }
      std::string missing;
      if (!Reach(e, path, need, below, "", missing)) {
        Problem(LoadError::MissingChild, file, where,
                std::string("field '") + f.name + "': element '" + e.Name() + "' " + missing);
        ok = false;
      }
    }
    return ok;
  }

  // Follows `path` ("1/0", "*/0") from `e`; on a gap, says what is missing in `missing`.
  static bool Reach(const Element& e, std::string_view path, std::string_view need, bool below,
                    const std::string& walked, std::string& missing) {
    // The path is used up, so `e` is the element the demand is for. If `walked` is empty no step
    // was taken, and the message speaks of the element itself.
    if (path.empty()) {
      const bool has = need.empty()        ? true
                       : need == "caption" ? e.caption != nullptr
                       : need == "animator"
                           ? (below ? e.FindAnimatorInChildren() != nullptr : e.animator != nullptr)
                           : false;
      if (!has)
        missing = (walked.empty() ? std::string("itself") : "child " + walked) + " needs " +
                  (need == "caption" ? "a caption" : "an animator") +
                  (below ? " (on it or below it)" : "");
      return has;
    }
    const size_t slash = std::min(path.find('/'), path.size());
    const std::string_view step = path.substr(0, slash);
    // At the last step `slash` is the length, and substr throws for a start beyond the end, so min
    // holds the start at the end and `next` comes out empty.
    const std::string_view next = path.substr(std::min(slash + 1, path.size()));
    const std::string prefix = walked.empty() ? "" : walked + "/";
    // A star stands for all children, and the first one that fails ends the search. An element
    // without children passes.
    if (step == "*") {
      for (size_t i = 0; i < e.ChildCount(); ++i)
        if (!Reach(*e.Child(i), next, need, below, prefix + std::to_string(i), missing))
          return false;
      return true;
    }
    size_t index = 0;
    // For "1/0" on an element whose child 1 has no children, the second call comes with walked "1"
    // and reports "has no child 1/0 (child 1 has 0)".
    if (!ParseIndex(step, index) || index >= e.ChildCount()) {
      missing = "has no child " + prefix + std::string(step) + " (" +
                (walked.empty() ? "it" : "child " + walked) + " has " +
                std::to_string(e.ChildCount()) + ")";
      return false;
    }
    return Reach(*e.Child(index), next, need, below, prefix + std::string(step), missing);
  }

  void CheckCount(const FieldDesc& f, size_t n, const std::string& file, const std::string& where) {
    // The cast keeps the comparison signed; against a size_t a negative minCount would turn into a
    // huge number.
    if (static_cast<int>(n) < f.minCount)
      Problem(LoadError::ListTooShort, file, where,
              std::string("field '") + f.name + "' has " + std::to_string(n) +
                  " entries; the story needs " + std::to_string(f.minCount));
  }

  static std::string FloatRange(const FieldDesc& f) {
    // A field open over the whole range that Num accepts gets the short text, as its limits would
    // add nothing.
    if (f.minValue <= -kMaxMagnitude && f.maxValue >= kMaxMagnitude) return "a number";
    return "a number from " + FormatNumber(f.minValue) + " to " + FormatNumber(f.maxValue);
  }

  // Reads a value that names no element into the field at `m`, cast by the field's kind as in
  // Store. A refused value leaves a single field as it was, while a list keeps the items read
  // before the bad one.
  void Value(const FieldDesc& f, void* m, const json& v, const std::string& file,
             const std::string& where) {
    switch (f.kind) {
      case FieldKind::Float: {
        float x = 0;
        // Num has already bounded the size; these are the field's own limits, with both ends
        // allowed.
        if (!Num(v, x) || x < f.minValue || x > f.maxValue)
          Bad(file, where, f.name, FloatRange(f));
        else
          *static_cast<float*>(m) = x;
        break;
      }
      case FieldKind::Int:
        if (!Int32(v, *static_cast<int*>(m)))
          Bad(file, where, f.name, "an integer that fits 32 bits");
        break;
      case FieldKind::Bool:
        if (v.is_boolean())
          *static_cast<bool*>(m) = v.get<bool>();
        else
          Bad(file, where, f.name, "true or false");
        break;
      case FieldKind::Color:
        if (!Col(v, *static_cast<Color*>(m))) Bad(file, where, f.name, "[r, g, b(, a)] in 0..1");
        break;
      case FieldKind::Vec3:
        if (!Vec(v, *static_cast<Vec3*>(m), 0)) Bad(file, where, f.name, "[x, y(, z)]");
        break;
      case FieldKind::String:
        if (v.is_string())
          *static_cast<std::string*>(m) = v.get<std::string>();
        else
          Bad(file, where, f.name, "a string");
        break;
      case FieldKind::Curve: {
        // A value that is not a string counts as a curve that was not found. Curves are stored
        // before the queue runs, so it does not matter which file defines them, and the field then
        // points into engine_.curves.
        auto it = v.is_string() ? engine_.curves.find(v.get<std::string>()) : engine_.curves.end();
        if (it == engine_.curves.end())
          Problem(LoadError::UnknownClip, file, where,
                  std::string("field '") + f.name + "': no curve named " + Shown(v));
        else
          *static_cast<const Curve**>(m) = &it->second;
        break;
      }
      case FieldKind::ColorList:
      case FieldKind::Vec3List:
      case FieldKind::IntList: {
        if (!v.is_array()) return Bad(file, where, f.name, "a list");
        for (const json& item : v) {
          bool ok = true;
          if (f.kind == FieldKind::ColorList) {
            Color c;
            ok = Col(item, c);
            if (ok) static_cast<std::vector<Color>*>(m)->push_back(c);
          }
          if (f.kind == FieldKind::Vec3List) {
            Vec3 p;
            ok = Vec(item, p, 0);
            if (ok) static_cast<std::vector<Vec3>*>(m)->push_back(p);
          }
          if (f.kind == FieldKind::IntList) {
            int i = 0;
            ok = Int32(item, i);
            if (ok) static_cast<std::vector<int>*>(m)->push_back(i);
          }
          if (!ok) {
            Bad(file, where, f.name, "a list of values of one kind");
            // Leaves the loop over the items and not the switch, so the count below is still
            // checked.
            break;
          }
        }
        CheckCount(f, v.size(), file, where);
        break;
      }
      default:
        break;
    }
  }

  // ---- settings
  void Settings(const json& s, const std::string& file) {
    if (!s.is_object()) return Bad(file, "settings", "settings", "an object");
    // Four keys have a meaning in this loop and are checked. Others are stored as text under their
    // own name, so an unknown setting is not a problem.
    for (auto it = s.begin(); it != s.end(); ++it) {
      const std::string& k = it.key();
      const json& v = it.value();
      if (k == "defaultButtons") {
        if (!v.is_array()) {
          Bad(file, "settings", k, "a list of element names");
          continue;
        }
        for (auto& n : v) {
          // An entry that is not a string gives null and is reported like a name that was not
          // found.
          Element* e = n.is_string() ? engine_.Find(n.get<std::string>()) : nullptr;
          if (!e)
            Problem(LoadError::UnknownElement, file, "settings",
                    "defaultButtons: no element named " + Shown(n));
          else if (!e->button)
            Problem(LoadError::WrongComponent, file, "settings",
                    "defaultButtons: '" + e->Name() + "' has no button");
          else
            engine_.defaultButtons.push_back(e);
        }
      } else if (k == "keys") {
        if (!v.is_object()) {
          Bad(file, "settings", k, "an object of key: [buttons]");
          continue;
        }
        for (auto kt = v.begin(); kt != v.end(); ++kt) {
          bool known = false;
          const Key key = KeyFromName(kt.key(), known);
          // A name can be a known key and still not be one that may be bound; both cases get the
          // same message.
          if (!known || !KeyBindable(key)) {
            Problem(LoadError::BadValue, file, "settings",
                    "keys: '" + kt.key() + "' is not a key that can be bound");
            continue;
          }
          if (!kt.value().is_array()) {
            Bad(file, "settings", kt.key(), "a list of button names");
            continue;
          }
          // A key can have several buttons, which are added in the order written.
          for (auto& n : kt.value()) {
            Element* e = n.is_string() ? engine_.Find(n.get<std::string>()) : nullptr;
            if (!e)
              Problem(LoadError::UnknownElement, file, "settings",
                      "keys: no element named " + Shown(n));
            else if (!e->button)
              Problem(LoadError::WrongComponent, file, "settings",
                      "keys: '" + e->Name() + "' has no button");
            else
              engine_.keyButtons[key].push_back(e);
          }
        }
      } else if (k == "disabledTint") {
        Color tint;
        if (!Col(v, tint)) {
          Bad(file, "settings", k, "[r, g, b(, a)] in 0..1");
          continue;
        }
        // The look of every control that is not interactable, unless it has its own.
        for (auto& e : engine_.Elements())
          for (Control* c :
               {static_cast<Control*>(e->button.get()), static_cast<Control*>(e->toggle.get()),
                static_cast<Control*>(e->slider.get())})
            if (c && !c->ownDisabledTint) c->disabledTint = tint;
      } else if (k == "links") {
        if (!v.is_object()) {
          Bad(file, "settings", k, "an object of name: https address");
          continue;
        }
        for (auto jt = v.begin(); jt != v.end(); ++jt) {
          const std::string address = jt.value().is_string() ? jt.value().get<std::string>() : "";
          // An address is stored just when HttpsHost finds a host in it; otherwise the link is
          // reported.
          if (HttpsHost(address).empty())
            Problem(LoadError::BadValue, file, "settings",
                    "links." + jt.key() + ": '" + Shown(jt.value()) +
                        "' is not an https address with a host");
          else
            engine_.settings["links." + jt.key()] = address;
        }
      } else if (v.is_object()) {
        // One level is flattened with a dot: "audio" holding "volume": 0.5 is stored as
        // "audio.volume" with the text "0.5". Objects further down are kept as their JSON text.
        for (auto jt = v.begin(); jt != v.end(); ++jt)
          engine_.settings[k + "." + jt.key()] =
              jt.value().is_string() ? jt.value().get<std::string>() : jt.value().dump();
      } else {
        // A string is stored without its quotes, and another kind as its JSON text: true becomes
        // "true".
        engine_.settings[k] = v.is_string() ? v.get<std::string>() : v.dump();
      }
    }
  }

  Engine& engine_;
  const TypeRegistry& types_;
  LoadLimits limits_;
  // The scene's folder with its links resolved; assets and included files must lie inside it.
  fs::path folder_;
  std::vector<std::unique_ptr<json>> docs_;  // kept alive while deferred steps read them
  std::vector<PendingRef> pending_;
  std::vector<LoadProblem> problems_;
  // From the path as written to the index in engine_.sprites or engine_.soundClips. Files that
  // were refused have no entry.
  std::map<std::string, int> spriteIndex_, soundIndex_;
  std::set<std::string> includeStack_;  // the files being included, as resolved paths
  // What the caps bound, counted as the loading goes.
  uintmax_t totalBytes_ = 0;
  size_t totalValues_ = 0;
  int includes_ = 0;
  uint64_t scenePixels_ = 0;
  bool stopped_ = false;     // a cap was reached: nothing more is read
  bool hugeNumber_ = false;  // a number was refused for its size since the last problem
};

}  // namespace

// Loads a scene whose text the caller already holds. `name` labels the problems and, joined to
// `folder`, gives the path for the cycle check. That file need not exist, as weakly_canonical
// accepts a path whose end is missing.
std::vector<LoadProblem> LoadSceneText(const std::string& text, const std::string& name,
                                       const std::string& folder, Engine& engine,
                                       const TypeRegistry& types, const LoadLimits& limits) {
  engine.Clear();
  return Loader(engine, types, limits).Run(text, name, fs::path(folder) / name, folder);
}

// Loads a scene from a file. The engine is cleared before the read, so a file that cannot be read
// does not leave the old scene standing.
std::vector<LoadProblem> LoadScene(const std::string& path, Engine& engine,
                                   const TypeRegistry& types, const LoadLimits& limits) {
  engine.Clear();
  std::string text;
  bool tooLarge = false;
  if (!ReadFile(path, text, limits.maxSceneBytes, tooLarge))
    return {{tooLarge ? LoadError::AssetTooLarge : LoadError::FileUnreadable, path, "",
             tooLarge ? "the scene file is larger than allowed" : "cannot read the scene file"}};
  fs::path folder = fs::path(path).parent_path();
  // parent_path of a bare name such as scene.json is empty; the dot makes it the working
  // directory.
  if (folder.empty()) folder = ".";
  return Loader(engine, types, limits).Run(text, path, path, folder);
}

namespace {
// Images and captions hold a pointer to their element in `owner`, while the template below asks
// the component's Owner(). A plain function is preferred to a template, so ResolveElementName can
// call OwnerOf alike for both sorts.
Element* OwnerOf(const Image& c) { return c.owner; }
Element* OwnerOf(const Caption& c) { return c.owner; }
template <class T>
Element* OwnerOf(const T& c) {
  return &c.Owner();
}
}  // namespace

// Finds an element by its own name, else through a behaviour field that refers to one, with an
// index for lists: "cards[2]" means entry 2 of the field cards. Gives null when nothing fits.
Element* ResolveElementName(Engine& engine, const std::string& name) {
  if (Element* e = engine.Find(name)) return e;
  std::string field = name;
  // -1 means that no index was given.
  int index = -1;
  if (auto lb = name.find('['); lb != std::string::npos && name.back() == ']') {
    field = name.substr(0, lb);
    // In "cards[2]" the bracket is at 5 and the size is 8, so this takes 8 - 5 - 2 = 1 character,
    // from 6 on.
    const std::string idx = name.substr(lb + 1, name.size() - lb - 2);
    size_t i = 0;
    // The upper limit keeps the cast to int from changing the number.
    if (!ParseIndex(idx, i) || i > static_cast<size_t>(INT_MAX)) return nullptr;
    index = static_cast<int>(i);
  }
  // The first behaviour that has the field decides, in the order of the elements. If its reference
  // is unset the answer is null, and later behaviours with the same field are not tried.
  for (auto& e : engine.Elements())
    for (auto& b : e->behaviours) {
      const FieldDesc* f = b->Type().Field(field);
      if (!f) continue;
      void* m = f->access(*b);
      // An unset field or a null list entry gives null, otherwise the element that carries the
      // component.
      auto fromComponent = [](auto* c) -> Element* { return c ? OwnerOf(*c) : nullptr; };
      if (index < 0) {
        switch (f->kind) {
          case FieldKind::Element:
          case FieldKind::Point:
            return *static_cast<Element**>(m);
          case FieldKind::Image:
            return fromComponent(*static_cast<Image**>(m));
          case FieldKind::Caption:
            return fromComponent(*static_cast<Caption**>(m));
          case FieldKind::Button:
            return fromComponent(*static_cast<Button**>(m));
          case FieldKind::Slider:
            return fromComponent(*static_cast<Slider**>(m));
          case FieldKind::Toggle:
            return fromComponent(*static_cast<Toggle**>(m));
          case FieldKind::Animator:
            return fromComponent(*static_cast<Animator**>(m));
          case FieldKind::Sound:
            return fromComponent(*static_cast<SoundSource**>(m));
          default:
            // Reached for a list without an index, and for kinds that have no case above.
            return nullptr;
        }
      }
      // Does no bounds check of its own, so the cases below compare the index with the size first.
      // The return type makes the result a reference into the vector.
      auto at = [&](auto& vec) -> decltype(vec[0]) { return vec[static_cast<size_t>(index)]; };
      switch (f->kind) {
        case FieldKind::ElementList:
        case FieldKind::PointList: {
          auto& v = *static_cast<std::vector<Element*>*>(m);
          return index < static_cast<int>(v.size()) ? at(v) : nullptr;
        }
        case FieldKind::ImageList: {
          auto& v = *static_cast<std::vector<Image*>*>(m);
          return index < static_cast<int>(v.size()) ? fromComponent(at(v)) : nullptr;
        }
        case FieldKind::CaptionList: {
          auto& v = *static_cast<std::vector<Caption*>*>(m);
          return index < static_cast<int>(v.size()) ? fromComponent(at(v)) : nullptr;
        }
        case FieldKind::AnimatorList: {
          auto& v = *static_cast<std::vector<Animator*>*>(m);
          return index < static_cast<int>(v.size()) ? fromComponent(at(v)) : nullptr;
        }
        default:
          // An index was given for a field that is none of these lists.
          return nullptr;
      }
    }
  return nullptr;
}

}  // namespace ss
