// The widgets as a scene declares them: which fields the scene sets, which it may not, and the
// operations its controls call.
#include <gtest/gtest.h>

#include "scene/loader.hpp"
#include "session/session.hpp"
#include "support/files.hpp"
#include "widgets/button_punch.hpp"
#include "widgets/idle_motions.hpp"

namespace ss::test {
namespace {

// Splices `punchFields` unchanged into the JSON object of Option1's fields, so it must be a
// comma-separated list of members without the outer braces. Start and Survey have no ButtonPunch
// of their own; their calls reach the one on Option1 through "target".
std::string Scene(const std::string& punchFields) {
  return R"({"settings": {"links": {"surveyHome": "https://example.org/survey"}},
    "curves": {"Ease": [[0, 0, 0, 0], [1, 1, 0, 0]]},
    "elements": [
      {"name": "Option1", "size": [100, 50], "behaviours": [{"type": "ButtonPunch", "fields": {)" +
         punchFields + R"(}}],
       "button": {"onClick": [{"call": "ButtonPunch.StopAnim", "target": "Option1"}]}},
      {"name": "Start", "size": [100, 50], "button": {"onClick": [{"call": "ButtonPunch.StartAnim", "target": "Option1"}]}},
      {"name": "Survey", "size": [100, 50], "button": {"onClick": [{"call": "ButtonPunch.OpenSurvey", "target": "Option1"}]}},
      {"name": "Tail", "behaviours": [{"type": "BacteriaTailMovement"}]},
      {"name": "AmbulanceRearW", "behaviours": [{"type": "RotateAmbulanceWheel"}]},
      {"name": "Sun", "behaviours": [{"type": "RotateAround", "fields": {"Speed": -20}}]}]})";
}

// GoogleTest builds a new fixture for each test, so the tests share neither engine nor directory.
// Load hands back the problems it met, and an empty list means success.
struct WidgetsScene : ::testing::Test {
  TempDir dir;
  Engine engine;
  std::vector<LoadProblem> Load(const std::string& fields) {
    return LoadSceneText(Scene(fields), "scene.json", dir.Path().string(), engine, StoryTypes());
  }
};

TEST_F(WidgetsScene, BindsTheSceneFieldsAndRunsTheOperationsFromControls) {
  ASSERT_EQ(Load(R"("CanPunch": false, "ac": "Ease", "ScaleMultiplier": 2)").size(), 0u);
  engine.Activate();
  engine.Step(1.0 / 60);
  auto* punch = engine.Find("Option1")->Get<ButtonPunch>();
  ASSERT_NE(punch, nullptr);
  // Compares addresses: the behaviour points at the engine's own curve, not at a copy.
  EXPECT_EQ(punch->ac, &engine.curves.find("Ease")->second);
  // The scene does not set EndScale; code has filled it by the end of the first step, giving 2.2
  // for a multiplier of 2.
  EXPECT_EQ(punch->EndScale, (Vec3{2.2f, 2.2f, 2.2f}));
  EXPECT_EQ(engine.Find("Sun")->Get<RotateAround>()->Speed, -20);
  EXPECT_NE(engine.Find("Tail")->Get<BacteriaTailMovement>(), nullptr);
  EXPECT_NE(engine.Find("AmbulanceRearW")->Get<RotateAmbulanceWheel>(), nullptr);

  std::vector<std::string> opened;
  // Records the address in place of opening it, and must be set before Survey is clicked.
  engine.urlOpener = [&](std::string_view u) { opened.emplace_back(u); };
  engine.Find("Start")->button->Click();
  // The scene loaded this as false, so true proves that the click reached StartAnim.
  EXPECT_TRUE(punch->CanPunch);
  engine.Find("Option1")->button->Click();
  EXPECT_FALSE(punch->CanPunch);
  engine.Find("Survey")->button->Click();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/survey"}));
}

TEST_F(WidgetsScene, RefusesTheScalesFilledByCodeAndAMissingCurve) {
  // Each case has a single mistake: a field the scene may not set, a curve that is not declared,
  // and a required field left out.
  const struct {
    const char* fields;
    const char* mentions;
  } cases[] = {
      {R"("CanPunch": true, "ac": "Ease", "ScaleMultiplier": 1, "StartScale": [1, 1, 1])", "StartScale"},
      {R"("CanPunch": true, "ac": "Bounce", "ScaleMultiplier": 1)", "Bounce"},
      {R"("CanPunch": true, "ScaleMultiplier": 1)", "ac"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    const auto problems = Load(c.fields);
    // Stops the test on a mismatch, so problems[0] is never read from an empty list.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].Line().find(c.mentions), std::string::npos) << problems[0].Line();
  }
}

}  // namespace
}  // namespace ss::test
