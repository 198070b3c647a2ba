// CamSizer: the camera fits the design width on narrow screens and keeps the scene's size on
// wide ones; it re-fits on a full-screen change (when asked to) and on a new screen size.
#include "widgets/cam_sizer.hpp"

#include <gtest/gtest.h>

#include "platform/engine.hpp"
#include "scene/loader.hpp"
#include "session/session.hpp"

namespace ss {
namespace {

// Each test builds an engine with one camera and reads the fit back from engine.cameraOrthoSize,
// the value a CamSizer overwrites. The scene size and screen size are set before Activate, so the
// first fit can be checked without stepping a frame. Later changes to the screen or the
// full-screen flag are checked after Frame. The sizer pointer goes into the camera's behaviours
// and the fixture never deletes it. The last test does without the fixture and loads the same
// settings from scene text.
struct Fixture {
  Engine engine;
  CamSizer* sizer = nullptr;

  Fixture(int w, int h, bool detectFullscreen, float sceneSize = 5.4f) {
    engine.cameraOrthoSize = sceneSize;
    engine.SetScreenSize(w, h);
    Element& camera = engine.CreateElement("Camera", nullptr);
    sizer = new CamSizer;
    sizer->width = 1920;
    sizer->height = 1080;
    sizer->pixelsPerUnit = 100;
    sizer->detectFullscreenMode = detectFullscreen;
    camera.behaviours.emplace_back(sizer);
    engine.AttachBehaviour(*sizer, camera);
    engine.Activate();
  }
  void Frame() { engine.Step(1.0 / 60); }
};

TEST(CamSizer, FitsTheDesignWidthOnNarrowScreensAndKeepsTheSceneSizeOtherwise) {
  struct Case {
    int w, h;
    float expected;
  };
  // The design is 1920 / 100 = 19.2 units wide, and the size is half the visible height: 19.2 /
  // (1080 / 2340) * 0.5 = 20.8.
  for (const Case& c :
       {Case{1080, 2340, 20.8f},                         // a phone upright
        Case{1080, 1080, 9.6f}, Case{1920, 1080, 5.4f},  // exactly the design aspect
        Case{2560, 1080, 5.4f},                          // wider
        Case{1280, 720, 5.4f}}) {
    Fixture f(c.w, c.h, false);
    EXPECT_NEAR(f.engine.cameraOrthoSize, c.expected, 1e-4) << c.w << " x " << c.h;
  }
}

TEST(CamSizer, AFullScreenChangeRefitsOnceOnTheNextFrameOnlyWhenDetecting) {
  for (bool detect : {true, false}) {
    Fixture f(1080, 2340, detect);
    f.Frame();
    f.engine.cameraOrthoSize = 1;  // anything a fit would overwrite
    f.engine.fullscreen = true;
    EXPECT_EQ(f.engine.cameraOrthoSize, 1) << "nothing happens before the frame";
    f.Frame();
    EXPECT_NEAR(f.engine.cameraOrthoSize, detect ? 20.8f : 1.0f, 1e-4) << "detect " << detect;
    // With detection off the stored state stays false even though the engine is now full screen.
    EXPECT_EQ(f.sizer->lastFullscreenState, detect) << "detect " << detect;
    f.engine.cameraOrthoSize = 1;
    f.Frame();
    EXPECT_EQ(f.engine.cameraOrthoSize, 1) << "only once; detect " << detect;
  }
}

// Detection is off, so the new screen size alone causes these fits. At 600 x 900 the size becomes
// 14.4; going wide must bring back the scene's 6, not keep 14.4.
TEST(CamSizer, AWindowMadeWideAgainShowsTheSceneSizeAgain) {
  Fixture f(1280, 720, false, 6.0f);
  EXPECT_EQ(f.engine.cameraOrthoSize, 6.0f);
  f.engine.SetScreenSize(600, 900);
  f.Frame();
  EXPECT_NEAR(f.engine.cameraOrthoSize, 19.2f / (600.0f / 900.0f) * 0.5f, 1e-4);
  f.engine.SetScreenSize(1600, 800);
  f.Frame();
  EXPECT_EQ(f.engine.cameraOrthoSize, 6.0f);
}

TEST(CamSizer, IsAStoryTypeThatAScenePlacesWithItsFields) {
  Engine engine;
  engine.SetScreenSize(1080, 2340);
  const auto problems =
      LoadSceneText(R"({"elements": [{"name": "Main Camera", "behaviours": [{"type": "CamSizer",
      "fields": {"width": 1920, "height": 1080, "pixelsPerUnit": 100, "detectFullscreenMode": true}}]}]})",
                    "camera.json", ".", engine, StoryTypes());
  ASSERT_TRUE(problems.empty()) << problems.front().Line();
  engine.Activate();
  EXPECT_NEAR(engine.cameraOrthoSize, 20.8f, 1e-4);
}

}  // namespace
}  // namespace ss
