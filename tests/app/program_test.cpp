// The program: which options it accepts, what it refuses, and its exit statuses and one-line
// errors, whichever front end it picks.
#include "app/options.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "support/files.hpp"

namespace ss::test {
namespace {

std::optional<Options> Parse(std::vector<std::string> args, std::string& error) {
  args.insert(args.begin(), "sepsis-story");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(Options, AcceptsEveryFlagAndRefusesMistakesWithOneLine) {
  std::string error;
  auto o = Parse({"--headless", "--script", "-", "--trace", "t.jsonl", "--fps", "30", "--size",
                  "800x600", "--seed", "9", "--mute", "--fullscreen", "--scene", "x.json"},
                 error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->fps, 30);
  EXPECT_EQ(o->width, 800);
  EXPECT_EQ(o->height, 600);
  EXPECT_EQ(o->seed, 9u);
  EXPECT_TRUE(o->mute && o->fullscreen && o->headless);
  const std::pair<std::vector<std::string>, const char*> bad[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--fps"}, "--fps needs a value"},
      {{"--fps", "0"}, "--fps needs a whole number"},
      {{"--fps", "60x"}, "--fps needs a whole number"},
      {{"--size", "800"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "0x600"}, "--size needs WIDTHxHEIGHT"},
      {{"--seed", "-1"}, "--seed needs a whole number"},
      {{"--script", "s.txt"}, "--script needs --headless"},
  };
  for (const auto& [args, message] : bad) {
    error.clear();
    EXPECT_FALSE(Parse(args, error)) << args[0];
    EXPECT_NE(error.find(message), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

int RunProgram(const std::string& args, std::string* err = nullptr) {
  TempDir tmp;
  const std::string out = tmp / "stderr.txt";
  const int status =
      std::system((std::string(SS_PROGRAM) + " " + args + " 2>" + out + " >/dev/null").c_str());
  if (err) {
    std::ifstream in(out);
    *err = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Program, ExitStatusesAndOneLineErrors) {
  TempDir tmp;
  tmp.Write("ok.txt", "wait 0.1\n");
  tmp.Write("ghost.txt", "wait 0.1\ntap Ghost\n");
  tmp.Write("late.txt", "until routine.end Never 0.5\n");
  tmp.Write("bad.txt", "wait 1\nfly away\n");
  tmp.Write("broken.json",
            "{\"elements\": [{\"name\": \"A\", \"image\": {\"sprite\": \"../x.png\"}}, {\"name\": "
            "\"A\"}]}");
  const std::string scene = " --scene " SS_ASSET_DIR "/story.json";
  std::string err;
  struct Case {
    std::string args;
    int status;
    const char* says;
  } cases[] = {
      {"--help", 0, ""},
      {"--headless --script " + tmp / "ok.txt" + scene, 0, ""},
      {"--bogus", 2, "unknown option '--bogus'"},
      {"--headless" + scene, 2, "needs --script"},
      {"--headless --script " + tmp / "missing.txt" + scene, 2, "cannot read the script"},
      {"--headless --script " + tmp / "bad.txt" + scene, 2, "bad.txt:2: unknown command 'fly'"},
      {"--headless --script " + tmp / "ghost.txt" + scene, 1,
       "ghost.txt:2: no element or field named 'Ghost'"},
      {"--headless --script " + tmp / "late.txt" + scene, 1,
       "late.txt:1: until routine.end Never: not seen within 0.5 s"},
      {"--headless --script " + tmp / "ok.txt" + " --scene " + tmp / "broken.json", 3,
       "broken.json: A: picture '../x.png' leaves the scene's folder"},
      {"--headless --script " + tmp / "ok.txt" + " --scene " + tmp / "none.json", 3,
       "cannot read the scene file"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunProgram(c.args, &err), c.status) << c.args << "\n" << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << c.args << "\n" << err;
  }
  RunProgram("--headless --script " + tmp / "ok.txt" + " --scene " + tmp / "broken.json", &err);
  EXPECT_NE(err.find("used twice"), std::string::npos) << err;  // every problem, not just the first
}

}  // namespace
}  // namespace ss::test
