// Broken scene files, as a careless or hostile author would write them. Each one is refused with
// one line naming the file and the element (through the loader) and exit status 3 (through the
// program); never a crash, an abort or a hang. Inputs the fuzzers found are kept here too.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "scene/loader.hpp"
#include "session/session.hpp"
#include "support/files.hpp"

namespace ss::test {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;  // name, bytes

// One row of the table. The id, file, element and mentions must all be met by a single reported
// problem, so a row cannot pass by borrowing parts from two different ones.
struct Malformed {
  // Also the source of the test's name, which keeps letters and digits only, so two rows must
  // differ in more than spaces or punctuation.
  std::string what;
  // "story.json" is the scene; "@link:NAME" makes NAME a link to the path in its bytes, and bytes
  // made by Padded() are written out only when the case runs.
  Files files;
  LoadError id;
  std::string file;  // the end of the file the line names (with ":line" for a text problem)
  // Compared whole and unescaped with the problem's element. Empty means the problem names no
  // element; other places have wordings of their own, such as "a child of A", "clip C" or
  // "settings".
  std::string element;
  // Looked for anywhere in the full printed line, so control characters are given here in their
  // escaped form.
  std::string mentions;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Malformed. A failure then shows the row's description instead of a dump of the struct's bytes.
void PrintTo(const Malformed& m, std::ostream* os) { *os << m.what; }

// Both arguments are pasted in as raw JSON text and nothing is checked, which lets a row break the
// syntax on purpose. `rest` follows the closed list and so must bring its own comma: an empty list
// with `, "clips": {}` gives {"elements": [], "clips": {}}.
std::string Scene(const std::string& elements, const std::string& rest = "") {
  return R"({"elements": [)" + elements + "]" + rest + "}";
}
Files One(const std::string& elements, const std::string& rest = "") {
  return {{"story.json", Scene(elements, rest)}};
}
// `n` spaces and then the text, written out when the case runs (the table is built whole in
// every test process, so it holds no megabytes).
std::string Padded(size_t n, const std::string& text) {
  // The result has the shape "@pad:16777216:{...". SetUp() reads the digits up to the first colon
  // after the prefix, so colons inside the text do no harm.
  return "@pad:" + std::to_string(n) + ":" + text;
}

// The list is taken by value, so the caller's own copy stays as it was and calls can be nested
// inside a table row.
Files Plus(Files files, const std::string& name, const std::string& bytes) {
  files.emplace_back(name, bytes);
  return files;
}

// A picture: signature, header chunk and whatever `body` holds after it.
std::string Png(uint32_t w, uint32_t h, const std::string& body) {
  // There is no zero byte among these eight, so a plain literal will do here. The pieces below
  // hold zeros and need an explicit length, or the string would end at the first one.
  std::string s = "\x89PNG\r\n\x1a\n";
  // The chunk length is 13: two four-byte sizes and the five bytes that follow them.
  s += std::string("\0\0\0\x0d", 4) + "IHDR";
  // PNG numbers are stored with the highest byte first: 8192 is 0x2000 and comes out as 00 00 20
  // 00.
  for (uint32_t v : {w, h})
    for (int sh = 24; sh >= 0; sh -= 8) s += static_cast<char>((v >> sh) & 0xff);
  // Eight bits a channel, colour with alpha, no interlacing. The chunk's checksum is left as four
  // zero bytes and not computed, as in the other chunks built here.
  s += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
  return s + body;
}
// The closing chunk: length zero, its name, and a zero checksum.
const std::string kPngEnd = std::string("\0\0\0\0IEND", 8) + std::string(4, '\0');

// Nested(2, "[", "]", "1") gives [[1]]. Openers and closers are repeated equally often, so the
// text stays balanced and only its depth can be at fault.
std::string Nested(int levels, const std::string& open, const std::string& close,
                   const std::string& inner = "") {
  std::string s;
  for (int i = 0; i < levels; ++i) s += open;
  s += inner;
  for (int i = 0; i < levels; ++i) s += close;
  return s;
}

// Ten elements, each the child of the one before; `inner` goes in the last one's children.
std::string Chain(int first, const std::string& inner) {
  // The names run from "e" + first to "e" + (first + 9), so chains joined together need starts ten
  // apart to keep names unique. Each element adds two levels of JSON nesting, its object and its
  // children list: seven chains make 140 levels, past the 128 a file may have.
  std::string s;
  for (int i = first; i < first + 10; ++i)
    s += R"({"name": "e)" + std::to_string(i) + R"(", "children": [)";
  s += inner;
  // Closes as many elements as the loop above opened; the two counts have to change together.
  for (int i = 0; i < 10; ++i) s += "]}";
  return s;
}

// "d3.json" for a letter and a number.
std::string Numbered(char letter, int k) {
  // The round brackets matter: with braces this would be a two-character string made of the
  // character 1 and the letter.
  std::string s(1, letter);
  s.append(std::to_string(k)).append(".json");
  return s;
}
std::string IncludeOf(const std::string& file) {
  std::string s = R"({"include": ")";
  return s.append(file).append("\"}");
}

// Story.json holds e0 to e9, d1.json e10 to e19, and so on to d7.json, each file included from the
// innermost element of the one before. No single file nests more than about 23 levels of JSON, so
// the limit per file is not met and only the depth counted across files can refuse it. The 65th
// element in the line is e64, in d6.json, which is what the row expects.
Files DeepAcrossIncludes() {
  Files f;
  for (int k = 0; k < 8; ++k)
    f.emplace_back(k == 0 ? "story.json" : Numbered('d', k),
                   Scene(Chain(k * 10, k < 7 ? IncludeOf(Numbered('d', k + 1)) : "")));
  return f;
}

// Each file includes the next one twice, so the work doubles at every step: f1 is wanted 2 times,
// f2 4 times, and f24 2^24 times, over 16 million. No file is large and none includes itself, so
// only a limit on the total number of includes stops this one.
Files FanOut() {
  Files f{{"story.json", Scene(IncludeOf("f0.json"))}};
  for (int k = 0; k < 24; ++k) {
    const std::string next = IncludeOf(Numbered('f', k + 1));
    f.emplace_back(Numbered('f', k), Scene(next + ", " + next));
  }
  // The end of the line has no elements and no includes, so the scene would be valid if it were
  // ever read through.
  f.emplace_back("f24.json", Scene(""));
  return f;
}

// The names are e0 to e(n-1). With 50001 the last is e50000, the first one past the limit of 50000
// and the one the row expects to see named.
Files ManyElements(int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += (i ? R"(,{"name":"e)" : R"({"name":"e)") + std::to_string(i) + "\"}";
  return One(s);
}

// Rows that call a GameManager operation put this first and go on with a comma, so that the type
// has an instance in the scene and the operation or its argument is what gets refused.
const std::string kGm = R"({"name": "GM", "behaviours": [{"type": "GameManager", "groups": []}]})";

std::vector<Malformed> Cases() {
  // JSON allows leading spaces, so the padded text is still a valid scene and its size is the only
  // thing wrong with it.
  const std::string big = Padded(16u << 20, Scene(""));
  // Meant to pass the cap on one file and fail the cap on the sum: three readings make 27 MB, the
  // fourth makes 36 MB and crosses the 32 MB limit. The row therefore includes it four times.
  const std::string nineMb = Padded(9u << 20, Scene(""));
  std::string sixPictures;
  // Each element has a picture file of its own, big1.png to big6.png, so that no two of them share
  // one file.
  for (int i = 1; i <= 6; ++i)
    sixPictures += std::string(i > 1 ? "," : "") + R"({"name": "P)" + std::to_string(i) +
                   R"(", "image": {"sprite": "big)" + std::to_string(i) + R"(.png"}})";
  Files six = One(sixPictures);
  // Each file is only 59 bytes long but its header claims 8192 x 8192, or 67,108,864 pixels. Two
  // make 134,217,728, which is over 128 million, so the row expects P2 to be named. The data chunk
  // holds just the two-byte start of a zlib stream, so the budget has to be worked out from the
  // header and not from decoded pixels.
  for (int i = 1; i <= 6; ++i)
    six.emplace_back(
        "big" + std::to_string(i) + ".png",
        Png(8192, 8192,
            std::string("\0\0\0\x02IDAT\x78\x9c", 10) + std::string(4, '\0') + kPngEnd));
  // Eleven spellings of the file's own path. The row looks for the last one in the messages, so
  // the loader has to see through the earlier spellings and still get to it. The ones that pass
  // through "sub" rely on the folder made in SetUp().
  const std::string eleven = R"({"elements": [{"include": "a.json"}, {"include": "./a.json"},
      {"include": ".//a.json"}, {"include": "sub/../a.json"}, {"include": "./sub/../a.json"},
      {"include": "sub/./../a.json"}, {"include": "././a.json"}, {"include": "sub/../sub/../a.json"},
      {"include": ".///a.json"}, {"include": "./././a.json"}, {"include": "sub//../a.json"}]})";
  // Begins with a comma because it is used as the `rest` of Scene(). PATH in capitals is a
  // placeholder; the search for it is case-sensitive and passes over the "path" key.
  const std::string clipOf =
      R"(, "clips": {"C": {"tracks": [{"path": PATH, "prop": "pos.x", "keys": [[0, 0]]}]}})";
  // The argument is pasted as JSON, quotes included: clip("3") makes the path a number, while
  // clip(R"("")") makes it an empty string. The 4 is the length of PATH.
  auto clip = [&](const std::string& path) {
    std::string s = clipOf;
    return s.replace(s.find("PATH"), 4, path);
  };
  // A has a single child, so a track path with a huge index can match nothing. That index,
  // 99999999999999999999, is also past the largest 64-bit number, about 1.8e19.
  const std::string animated =
      R"({"name": "A", "animator": {"clip": "C"}, "children": [{"name": "A0"}]})";
  // Where a row expects the failure depends on the stage that finds it. 1e400 is beyond a double
  // (about 1.8e308), so it fails as text, with a line number and no element. 1e39 fits a double
  // but not a float (about 3.4e38), so it fails as a value, with the element named and no line
  // number. 4294967296 is 2^32, one more than 32 bits can hold.
  return {
      // Text that is not a scene
      {"truncated",
       {{"story.json", R"({"elements": [{"name": "A", "pos": [1, )"}},
       LoadError::Syntax,
       "story.json:1",
       "",
       "not valid JSON"},
      {"truncated include",
       Plus(One(R"({"include": "part.json"})"), "part.json", R"({"elements": [{"na)"),
       LoadError::Syntax, "part.json:1", "", "not valid JSON"},
      {"not an object",
       {{"story.json", "[1, 2]"}},
       LoadError::BadStructure,
       "story.json",
       "",
       "JSON object"},
      {"no elements list",
       {{"story.json", R"({"clips": {}})"}},
       LoadError::BadStructure,
       "story.json",
       "",
       "'elements' list"},
      {"NaN", One(R"({"name": "A", "pos": [NaN, 0]})"), LoadError::Syntax, "story.json:1", "",
       "not valid JSON"},
      {"number beyond a double",
       {{"story.json", "{\"elements\": [\n{\"name\": \"A\", \"pos\": [1e400, 0]}]}"}},
       LoadError::Syntax,
       "story.json:2",
       "",
       "1e400 is beyond the range of a double"},
      // Found by the scene fuzzer, run on the loader before these checks: 113 inputs in five
      // minutes, nearly all of them numbers like these.
      {"exponent beyond a double", One(R"({"name": "A", "scale": 991e4294967296})"),
       LoadError::Syntax, "story.json:1", "", "the number 991e4294967296 is beyond the range"},
      {"negative number beyond a double", One(R"({"name": "A", "size": [-2e308, 1]})"),
       LoadError::Syntax, "story.json:1", "", "beyond the range"},
      // Missing and unknown things
      {"missing name", One(R"({"pos": [0, 0]})"), LoadError::MissingName, "story.json", "",
       "\"name\""},
      {"missing name of a child", One(R"({"name": "A", "children": [{"pos": [0, 0]}]})"),
       LoadError::MissingName, "story.json", "a child of A", "\"name\""},
      {"missing picture", One(R"({"name": "A", "image": {"sprite": "none.png"}})"),
       LoadError::AssetMissing, "story.json", "A", "'none.png' does not exist"},
      {"unknown key", One(R"({"name": "A", "colour": [1, 1, 1]})"), LoadError::UnknownKey,
       "story.json", "A", "'colour'"},
      {"unknown component key", One(R"({"name": "A", "image": {"sprit": "pic.png"}})"),
       LoadError::UnknownKey, "story.json", "A", "'sprit'"},
      {"unknown element shown",
       One(R"({"name": "A", "size": [9, 9], "button": {"onClick": [{"show": "Ghost"}]}})"),
       LoadError::UnknownElement, "story.json", "A", "'Ghost'"},
      {"unknown behaviour type", One(R"({"name": "A", "behaviours": [{"type": "Wizard"}]})"),
       LoadError::UnknownType, "story.json", "A", "'Wizard'"},
      {"unknown operation",
       One(kGm +
           R"(, {"name": "A", "size": [9, 9], "button": {"onClick": [{"call": "GameManager.Fly"}]}})"),
       LoadError::UnknownOperation, "story.json", "A", "GameManager.Fly"},
      {"unknown clip", One(R"({"name": "A", "animator": {"clip": "Dance"}})"),
       LoadError::UnknownClip, "story.json", "A", "'Dance'"},
      {"duplicate name", One(R"({"name": "A"}, {"name": "A"})"), LoadError::DuplicateName,
       "story.json", "A", "used twice"},
      {"name with a newline and an escape code",
       One(R"({"name": "A\nB\u001b[31m"}, {"name": "A\nB\u001b[31m"})"), LoadError::DuplicateName,
       "story.json", "A\nB\x1b[31m", "'A\\nB\\x1b[31m' is used twice"},
      // Wrong kinds of value
      {"toggle on as text", One(R"({"name": "T", "size": [9, 9], "toggle": {"on": "yes"}})"),
       LoadError::BadValue, "story.json", "T", "'on'"},
      {"slider whole as a number", One(R"({"name": "S", "size": [9, 9], "slider": {"whole": 1}})"),
       LoadError::BadValue, "story.json", "S", "'whole'"},
      {"sound loop as text", One(R"({"name": "N", "sound": {"clip": "s.wav", "loop": "yes"}})"),
       LoadError::BadValue, "story.json", "N", "'loop'"},
      {"playOnLoad as a number",
       One(R"({"name": "N", "sound": {"clip": "s.wav", "playOnLoad": 1}})"), LoadError::BadValue,
       "story.json", "N", "'playOnLoad'"},
      {"clip track path as a number", One(animated, clip("3")), LoadError::BadValue, "story.json",
       "clip C", "'path'"},
      {"huge clip track index", One(animated, clip(R"("99999999999999999999")")),
       LoadError::UnknownElement, "story.json", "A", "no child at path '99999999999999999999'"},
      {"active as text", One(R"({"name": "A", "active": "no"})"), LoadError::BadValue, "story.json",
       "A", "'active'"},
      {"tap as text", One(R"({"name": "A", "image": {"tap": "yes"}})"), LoadError::BadValue,
       "story.json", "A", "'tap'"},
      {"interactable as a number",
       One(R"({"name": "A", "size": [9, 9], "button": {"interactable": 1}})"), LoadError::BadValue,
       "story.json", "A", "'interactable'"},
      {"animator enabled as text",
       One(R"({"name": "A", "animator": {"clip": "C", "enabled": "no"}})", clip(R"("")")),
       LoadError::BadValue, "story.json", "A", "'enabled'"},
      {"caption text as a number", One(R"({"name": "A", "size": [9, 9], "caption": {"text": 5}})"),
       LoadError::BadValue, "story.json", "A", "'text'"},
      {"include as a number", One(R"({"include": 5})"), LoadError::BadValue, "story.json", "",
       "'include'"},
      {"colour outside 0 to 1", One(R"({"name": "A", "image": {"color": [2, 0, 0]}})"),
       LoadError::BadValue, "story.json", "A", "'color'"},
      // Numbers out of range
      {"number beyond a float", One(R"({"name": "A", "pos": [1e39, 0]})"), LoadError::BadValue,
       "story.json", "A", "'pos'"},
      {"huge rotation", One(R"({"name": "A", "rot": 1e300})"), LoadError::BadValue, "story.json",
       "A", "'rot'"},
      {"camera size NaN", One("", R"(, "settings": {"cameraSize": "nan"})"), LoadError::BadValue,
       "story.json", "settings", "cameraSize"},
      {"camera size infinite", One("", R"(, "settings": {"cameraSize": "inf"})"),
       LoadError::BadValue, "story.json", "settings", "cameraSize"},
      {"whole number beyond 32 bits",
       One(R"({"name": "Score", "size": [9, 9], "caption": {"text": "x"}, "behaviours": [{"type": "ScoreManager",
            "fields": {"ScoreText": "Score", "Scores": [4294967296, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]}}]})"),
       LoadError::BadValue, "story.json", "Score: ScoreManager", "'Scores'"},
      {"binding argument beyond 32 bits",
       One(kGm +
           R"(, {"name": "A", "size": [9, 9], "button": {"onClick": [{"call": "GameManager.Screen72_SelectOption", "arg": 4294967296}]}})"),
       LoadError::BadArgument, "story.json", "A", "integer argument that fits 32 bits"},
      {"negative time scale",
       One(R"({"name": "GM", "behaviours": [{"type": "GameManager", "groups": [], "fields": {"TimeScale": -1}}]})"),
       LoadError::BadValue, "story.json", "GM: GameManager",
       "'TimeScale' must be a number from 0.05 to 20"},
      {"zero time scale",
       One(R"({"name": "GM", "behaviours": [{"type": "GameManager", "groups": [], "fields": {"TimeScale": 0}}]})"),
       LoadError::BadValue, "story.json", "GM: GameManager", "'TimeScale'"},
      {"negative size", One(R"({"name": "A", "size": [-10, 5]})"), LoadError::BadValue,
       "story.json", "A", "'size'"},
      {"negative font size", One(R"({"name": "A", "size": [9, 9], "caption": {"size": -3}})"),
       LoadError::BadValue, "story.json", "A", "'size'"},
      {"huge font size", One(R"({"name": "A", "size": [9, 9], "caption": {"size": 100000}})"),
       LoadError::BadValue, "story.json", "A", "'size'"},
      {"negative clip length", One("", R"(, "clips": {"C": {"length": -1, "tracks": []}})"),
       LoadError::BadValue, "story.json", "clip C", "'length'"},
      {"volume above one", One(R"({"name": "N", "sound": {"clip": "s.wav", "volume": 2}})"),
       LoadError::BadValue, "story.json", "N", "'volume'"},
      // Nesting
      {"elements nested deeper than a file may",
       One(Chain(0, Chain(10, Chain(20, Chain(30, Chain(40, Chain(50, Chain(60, "")))))))),
       LoadError::TooDeep, "story.json:1", "", "nest more than 128 deep"},
      {"elements nested deep across included files", DeepAcrossIncludes(), LoadError::TooDeep,
       "d6.json", "e64", "elements nest more than 64 deep"},
      {"lists nested deep in the settings",
       One("", R"(, "settings": {"x": )" + Nested(10000, "[", "]") + "}"), LoadError::TooDeep,
       "story.json:1", "", "nest more than 128 deep"},
      // Includes
      {"include of itself", One(R"({"include": "story.json"})"), LoadError::IncludeCycle,
       "story.json", "", "'story.json' includes itself"},
      {"include cycle through another file",
       Plus(One(R"({"include": "a.json"})"), "a.json",
            Scene(R"({"include": "./sub/../story.json"})")),
       LoadError::IncludeCycle, "a.json", "", "'./sub/../story.json' includes itself"},
      {"include cycle spelled eleven ways", Plus(One(R"({"include": "a.json"})"), "a.json", eleven),
       LoadError::IncludeCycle, "a.json", "", "'sub//../a.json' includes itself"},
      {"includes fanning out", FanOut(), LoadError::TooMuch, ".json", "",
       "a scene may include 256 in all"},
      {"one big file included again and again",
       Plus(
           One(R"({"include": "nine.json"}, {"include": "nine.json"}, {"include": "nine.json"}, {"include": "nine.json"})"),
           "nine.json", nineMb),
       LoadError::TooMuch, "story.json", "", "beyond 32 MB in all"},
      // Paths outside the folder
      {"picture outside the folder", One(R"({"name": "A", "image": {"sprite": "../pic.png"}})"),
       LoadError::AssetOutsideFolder, "story.json", "A", "leaves the scene's folder"},
      {"include outside the folder", One(R"({"include": "../../../etc/passwd"})"),
       LoadError::AssetOutsideFolder, "story.json", "", "leaves the scene's folder"},
      {"absolute path", One(R"({"name": "A", "image": {"sprite": "/etc/hostname"}})"),
       LoadError::AssetOutsideFolder, "story.json", "A", "relative"},
      {"link that leads out of the folder",
       Plus(One(R"({"name": "A", "image": {"sprite": "out.png"}})"), "@link:out.png",
            "/etc/hostname"),
       LoadError::AssetOutsideFolder, "story.json", "A", "leaves the scene's folder"},
      // Files too large, pictures that cannot be used
      {"scene file over the size cap",
       {{"story.json", big}},
       LoadError::AssetTooLarge,
       "story.json",
       "",
       "larger than allowed"},
      {"included file over the size cap", Plus(One(R"({"include": "big.json"})"), "big.json", big),
       LoadError::AssetTooLarge, "big.json", "", "larger than allowed"},
      {"too many elements", ManyElements(50001), LoadError::TooMuch, "story.json", "e50000",
       "more than 50000 elements"},
      {"picture that is not a PNG",
       Plus(One(R"({"name": "A", "image": {"sprite": "x.png"}})"), "x.png", "hello"),
       LoadError::AssetCorrupt, "story.json", "A", "not a PNG"},
      {"picture cut short",
       Plus(One(R"({"name": "A", "image": {"sprite": "x.png"}})"), "x.png",
            Png(64, 32, std::string("\0\0\x10\0IDAT\x78\x9c", 10))),
       LoadError::AssetCorrupt, "story.json", "A", "cut short"},
      {"picture that cannot be decoded",
       Plus(One(R"({"name": "A", "image": {"sprite": "x.png"}})"), "x.png",
            Png(64, 32, std::string("\0\0\0\x05IDAThello", 13) + std::string(4, '\0') + kPngEnd)),
       LoadError::AssetCorrupt, "story.json", "A",
       "cannot be decoded: its picture data is not a zlib stream"},
      // Found by the picture fuzzer: the image library mishandles an empty first data chunk.
      {"picture whose first data chunk is empty",
       Plus(One(R"({"name": "A", "image": {"sprite": "x.png"}})"), "x.png",
            Png(64, 32, std::string("\0\0\0\0IDAT", 8) + std::string(4, '\0') + kPngEnd)),
       LoadError::AssetCorrupt, "story.json", "A", "its IDAT chunk is damaged"},
      {"pictures beyond the scene's pixel budget", six, LoadError::TooMuch, "story.json", "P2",
       "beyond 128 million pixels in all"},
      {"sound that is not a WAV",
       Plus(One(R"({"name": "N", "sound": {"clip": "x.wav"}})"), "x.wav", "RIFFxxxxAVI "),
       LoadError::AssetCorrupt, "story.json", "N", "not a WAV"},
  };
}

