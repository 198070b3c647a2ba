// Headless scripts: what the parser accepts and refuses, and what the runner's commands do to a
// session of the default story.
#include "session/script.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/files.hpp"

namespace ss::test {
namespace {

TEST(Script, ParsesCommandsAndNamesTheLineOfAMistake) {
  std::vector<ScriptCommand> cmds;
  std::string error;
  ASSERT_TRUE(ParseScript(
      "# a comment\nwait 1.5\n\nframes 3  # trailing\nuntil routine.end _Screen4_Open 20\n"
      "tap Screen15_Options[2]\ntap-at 10 20\nslide S 900\nkey Escape\nresize 390 844\n"
      "fullscreen on\nscreenshot a.png\ndump b.json\n",
      "s.txt", cmds, error))
      << error;
  ASSERT_EQ(cmds.size(), 11u);
  EXPECT_EQ(cmds[0].line, 2);
  EXPECT_EQ(cmds[2].args, (std::vector<std::string>{"routine.end", "_Screen4_Open", "20"}));
  const std::pair<const char*, const char*> bad[] = {
      {"wait\n", "s.txt:1: expected 'wait SECONDS'"},
      {"frames 1\njump 3\n", "s.txt:2: unknown command 'jump'"},
      {"wait soon\n", "s.txt:1: wait needs a number"},
      {"wait -1\n", "s.txt:1: wait needs a number"},
      {"frames 2.5\n", "s.txt:1: frames needs a whole number"},
      {"key Banana\n", "s.txt:1: unknown key 'Banana'"},
      {"fullscreen maybe\n", "s.txt:1: fullscreen takes on or off"},
      {"resize 0 10\n", "s.txt:1: resize needs two whole numbers"},
      {"until routine X 0\n", "s.txt:1: until: the time limit"},
      {"tap A B\n", "s.txt:1: expected 'tap NAME'"},
      // Numbers beyond what a run can use, which once aborted the program or ran without end
      {"tap-at 1e39 5\n", "s.txt:1: tap-at needs two numbers"},
      {"tap-at 5 nan\n", "s.txt:1: tap-at needs two numbers"},
      {"resize 3000000000 10\n", "s.txt:1: resize needs two whole numbers"},
      {"resize 20000 20000\n", "s.txt:1: resize needs two whole numbers"},
      {"slide S 1e39\n", "s.txt:1: slide needs a number"},
      {"wait 1e300\n", "s.txt:1: wait needs a number of seconds"},
      {"frames 99999999999999999999\n", "s.txt:1: frames needs a whole number"},
      {"until routine X 1e300\n", "s.txt:1: until: the time limit"},
      {"tap Options[99999999999999999999]\n",
       "s.txt:1: 'Options[99999999999999999999]': the index"},
      {"slide Options[-1] 3\n", "s.txt:1: 'Options[-1]': the index"},
  };
  for (const auto& [text, message] : bad) {
    cmds.clear();
    error.clear();
    EXPECT_FALSE(ParseScript(text, "s.txt", cmds, error)) << text;
    EXPECT_EQ(error.rfind(message, 0), 0u) << error;
  }
}

TEST(Script, DumpWritesTheStateOfElementsSoundsAndRoutines) {
  TempDir tmp;
  Session session(SS_ASSET_DIR "/story.json");
  ASSERT_TRUE(session.Load().empty());
  std::vector<ScriptCommand> commands;
  std::string error;
  ASSERT_TRUE(ParseScript("wait 1\ndump " + tmp / "state.json" + "\n", "dump.txt", commands, error))
      << error;
  ASSERT_EQ(RunScript(session, commands, 60, "dump.txt", {}, error), 0) << error;
  EXPECT_EQ(session.GetEngine().Frame(), 60u);
  std::ifstream in(tmp / "state.json");
  const std::string text(std::istreambuf_iterator<char>(in), {});
  for (const char* part : {"\"name\": \"StartBtn\"", "\"routines\"", "\"StartGame\"", "\"sounds\"",
                           "\"timeScale\"", "\"PosScreen4_P1\"", "\"canTryAgain15\": true"})
    EXPECT_NE(text.find(part), std::string::npos) << part;
}

// A window turned from landscape to portrait: the camera fits the new shape at once, so that a tap
// in the very next frame lands where the picture is drawn, as does a screenshot taken before it.
TEST(Script, AResizeFitsTheCameraBeforeTheNextFrame) {
  Session session(SS_ASSET_DIR "/story.json");
  ASSERT_TRUE(session.Load().empty());
  std::vector<std::string> clicks;
  session.AddObserver([&](const TraceEvent& e) {
    if (e.ev == "click") clicks.emplace_back(e.json);
  });
  Engine& e = session.GetEngine();
  std::vector<ScriptCommand> commands;
  std::string error;
  ASSERT_TRUE(ParseScript("wait 4.5\nresize 1080 2340\n", "turn.txt", commands, error)) << error;
  ASSERT_EQ(RunScript(session, commands, 60, "turn.txt", {}, error), 0) << error;
  const uint64_t frame = e.Frame();
  EXPECT_NEAR(e.cameraOrthoSize, 20.8f, 1e-3) << "the design width across a phone held upright";
  // Where StartBtn is drawn on the portrait screen: 20.8 camera units over 2340 pixels.
  const Vec2 at = e.Find("StartBtn")->WorldTransform().Apply({0, 0});
  const float perPixel = 20.8f * 200 / 2340;
  const Vec2 centre{at.x / perPixel + 540, 1170 - at.y / perPixel};
  commands.clear();
  ASSERT_TRUE(ParseScript("tap-at " + std::to_string(centre.x) + " " + std::to_string(centre.y),
                          "tap.txt", commands, error));
  ASSERT_EQ(RunScript(session, commands, 60, "tap.txt", {}, error), 0) << error;
  EXPECT_EQ(e.Frame(), frame + 1);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_NE(clicks[0].find("StartBtn"), std::string::npos) << clicks[0];
}

}  // namespace
}  // namespace ss::test
