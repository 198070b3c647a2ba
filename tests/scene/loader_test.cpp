// The scene loader: what a good scene builds, and one clear line for each thing a bad one gets
// wrong, all reported together, with nothing left loaded.
#include "scene/loader.hpp"

#include <gtest/gtest.h>

#include "session/session.hpp"
#include "sound/sounds_manager.hpp"
#include "support/files.hpp"

namespace ss::test {
namespace {

// A behaviour with one field of each shape the story's controllers use.
struct Keeper : Behaviour {
  // The table is a function-local static, so it is built on the first call and the registry and
  // Type() hand out the same object. A field listed without OPT has to end up bound or set, or the
  // load reports it. Scores also carries a minimum length of 12, and Home is listed as filled by
  // code.
  static const TypeInfo& StaticType() {
    using T = Keeper;
    static const TypeInfo info{
        "Keeper",
        [] { return static_cast<Behaviour*>(new Keeper); },
        {SS_FIELD(T, Title, Caption), SS_FIELD_OPT(T, Extra, Element), SS_FIELD(T, Speed, Float),
         SS_FIELD(T, Fade, Color), SS_FIELD_MIN(T, Scores, IntList, 12),
         SS_FIELD(T, Options, ElementList), SS_FIELD_BEHAVIOUR(T, SM, SoundsManager),
         SS_FIELD(T, Home, CodeVec3)},
        {SS_OP(T, Ping), SS_OP_INT(T, Pick)}};
    return info;
  }
  // Answers through a Behaviour pointer, which is what the factory in the table returns, with the
  // same table the registry was given.
  const TypeInfo& Type() const override { return StaticType(); }
  // Filled with the caption component of the named element, not the element itself, so naming an
  // element without a caption gives WrongComponent.
  Caption* Title = nullptr;
  Element* Extra = nullptr;
  float Speed = 0;
  Color Fade;
  // Twelve zeros just meet the minimum; the two-entry list in the bad cases gives ListTooShort.
  std::vector<int> Scores;
  std::vector<Element*> Options;
  SoundsManager* SM = nullptr;
  // Belongs to code alone: a scene that sets it gets UnknownKey, and a script cannot use it as a
  // name.
  Vec3 Home;
  // picked starts at -1, a value no scene here passes, so finding 2 after a click shows that both
  // the call and its argument arrived.
  int pings = 0, picked = -1;
  void Ping() { ++pings; }
  void Pick(int i) { picked = i; }
};

// Holds just the two types these scenes use, which is why a behaviour of type Wizard counts as
// unknown. The lambda runs once, and later calls return the same registry.
const TypeRegistry& Types() {
  static const TypeRegistry r = [] {
    TypeRegistry t;
    t.Add(SoundsManager::StaticType());
    t.Add(Keeper::StaticType());
    return t;
  }();
  return r;
}

// The SoundsManager entry sets no fields and relies on its children's names to bind its sounds.
// The names must therefore keep their exact spelling, Stopwtach included, or scenes meant to be
// good would start to report problems.
const char* kSounds = R"(
  {"name": "Sounds", "behaviours": [{"type": "SoundsManager"}], "children": [
    {"name": "Bg", "sound": {"clip": "s.wav", "loop": true}}, {"name": "Click", "sound": {"clip": "s.wav"}},
    {"name": "Popup", "sound": {"clip": "s.wav"}}, {"name": "Congratulations", "sound": {"clip": "s.wav"}},
    {"name": "Wrong", "sound": {"clip": "s.wav"}}, {"name": "Sirene", "sound": {"clip": "s.wav"}},
    {"name": "Stopwtach", "sound": {"clip": "s.wav"}}, {"name": "HeartRate", "sound": {"clip": "s.wav"}},
    {"name": "PenPencil", "sound": {"clip": "s.wav"}}]})";

// A valid scene; each bad case below replaces one marked piece of it.
std::string Scene(const std::string& keeperFields, const std::string& extraElements = "",
                  const std::string& settings = R"("links": {"site": "https://example.org/"})") {
  // The pieces are pasted in as raw text. extraElements lands right after Boss in the element
  // list, so it must begin with its own comma, while settings replaces the default links entirely.
  // Logo gives no size and B has no component at all, because tests depend on both. Clicking A has
  // two effects, a Keeper.Pick with 2 and hiding Logo.
  return std::string(R"({"settings": {)") + settings + R"(},
    "clips": {"Spin": {"length": 2, "tracks": [{"path": "0", "prop": "rot.z", "keys": [[0, 0], [2, -360]]}]}},
    "elements": [)" +
         kSounds + R"(,
    {"name": "Title", "size": [800, 100], "caption": {"text": "Hello"}},
    {"name": "Logo", "image": {"sprite": "art/logo.png"}, "animator": {"clip": "Spin"}, "children": [{"name": "Hand"}]},
    {"name": "A", "size": [100, 100], "button": {"onClick": [{"call": "Keeper.Pick", "arg": 2}, {"hide": "Logo"}]}},
    {"name": "B"},
    {"name": "Boss", "behaviours": [{"type": "Keeper", "fields": {)" +
         keeperFields + "}}]}" + extraElements + "]}";
}
// Title and Extra are left out on purpose: Title then binds to the element of the same name, and
// Extra may stay null. There is no trailing comma, so a case can append a further field by
// starting with one.
const char* kGoodFields =
    R"("Speed": 2, "Fade": [1, 1, 1, 0.5], "Scores": [0,0,0,0,0,0,0,0,0,0,0,0], "Options": ["A", "B"], "SM": "Sounds")";

// GoogleTest builds a new fixture for each test, so folder and engine start empty every time.
// Within one test, repeated loads share the same engine.
struct LoaderTest : ::testing::Test {
  TempDir dir;
  Engine engine;
  // Runs before each test and writes the good files next to the bad ones. notwav.wav starts with a
  // real RIFF tag but names another form, so checking the first four bytes alone would not reject
  // it.
  void SetUp() override {
    dir.Png("art/logo.png", 120, 60);
    dir.Wav("s.wav");
    dir.Write("notpng.png", "hello");
    dir.Png("art/huge.png", 100000, 10);
    dir.Write("notwav.wav", "RIFFxxxxAVI ");
  }
  // An empty result means the scene loaded. The scene text goes in directly and is never written
  // to the folder; scene.json is only the name that problem lines begin with, while pictures,
  // sounds and includes are looked up under the temporary folder.
  std::vector<LoadProblem> Load(const std::string& text) {
    return LoadSceneText(text, "scene.json", dir.Path().string(), engine, Types());
  }
};

TEST_F(LoaderTest, AGoodSceneBindsFieldsByNameListsComponentsAndBindings) {
  // Fatal on failure, since the lines below dereference elements that exist only after a
  // successful load.
  ASSERT_EQ(Load(Scene(kGoodFields)).size(), 0u);
  engine.Activate();
  Keeper* k = engine.Find("Boss")->Get<Keeper>();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->Title, engine.Find("Title")->caption.get());
  EXPECT_EQ(k->Extra, nullptr);  // optional and absent
  EXPECT_EQ(k->Speed, 2);
  EXPECT_EQ(k->Fade, (Color{1, 1, 1, 0.5f}));
  EXPECT_EQ(k->Scores.size(), 12u);
  // Names in a list become element pointers in the order written.
  EXPECT_EQ(k->Options, (std::vector<Element*>{engine.Find("A"), engine.Find("B")}));
  EXPECT_EQ(k->SM, engine.Find("Sounds")->Get<SoundsManager>());
  EXPECT_EQ(engine.Find("Logo")->size, (Vec2{120, 60}));  // native size by default
  // Nested settings are stored flat under a dotted key: site inside links becomes links.site.
  EXPECT_EQ(engine.settings["links.site"], "https://example.org/");
  // One click has to run both bindings of A, the call with its argument and the hiding of Logo.
  engine.Find("A")->button->Click();
  EXPECT_EQ(k->picked, 2);
  EXPECT_FALSE(engine.Find("Logo")->ActiveSelf());
}

// One faulty scene and what its report must contain. A single problem has to match id, element and
// mentions together; mentions may stand anywhere in the line.
struct BadCase {
  const char* what;
  std::string scene;
  LoadError id;
  const char* element;  // the element the line must name
  const char* mentions;
};

TEST_F(LoaderTest, EachProblemIsOneLineNamingFileAndElementAndNothingStaysLoaded) {
  // A std::string rather than the bare pointer, so that a case can append to it with +, as the one
  // that sets Home does.
  const std::string g = kGoodFields;
  const BadCase cases[] = {
      {"syntax", "{\"elements\": [\n{\"name\": }]}", LoadError::Syntax, "", "scene.json:2"},
      {"not a scene", "[1, 2]", LoadError::BadStructure, "", "object"},
      {"no name", Scene(g, R"(,{"pos": [1, 2]})"), LoadError::MissingName, "", "name"},
      {"duplicate", Scene(g, R"(,{"name": "B"})"), LoadError::DuplicateName, "B", "twice"},
      {"typo in a key", Scene(g, R"(,{"name": "C", "poss": [1, 2]})"), LoadError::UnknownKey, "C",
       "poss"},
      {"wrong value", Scene(g, R"(,{"name": "C", "pos": "left"})"), LoadError::BadValue, "C",
       "pos"},
      {"missing picture", Scene(g, R"(,{"name": "C", "image": {"sprite": "art/none.png"}})"),
       LoadError::AssetMissing, "C", "art/none.png"},
      {"picture outside", Scene(g, R"(,{"name": "C", "image": {"sprite": "../logo.png"}})"),
       LoadError::AssetOutsideFolder, "C", "leaves"},
      {"absolute path", Scene(g, R"(,{"name": "C", "image": {"sprite": "/etc/hostname"}})"),
       LoadError::AssetOutsideFolder, "C", "relative"},
      {"not a png", Scene(g, R"(,{"name": "C", "image": {"sprite": "notpng.png"}})"),
       LoadError::AssetCorrupt, "C", "PNG"},
      {"huge png", Scene(g, R"(,{"name": "C", "image": {"sprite": "art/huge.png"}})"),
       LoadError::AssetTooLarge, "C", "100000"},
      {"not a wav", Scene(g, R"(,{"name": "C", "sound": {"clip": "notwav.wav"}})"),
       LoadError::AssetCorrupt, "C", "WAV"},
      {"unknown type", Scene(g, R"(,{"name": "C", "behaviours": [{"type": "Wizard"}]})"),
       LoadError::UnknownType, "C", "Wizard"},
      {"unbound field",
       Scene(g,
             R"(,{"name": "C", "behaviours": [{"type": "Keeper", "fields": {"Title": "Nope"}}]})"),
       LoadError::UnboundField, "C", "Title"},
      {"wrong component",
       Scene(g, R"(,{"name": "C", "behaviours": [{"type": "Keeper", "fields": {"Title": "B"}}]})"),
       LoadError::WrongComponent, "C", "caption"},
      {"value not set",
       Scene(
           R"("Fade": [1, 1, 1], "Scores": [0,0,0,0,0,0,0,0,0,0,0,0], "Options": [], "SM": "Sounds")"),
       LoadError::UnboundField, "Boss", "Speed"},
      {"too few score slots",
       Scene(R"("Speed": 1, "Fade": [1, 1, 1], "Scores": [0, 0], "Options": [], "SM": "Sounds")"),
       LoadError::ListTooShort, "Boss", "12"},
      {"code-only field set", Scene(g + R"(, "Home": [1, 2])"), LoadError::UnknownKey, "Boss",
       "Home"},
      {"unknown operation",
       Scene(g,
             R"(,{"name": "C", "size": [1, 1], "button": {"onClick": [{"call": "Keeper.Fly"}]}})"),
       LoadError::UnknownOperation, "C", "Keeper.Fly"},
      {"missing argument",
       Scene(g,
             R"(,{"name": "C", "size": [1, 1], "button": {"onClick": [{"call": "Keeper.Pick"}]}})"),
       LoadError::BadArgument, "C", "argument"},
      {"wrong argument",
       Scene(
           g,
           R"(,{"name": "C", "size": [1, 1], "button": {"onClick": [{"call": "Keeper.Pick", "arg": true}]}})"),
       LoadError::BadArgument, "C", "integer"},
      {"show of nothing",
       Scene(g, R"(,{"name": "C", "size": [1, 1], "button": {"onClick": [{"show": "Ghost"}]}})"),
       LoadError::UnknownElement, "C", "Ghost"},
      {"unknown clip", Scene(g, R"(,{"name": "C", "animator": {"clip": "Dance"}})"),
       LoadError::UnknownClip, "C", "Dance"},
      {"caption without a box", Scene(g, R"(,{"name": "C", "caption": {"text": "hi"}})"),
       LoadError::BadValue, "C", "size"},
      {"include missing", Scene(g, R"(,{"include": "more.json"})"), LoadError::AssetMissing, "",
       "more.json"},
      {"include cycle", Scene(g, R"(,{"include": "loop.json"})"), LoadError::IncludeCycle, "",
       "loop.json"},
      {"negative hit slop", Scene(g, R"(,{"name": "C", "size": [1, 1], "hitSlop": -4})"),
       LoadError::BadValue, "C", "hitSlop"},
      {"empty label", Scene(g, R"(,{"name": "C", "size": [1, 1], "label": ""})"),
       LoadError::BadValue, "C", "label"},
      {"bad disabled tint",
       Scene(g, R"(,{"name": "C", "size": [1, 1], "button": {"disabledTint": "grey"}})"),
       LoadError::BadValue, "C", "disabledTint"},
      {"default button unknown", Scene(g, "", R"("defaultButtons": ["Ghost"])"),
       LoadError::UnknownElement, "settings", "Ghost"},
      {"default button without a button", Scene(g, "", R"("defaultButtons": ["B"])"),
       LoadError::WrongComponent, "settings", "'B' has no button"},
      {"default buttons not a list", Scene(g, "", R"("defaultButtons": "A")"), LoadError::BadValue,
       "settings", "defaultButtons"},
      {"key that cannot be bound", Scene(g, "", R"("keys": {"Return": ["A"]})"),
       LoadError::BadValue, "settings", "Return"},
      {"key bound to nothing", Scene(g, "", R"("keys": {"Escape": ["Ghost"]})"),
       LoadError::UnknownElement, "settings", "Ghost"},
      {"key bound to a non-button", Scene(g, "", R"("keys": {"m": ["B"]})"),
       LoadError::WrongComponent, "settings", "'B' has no button"},
      {"camera size not positive", Scene(g, "", R"("cameraSize": -5.4)"), LoadError::BadValue,
       "settings", "cameraSize"},
      {"camera size not a number", Scene(g, "", R"("cameraSize": "wide")"), LoadError::BadValue,
       "settings", "cameraSize"},
      {"disabled tint setting", Scene(g, "", R"("disabledTint": [2, 0])"), LoadError::BadValue,
       "settings", "disabledTint"},
      {"link over http", Scene(g, "", R"("links": {"site": "http://example.org/"})"),
       LoadError::BadValue, "settings", "links.site"},
      {"link to a file", Scene(g, "", R"("links": {"health": "file:///etc/passwd"})"),
       LoadError::BadValue, "settings", "links.health"},
      {"link as script", Scene(g, "", R"x("links": {"survey": "javascript:alert(1)"})x"),
       LoadError::BadValue, "settings", "links.survey"},
      {"link not text", Scene(g, "", R"("links": {"site": 42})"), LoadError::BadValue, "settings",
       "links.site"},
  };
  // Includes itself, so the cycle is found while reading this file. That is why the line for this
  // case must begin with loop.json and not scene.json.
  dir.Write("loop.json", R"({"elements": [{"include": "loop.json"}]})");
  for (const BadCase& c : cases) {
    const auto problems = Load(c.scene);
    // Has to be fatal, because the failure message further down reads problems.front().
    ASSERT_FALSE(problems.empty()) << c.what;
    // One fault can bring others with it: a second Keeper that sets just Title also lacks its
    // Speed. So the expected problem may be anywhere in the list, though every line must still
    // pass the format checks.
    bool found = false;
    for (const auto& p : problems) {
      const std::string line = p.Line();
      EXPECT_EQ(line.find('\n'), std::string::npos) << c.what;
      EXPECT_EQ(line.rfind(p.id == LoadError::IncludeCycle ? "loop.json" : "scene.json", 0), 0u)
          << c.what << ": " << line;
      // The element is compared as a prefix, so an empty expected name accepts whatever element is
      // reported. Using |= keeps an earlier match when later problems differ.
      found |= p.id == c.id && line.find(c.mentions) != std::string::npos &&
               p.element.rfind(c.element, 0) == 0;
    }
    EXPECT_TRUE(found) << c.what << ": got " << problems.front().Line();
    EXPECT_EQ(engine.Elements().size(), 1u) << c.what;  // only the empty root remains
  }
}

// The settings stand before the elements in the text yet name C, A and D, so those names can be
// resolved only once the elements exist. Leaving out links altogether is accepted too.
TEST_F(LoaderTest, SettingsAndControlLooksReachTheEngine) {
  const auto problems = Load(Scene(
      kGoodFields,
      R"(,{"name": "C", "size": [10, 10], "hitSlop": [30, 45], "button": {"disabledTint": [0.1, 0.2, 0.3]}},
         {"name": "D", "size": [10, 10], "hitSlop": 12, "label": "Next", "button": {}})",
      R"("defaultButtons": ["C", "A"], "keys": {"Escape": ["D"]}, "cameraSize": 7.5,
         "disabledTint": [0.5, 0.5, 0.5, 0.6])"));
  // The streamed message is evaluated only when the check fails, and then the list is not empty,
  // so front() is valid.
  ASSERT_EQ(problems.size(), 0u) << problems.front().Line();
  Element *c = engine.Find("C"), *d = engine.Find("D"), *a = engine.Find("A");
  EXPECT_EQ(c->hitSlop, (Vec2{30, 45}));
  // A single number applies to both axes, while a pair sets x and y separately.
  EXPECT_EQ(d->hitSlop, (Vec2{12, 12}));
  EXPECT_EQ(d->label, "Next");
  // Three numbers are enough for a colour; alpha then becomes 1.
  EXPECT_EQ(c->button->disabledTint, (Color{0.1f, 0.2f, 0.3f, 1}));     // its own
  EXPECT_EQ(d->button->disabledTint, (Color{0.5f, 0.5f, 0.5f, 0.6f}));  // the scene's default
  EXPECT_EQ(a->button->disabledTint, (Color{0.5f, 0.5f, 0.5f, 0.6f}));
  // The order written in the scene is kept, C before A, although A is declared first.
  EXPECT_EQ(engine.defaultButtons, (std::vector<Element*>{c, a}));
  EXPECT_EQ(engine.keyButtons[Key::Escape], (std::vector<Element*>{d}));
  EXPECT_EQ(engine.cameraOrthoSize, 7.5f);
}

TEST_F(LoaderTest, ReportsEveryProblemInOneGo) {
  // Speed and Fade are missing and Ghost does not exist, Scores has 1 entry of 12, SM names an
  // element without a SoundsManager, and the picture of C is absent.
  const auto problems = Load(Scene(R"("Scores": [0], "Options": ["Ghost"], "SM": "Title")",
                                   R"(,{"name": "C", "image": {"sprite": "art/none.png"}})"));
  std::set<LoadError> ids;
  for (auto& p : problems) ids.insert(p.id);
  // The set folds repeated kinds into one, and comparing for equality also rules out any further
  // kind of problem.
  EXPECT_EQ(ids, (std::set<LoadError>{LoadError::UnboundField, LoadError::ListTooShort,
                                      LoadError::WrongComponent, LoadError::AssetMissing}));
}

TEST_F(LoaderTest, IncludedFilesSpliceTheirElementsUnderTheIncludingParent) {
  // An included file has the same outer shape as a scene, an object with an elements list, and
  // must exist before Load reads it.
  dir.Write("part.json", R"({"elements": [{"name": "Inner", "pos": [5, 6]}]})");
  ASSERT_EQ(
      Load(Scene(kGoodFields, R"(,{"name": "Holder", "children": [{"include": "part.json"}]})"))
          .size(),
      0u);
  // The include entry leaves no element of its own in between: Inner hangs directly under Holder.
  EXPECT_EQ(engine.Find("Inner")->Parent(), engine.Find("Holder"));
}

TEST_F(LoaderTest, ScriptNamesReachFieldsAndListEntries) {
  ASSERT_EQ(Load(Scene(kGoodFields)).size(), 0u);
  // Indexes count from 0, so with A and B in the list, 1 gives B and 7 is past the end.
  EXPECT_EQ(ResolveElementName(engine, "Options[1]"), engine.Find("B"));
  EXPECT_EQ(ResolveElementName(engine, "Title"), engine.Find("Title"));
  EXPECT_EQ(ResolveElementName(engine, "Options[7]"), nullptr);
  EXPECT_EQ(ResolveElementName(engine, "Nothing"), nullptr);
  EXPECT_EQ(ResolveElementName(engine, "Home"), nullptr);  // filled by code: not a name
  // Twenty digits exceed even a 64-bit integer, so the index must be refused as text that names
  // nothing, without throwing or wrapping round to a valid entry.
  EXPECT_EQ(ResolveElementName(engine, "Options[99999999999999999999]"), nullptr);
}

}  // namespace
}  // namespace ss::test