bool EndsWith(const std::string& s, const std::string& end) {
  // The size check has to come first: the sizes are unsigned, and with a longer `end` the
  // subtraction would wrap round to a huge position. An empty `end` matches everything.
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// GoogleTest builds a new fixture for each row, and with it a new TempDir, which SetUp() fills
// from the row before the test body runs.
class MalformedScene : public ::testing::TestWithParam<Malformed> {
 protected:
  TempDir dir;
  void SetUp() override {
    // The picture and the sound are there so that rows using them are refused for their own
    // mistake and not for a missing asset.
    dir.Png("pic.png");
    dir.Wav("s.wav");
    // The script handed to the program in the second half of the test, kept very short.
    dir.Write("ok.txt", "wait 0.1\n");
    // Has to exist on disk, since some rows spell their paths through "sub/..".
    std::filesystem::create_directories(dir.Path() / "sub");
    // A link is marked in the name and padding in the bytes, so the two are tested on different
    // strings. rfind() with position 0 looks only at the start, which makes it a prefix test.
    for (const auto& [name, bytes] : GetParam().files)
      if (name.rfind("@link:", 0) == 0)
        std::filesystem::create_symlink(bytes, dir.Path() / name.substr(6));
      else if (bytes.rfind("@pad:", 0) == 0) {
        // The search starts at 5, just past "@pad:". For "@pad:16777216:{" it finds the colon at
        // 13, which leaves the eight digits between them as the count.
        const size_t colon = bytes.find(':', 5);
        const size_t n = std::stoul(bytes.substr(5, colon - 5));
        dir.Write(name, std::string(n, ' ') + bytes.substr(colon + 1));
      } else {
        dir.Write(name, bytes);
      }
  }
};

// The row is tried twice: first through the loader in this process, to find the line it expects,
// then through the program, which must print that same line and exit with 3.
TEST_P(MalformedScene, IsRefusedWithOneLineNamingTheFileAndElementAndStatus3) {
  const Malformed& c = GetParam();
  Engine engine;
  const auto problems = LoadScene(dir / "story.json", engine, StoryTypes());
  // Has to stop the test here, because the failure message further down reads problems[0].
  ASSERT_FALSE(problems.empty());
  // Stays empty until a problem meets the row in full, and then keeps the first such line.
  std::string expected;
  // All the problems are looked through because the loader may report several and the row's own
  // need not come first.
  for (const auto& p : problems) {
    const std::string line = p.Line();
    // A control character would split the message over two lines or reach the terminal as an
    // escape code, so a name such as "A\nB" must appear escaped. The cast keeps bytes from 0x80
    // up, as in UTF-8 text, from counting as negative.
    for (char ch : line) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << line;
    if (p.id == c.id && EndsWith(p.file, c.file) && p.element == c.element &&
        line.find(c.mentions) != std::string::npos && expected.empty())
      expected = line;
  }
  EXPECT_FALSE(expected.empty()) << "got " << problems.size() << ", first: " << problems[0].Line()
                                 << " (" << LoadErrorName(problems[0].id) << ")";
  // A refused scene must not leave some of its elements behind in the engine.
  EXPECT_EQ(engine.Elements().size(), 1u) << "only the empty root stays";

  const std::string err = dir / "stderr.txt";
  // `timeout` ends the program after 60 seconds and reports 124; -k 5 kills it if it is still
  // there five seconds later. The slash binds tighter than the plus, so each path is complete
  // before it is joined to the command. Only the error output is kept, for the check below.
  const std::string command = "timeout -k 5 60 " SS_PROGRAM " --headless --script " +
                              dir / "ok.txt" + " --scene " + dir / "story.json" + " >/dev/null 2>" +
                              err;
  // This is a wait status and not the exit code itself, so it has to be taken apart with the
  // macros below.
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
  EXPECT_EQ(WEXITSTATUS(status), 3) << "124 is a hang";
  std::ifstream in(err);
  std::string line;
  bool printed = false;
  while (std::getline(in, line)) {
    // The whole line must be equal, not just contain the text, so the program may add no prefix of
    // its own. Other lines may stand before or after it.
    printed |= line == expected;
    // A build with sanitizers can print a report and still exit with 3, as the undefined behaviour
    // sanitizer carries on by default, so the status alone would not show it.
    EXPECT_EQ(line.find("Sanitizer"), std::string::npos) << line;
    EXPECT_EQ(line.find("runtime error"), std::string::npos) << line;
  }
  // With no expected line the test has already failed above, and a second failure here would only
  // be noise.
  EXPECT_TRUE(printed || expected.empty()) << "the program does not print: " << expected;
}

INSTANTIATE_TEST_SUITE_P(Table, MalformedScene, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Malformed>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names and wants them unique, so "number beyond a double" becomes
                           // "numberbeyondadouble".
                           std::string name;
                           // The cast is needed because isalnum() is undefined for negative
                           // values, which a plain char can have.
                           for (char ch : info.param.what)
                             if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                           return name;
                         });

}  // namespace
}  // namespace ss::test
