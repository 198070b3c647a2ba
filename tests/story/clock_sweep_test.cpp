// The clock sweep, on all five clocks: a 2 s fill and a 2 s clear, again and again, each cycle a
// fresh routine under the clock's own name, stopped by that name whatever phase it is in, and
// frozen by a pause. The later screens' clocks come from a small fixture beside the story.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/story.hpp"
#include "support/variant.hpp"

namespace ss::test {
namespace {

// Three pictures per clock, with the clips the sweep restarts: the fill runs up, the clear runs
// down, the hand turns once.
// Clocks the story itself lays out are left to the story.
std::string ClockFixture(const std::function<bool(const std::string&)>& storyHas) {
  std::string elements;
  for (const char* clock : {"FillRed,ClearRed,Hand",
                            "Screen58_Clock_fill,Screen58_Clock_clear,"
                            "Screen58_Clock_Hand",
                            "Screen62_ClockRed,Screen62_ClockClear,Screen62_ClockHand",
                            "Screen69_ClockRed,Screen69_ClockClear,Screen69_ClockHand",
                            "Screen75_Clock_fill,Screen75_Clock_clear,Screen75_Clock_Hand"}) {
    std::string names = clock;
    const auto a = names.find(','), b = names.rfind(',');
    const std::string fill = names.substr(0, a), clear = names.substr(a + 1, b - a - 1),
                      hand = names.substr(b + 1);
    if (storyHas(fill)) continue;
    elements +=
        std::string(elements.empty() ? "" : ",") + R"({"name": ")" + fill +
        R"(", "size": [100, 100], "image": {"fill": "radial"}, "animator": {"clip": "FixtureUp"}},
      {"name": ")" +
        clear +
        R"(", "size": [100, 100], "image": {"fill": "radial"}, "animator": {"clip": "FixtureDown"}},
      {"name": ")" +
        hand + R"(", "size": [10, 100], "image": {}, "animator": {"clip": "FixtureTurn"}})";
  }
  return R"({"clips": {
    "FixtureUp": {"length": 2, "tracks": [{"path": "", "prop": "fill", "keys": [[0, 0], [2, 1]]}]},
    "FixtureDown": {"length": 2, "tracks": [{"path": "", "prop": "fill", "keys": [[0, 1], [2, 0]]}]},
    "FixtureTurn": {"length": 2, "tracks": [{"path": "", "prop": "rot.z", "keys": [[0, 0], [2, -360]]}]}},
    "elements": [{"name": "FixtureClocks", "children": [)" +
         elements + "]}]}";
}

struct ClockFixtureScene {
  std::string file = std::string(SS_ASSET_DIR) + "/scenes/clock-fixture.json";
  ClockFixtureScene() {
    Story story;
    std::ofstream(file) << ClockFixture(
        [&](const std::string& name) { return story.Find(name) != nullptr; });
  }
  ~ClockFixtureScene() {
    std::error_code ec;
    std::filesystem::remove(file, ec);
  }
};

struct ClockCase {
  const char* name;
  Routine (GameManager::*member)();
  const char *fill, *clear, *hand;
};
const ClockCase kClocks[] = {
    {"Screen30_ClockAnim", &GameManager::Screen30_ClockAnim, "FillRed", "ClearRed", "Hand"},
    {"Screen58_ClockAnim", &GameManager::Screen58_ClockAnim, "Screen58_Clock_fill",
     "Screen58_Clock_clear", "Screen58_Clock_Hand"},
    {"Screen62_ClockAnim", &GameManager::Screen62_ClockAnim, "Screen62_ClockRed",
     "Screen62_ClockClear", "Screen62_ClockHand"},
    {"Screen69_ClockAnim", &GameManager::Screen69_ClockAnim, "Screen69_ClockRed",
     "Screen69_ClockClear", "Screen69_ClockHand"},
    {"Screen75_ClockAnim", &GameManager::Screen75_ClockAnim, "Screen75_Clock_fill",
     "Screen75_Clock_clear", "Screen75_Clock_Hand"},
};

TEST(ClockSweep, EveryClockFillsAndClearsInTurnUntilStoppedByItsNameAndFreezesWhenPaused) {
  ClockFixtureScene fixture;
  StoryVariant withClocks("clocks", "scenes/managers.json", "\"elements\": [",
                          "\"elements\": [{\"include\": \"scenes/clock-fixture.json\"},");
  ASSERT_TRUE(withClocks.Found());
  for (const ClockCase& c : kClocks) {
    Story s(withClocks.Path());
    s.Frames(1);
    Element *fill = s.Find(c.fill), *clear = s.Find(c.clear), *hand = s.Find(c.hand);
    ASSERT_TRUE(fill && clear && hand) << c.name;
    // A clock the story lays out waits inside its hidden screen; its clips only run once the
    // screen around it is shown, as its screen does before starting the sweep.
    for (Element* e = fill->Parent(); e; e = e->Parent()) e->SetActive(true);
    s.gm->StartCoroutine(c.name, (s.gm->*c.member)());
    // Four cycles: the fill shows for 2 s while its clip runs up, then the clear for 2 s.
    for (int cycle = 0; cycle < 4; ++cycle) {
      for (bool filling : {true, false}) {
        s.Seconds(1);
        EXPECT_EQ(fill->ActiveSelf(), filling) << c.name << " cycle " << cycle;
        EXPECT_EQ(clear->ActiveSelf(), !filling) << c.name << " cycle " << cycle;
        const Element* shown = filling ? fill : clear;
        EXPECT_NEAR(shown->image->fillAmount, 0.5f, 0.02f) << c.name;  // halfway, either way
        EXPECT_NEAR(hand->rotation.z, -180, 4) << c.name << ": the hand restarts each phase";
        s.Seconds(1);
      }
    }
    // Each cycle is a fresh routine: the fifth begins as the fourth ends.
    EXPECT_EQ(s.Count(std::string("routine start ") + c.name), 5) << c.name;
    // A pause freezes it mid-phase; playing on finishes the phase on time.
    s.Seconds(0.5);
    s.E().SetTimeScale(0);
    const float frozen = fill->image->fillAmount;
    s.Seconds(3);
    EXPECT_EQ(fill->image->fillAmount, frozen) << c.name;
    EXPECT_TRUE(fill->ActiveSelf()) << c.name;
    s.E().SetTimeScale(1);
    s.Seconds(1.6);
    EXPECT_TRUE(clear->ActiveSelf()) << c.name;
    // Stopped by name, in the clear phase: nothing moves on.
    s.gm->StopCoroutine(c.name);
    const size_t from = s.events.size();
    s.Seconds(5);
    EXPECT_FALSE(s.Saw(std::string("routine start ") + c.name, from)) << c.name;
    EXPECT_TRUE(clear->ActiveSelf()) << c.name;
    EXPECT_FALSE(fill->ActiveSelf()) << c.name;
  }
}

}  // namespace
}  // namespace ss::test
