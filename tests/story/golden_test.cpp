// End to end: the program plays a committed script over the default story and its trace must
// match the committed one, line by line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/files.hpp"

namespace ss::test {
namespace {

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST(Golden, StartToTheFirstQuizMatchesTheCommittedTrace) {
  const std::string dir = std::string(SS_TEST_DIR) + "/golden/";
  const std::string script = dir + "start_to_14.script", golden = dir + "start_to_14.jsonl";
  TempDir tmp;
  const std::string trace = tmp / "trace.jsonl";
  const std::string cmd = std::string(SS_PROGRAM) +
                          " --headless --scene " SS_ASSET_DIR "/story.json --script " + script +
                          " --trace " + trace;
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const std::string regenerate = std::string(SS_PROGRAM) +
                                 " --headless --scene " SS_ASSET_DIR "/story.json --script " +
                                 script + " --trace " + golden;
  if (std::getenv("SS_UPDATE_GOLDEN")) {
    ASSERT_EQ(std::system(regenerate.c_str()), 0);
  }
  const auto want = Lines(golden), got = Lines(trace);
  for (size_t i = 0; i < std::min(want.size(), got.size()); ++i)
    ASSERT_EQ(got[i], want[i]) << "first difference at line " << i + 1
                               << "; if the change is intended, run:\n  " << regenerate;
  ASSERT_EQ(got.size(), want.size()) << "if the change is intended, run:\n  " << regenerate;
}

}  // namespace
}  // namespace ss::test
