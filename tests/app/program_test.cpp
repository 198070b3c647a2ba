// The program: which options it accepts, what it refuses, and its exit statuses and one-line
// errors, whichever front end it picks.
#include "app/options.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "support/files.hpp"

namespace ss::test {
namespace {

// Lays the arguments out as main receives them, with the program's name first. The name goes in
// before the pointers are taken, because inserting into args can move its strings and leave
// earlier pointers dangling. args is a copy owned by this call, so the pointers hold until
// ParseOptions has returned.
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
  // ASSERT ends the test here on a refusal, so the lines below do not read through an empty
  // optional.
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->fps, 30);
  EXPECT_EQ(o->width, 800);
  EXPECT_EQ(o->height, 600);
  EXPECT_EQ(o->seed, 9u);
  // These switches take no value. Were --mute to swallow the argument after it, --fullscreen would
  // be lost and this would fail.
  EXPECT_TRUE(o->mute && o->fullscreen && o->headless);
  // Each row pairs the arguments with a piece of the expected message. Near misses matter most:
  // 60x has a good number in front, 0 lies just under the range 1 to 1000, and the twenty-digit
  // seed is beyond 64 bits. 16384x16384 has its own message, apart from the one for a malformed
  // size.
  const std::pair<std::vector<std::string>, const char*> bad[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--fps"}, "--fps needs a value"},
      {{"--fps", "0"}, "--fps needs a whole number"},
      {{"--fps", "60x"}, "--fps needs a whole number"},
      {{"--size", "800"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "0x600"}, "--size needs WIDTHxHEIGHT"},
      {{"--seed", "-1"}, "--seed needs a whole number"},
      {{"--script", "s.txt"}, "--script needs --headless"},
      {{"--size", "0x0"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "100000x100000"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "16384x16384"}, "--size: at most"},
      {{"--size", "-5x10"}, "--size needs WIDTHxHEIGHT"},
      {{"--fps", "100000"}, "--fps needs a whole number from 1 to 1000"},
      {{"--fps", "-60"}, "--fps needs a whole number from 1 to 1000"},
      {{"--seed", "99999999999999999999"}, "--seed needs a whole number"},
      {{"--scene", ""}, "--scene needs a file name"},
      {{"--trace", ""}, "--trace needs a file name"},
      {{"--headless", "--script", ""}, "--script needs a file name"},
      {{"--speed"}, "--speed needs a value"},
      {{"--speed", "2"}, "--speed needs 1, 0.75 or 0.5, not '2'"},
      {{"--speed", "0.7"}, "--speed needs 1, 0.75 or 0.5"},
      {{"--speed", "0"}, "--speed needs 1, 0.75 or 0.5"},
  };
  for (const auto& [args, message] : bad) {
    // Cleared so that the message of the row before cannot satisfy the search below.
    error.clear();
    EXPECT_FALSE(Parse(args, error)) << args[0];
    EXPECT_NE(error.find(message), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST(Options, TheAccessibilitySettingsComeFromFlagsAndReducedMotionAlsoFromTheEnvironment) {
  std::string error;
  EXPECT_EQ(Parse({}, error)->prefs.storySpeed, 1);
  EXPECT_FALSE(Parse({}, error)->prefs.reducedMotion);
  auto o = Parse({"--reduced-motion", "--speed", "0.75", "--sound-captions"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->prefs.reducedMotion && o->prefs.soundCaptions);
  // 0.75 and 0.5 have exact binary forms, so comparing floats for equality is sound here.
  EXPECT_EQ(o->prefs.storySpeed, 0.75f);
  EXPECT_EQ(Parse({"--speed", "0.5"}, error)->prefs.storySpeed, 0.5f);
  std::vector<std::string> args = {"sepsis-story"};
  std::vector<char*> argv = {args[0].data()};
  // The fourth argument carries the environment's value, so the test need not change its own
  // environment. Of the three values only "1" turns reduced motion on. Naming std::pair in the
  // first entry fixes the type that the braced entries after it convert to.
  for (const auto& [env, on] : {std::pair{"1", true}, {"0", false}, {"yes", false}})
    EXPECT_EQ(ParseOptions(1, argv.data(), error, env)->prefs.reducedMotion, on) << env;
}

// Runs the program through the shell and returns its exit status, or -1 if the shell did not exit
// normally, which matches no status expected here. As the shell reads args, a case may hold quotes
// or redirect standard input. Standard output is discarded; standard error goes to a file in a
// folder of this call's own and replaces what err held.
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
  // Two mistakes in one scene: a picture path that climbs out of the folder, and the name A given
  // to two elements.
  tmp.Write("broken.json",
            "{\"elements\": [{\"name\": \"A\", \"image\": {\"sprite\": \"../x.png\"}}, {\"name\": "
            "\"A\"}]}");
  // SS_ASSET_DIR must be a string literal, since it is joined to its neighbours at compile time.
  const std::string scene = " --scene " SS_ASSET_DIR "/story.json";
  std::string err;
  // The statuses: 0 for success, 1 for a script that fails while it runs (ghost, late), 2 for
  // wrong options or a script that cannot be read or parsed, 3 for a scene that cannot be loaded.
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
      {"--headless --script " + tmp / "ok.txt" + " --scene " + tmp.Path().string(), 3,
       "cannot read the scene file"},
      {"--headless --script " + tmp / "ok.txt" + " --scene /dev/zero", 3,
       "cannot read the scene file"},
  };
  for (const Case& c : cases) {
    // The run fills err, so this check has to come before the one that searches it.
    EXPECT_EQ(RunProgram(c.args, &err), c.status) << c.args << "\n" << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << c.args << "\n" << err;
  }
  // A table row looks for one message only, so the second mistake in broken.json is looked for
  // here.
  RunProgram("--headless --script " + tmp / "ok.txt" + " --scene " + tmp / "broken.json", &err);
  EXPECT_NE(err.find("used twice"), std::string::npos) << err;  // every problem, not just the first
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A small scene with an included file and a picture: every kind of file a run reads.
struct SmallScene {
  // tmp must stay the first member: members are initialised in the order they are declared, and
  // the paths below are built from it.
  TempDir tmp;
  std::string scene = tmp / "scene.json", part = tmp / "part.json", picture = tmp / "p.png",
              script = tmp / "run.txt";
  SmallScene() {
    tmp.Write(
        "scene.json",
        R"({"elements": [{"include": "part.json"}, {"name": "P", "image": {"sprite": "p.png"}}]})");
    tmp.Write("part.json", R"({"elements": [{"name": "A"}]})");
    tmp.Png("p.png");
    // The folder sub lets a path such as sub/../scene.json resolve, and alias.json reaches the
    // scene through a link. Both give the scene a second spelling.
    std::filesystem::create_directories(tmp.Path() / "sub");
    std::filesystem::create_symlink(scene, tmp.Path() / "alias.json");
    // A harmless default, so that Args names an existing script even if a test sets none.
    Script("wait 0.1\n");
  }
  void Script(const std::string& text) const { tmp.Write("run.txt", text); }
  // more comes last and unquoted, so it can add options after the fixed ones.
  std::string Args(const std::string& more = "") const {
    return "--headless --scene " + scene + " --script " + script + " " + more;
  }
};

TEST(Program, AScriptThatIsNotAFileOrHasNoEndIsAUsageError) {
  SmallScene s;
  std::string err;
  // The third case names standard input as the script and lets the shell feed it zeros without
  // end, so the run finishes only if reading stops at a length limit.
  struct Case {
    std::string script;
    const char* says;
  } cases[] = {
      {s.tmp.Path().string(), "is not a file"},
      {"/dev/zero", "is not a file"},
      {"- < /dev/zero", "longer than"},
  };
  for (const Case& c : cases) {
    const std::string args = "--headless --scene " + s.scene + " --script " + c.script;
    EXPECT_EQ(RunProgram(args, &err), 2) << c.script << "\n" << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << c.script << "\n" << err;
    // Exactly one line end: the message is a single, finished line.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

// A run never writes over what it reads: the scene, a file it includes, a picture, the script.
TEST(Program, AnOutputThatIsAnInputIsRefusedBeforeAnythingIsWritten) {
  SmallScene s;
  // The same file as scene.json under another text, so comparing the names as strings would not
  // find the clash.
  const std::string spelledOtherwise = s.tmp / "./sub/../scene.json";
  std::string err;
  // victim is the input that must survive. The last case has none: there the trace and a dump, two
  // outputs, both claim t.jsonl.
  struct Case {
    std::string args, script, victim;
  } cases[] = {
      {"--trace " + s.scene, "wait 0.1\n", s.scene},
      {"--trace " + spelledOtherwise, "wait 0.1\n", s.scene},
      {"--trace " + (s.tmp / "alias.json"), "wait 0.1\n", s.scene},
      {"--trace " + s.script, "wait 0.1\n", s.script},
      {"--trace " + s.part, "wait 0.1\n", s.part},
      {"", "wait 0.1\nscreenshot " + s.picture + "\n", s.picture},
      {"", "dump " + s.scene + "\n", s.scene},
      {"", "wait 1\ndump " + s.script + "\n", s.script},
      {"--trace " + (s.tmp / "t.jsonl"), "dump " + (s.tmp / "t.jsonl") + "\n", ""},
  };
  for (const Case& c : cases) {
    // Written before the victim is read, because the victim may be this script; read earlier, it
    // would hold the text of the case before.
    s.Script(c.script);
    const std::string before = c.victim.empty() ? "" : Read(c.victim);
    EXPECT_EQ(RunProgram(s.Args(c.args), &err), 2) << c.args << c.script << err;
    EXPECT_NE(err.find("is also"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    if (!c.victim.empty()) {
      EXPECT_EQ(Read(c.victim), before) << c.victim;
    }
  }
  // The window's front end checks its trace before it opens a window.
  EXPECT_EQ(RunProgram("--scene " + s.scene + " --trace " + s.part, &err), 2) << err;
  EXPECT_NE(err.find("is also"), std::string::npos) << err;
  // Must match the text the SmallScene constructor writes to part.json.
  EXPECT_EQ(Read(s.part), R"({"elements": [{"name": "A"}]})");
}

TEST(Program, AnOutputThatCannotBeWrittenIsAUsageErrorAndAFailedWriteIsStatus1) {
  SmallScene s;
  std::string err;
  // Status 2 is for a target that cannot be opened, such as one in a missing folder or a folder
  // itself. /dev/full opens normally and fails only when written to, which gives status 1.
  struct Case {
    std::string args, script;
    int status;
    const char* says;
  } cases[] = {
      {"--trace /nonexistent/t.jsonl", "wait 0.1\n", 2, "cannot write the trace"},
      {"", "screenshot /nonexistent/a.png\n", 2, "run.txt:1: screenshot: cannot write"},
      {"", "dump " + s.tmp.Path().string() + "\n", 2, "run.txt:1: dump: cannot write"},
      {"--trace /dev/full", "tap P\n", 1, "cannot write the trace '/dev/full'"},
      {"", "wait 0.1\ndump /dev/full\n", 1, "run.txt:2: dump: cannot write '/dev/full'"},
      {"", "screenshot /dev/full\n", 1, "run.txt:1: screenshot: cannot write"},
  };
  for (const Case& c : cases) {
    s.Script(c.script);
    EXPECT_EQ(RunProgram(s.Args(c.args), &err), c.status) << c.args << c.script << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << c.args << c.script << err;
  }
  // The trace on standard output, which is a full disk.
  s.Script("tap P\n");
  // RunProgram discards standard output, so this command is built by hand to send it to /dev/full
  // while the errors go to a folder of their own.
  TempDir out;
  const int status = std::system(
      (std::string(SS_PROGRAM) + " " + s.Args("--trace -") + " >/dev/full 2>" + out / "err.txt")
          .c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
  EXPECT_NE(Read(out / "err.txt").find("cannot write the trace"), std::string::npos);
}

// Names from the command line and the script reach the terminal escaped, on one line.
TEST(Program, ErrorLinesShowControlCharactersEscaped) {
  SmallScene s;
  std::string err;
  // The shell's printf turns \033 and \n into a real escape byte and line break. Its -- keeps the
  // text that follows from being read as printf's options, and the outer quotes keep the result
  // one argument. The program must print them back as the visible characters \x1b and \n.
  EXPECT_EQ(RunProgram("\"$(printf -- '--x\\033[31m\\nY')\"", &err), 2);
  EXPECT_NE(err.find("'--x\\x1b[31m\\nY'"), std::string::npos) << err;
  s.Script("tap Gh\x1b]0;ost\x07\n");
  EXPECT_EQ(RunProgram(s.Args(), &err), 1);
  EXPECT_NE(err.find("'Gh\\x1b]0;ost\\x07'"), std::string::npos) << err;
  // The escaped form being present does not rule out a raw copy elsewhere in the output, so the
  // byte itself is searched for too.
  EXPECT_EQ(err.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace ss::test
