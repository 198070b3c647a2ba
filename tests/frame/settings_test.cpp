// What every screen offers, on the default story: the story speed, reduced motion, the settings
// panel, the help card and the sound captions; and that the settings outlive a restart.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "support/story.hpp"

namespace ss::test {
namespace {

// Screen 3's waits come to 12 scaled seconds: a slower story stretches them.
TEST(StorySpeed, ScreenThreesNextArrivesLaterAtTheSlowerSpeedsAndPauseKeepsTheSpeed) {
  const struct {
    float speed;
    double seconds;
  } cases[] = {{1, 12}, {0.75f, 16}, {0.5f, 24}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    Story s;
    s.E().SetStorySpeed(c.speed);
    s.Frames(1);
    EXPECT_EQ(s.E().TimeScale(), c.speed);
    const uint64_t start = s.Start();
    const uint64_t next = s.Until("interactable NextButton on", 40);
    EXPECT_NEAR(static_cast<double>(next - start), c.seconds * 60, 1);
  }
  Story s;
  s.E().SetStorySpeed(0.75f);
  s.Start();
  s.Seconds(2);
  s.Tap("PauseButton");
  s.Frames(1);
  EXPECT_EQ(s.E().TimeScale(), 0);
  s.E().SetStorySpeed(0.5f);  // chosen while paused: taken up by the resume
  s.Frames(5);
  EXPECT_EQ(s.E().TimeScale(), 0);
  s.Tap("PlayButton");
  s.Frames(1);
  EXPECT_EQ(s.E().TimeScale(), 0.5f);
}

// The trace lines that say what appears: shows, hides and texts, with their frames.
std::vector<std::string> Appearances(const Story& s) {
  std::vector<std::string> out;
  for (const std::string& e : s.events) {
    const std::string kind = e.substr(e.find(' ') + 1);
    if (kind.rfind("active ", 0) == 0 || kind.rfind("text", 0) == 0) out.push_back(e);
  }
  return out;
}

// Screen 3 played out, then on to screen 30 by the right answers, the same way for both runs.
void PlayToScreen30(Story& s, const std::function<void()>& eachScreen3Frame) {
  ReachScreen30(s, [&](Story& story) {
    story.Start();
    for (int f = 0; f < 13 * 60; ++f) {
      eachScreen3Frame();
      story.Frames(1);
    }
  });
  s.Seconds(10);
}

TEST(ReducedMotion, NothingSlidesOrPopsYetEverythingAppearsInTheSameOrderAtTheSameMoments) {
  Story plain;
  PlayToScreen30(plain, [] {});

  Story reduced;
  reduced.E().SetReducedMotion(true);
  GameManager& g = *reduced.gm;
  // Screen 3 slides its lines in and pops Next up: here each lands where it ends, at once.
  PlayToScreen30(reduced, [&] {
    for (Element* e : {g.Screen3_Character, g.Screen3_P1_L1, g.Screen3_P1_L2, g.Screen3_P1_L3,
                       g.Screen3_P2, g.NextButton}) {
      ASSERT_FALSE(reduced.E().Tweens().Running(*e)) << e->Name();
      // Shown lines are off screen (waiting) or home, never on their way.
      if (e->ActiveInHierarchy() && e != g.NextButton) {
        EXPECT_TRUE(e->position.x == 0 || std::fabs(e->position.x) >= 1000) << e->Name();
      }
    }
    if (g.NextButton->ActiveInHierarchy()) {
      EXPECT_EQ(g.NextButton->scale, (Vec3{1, 1, 1}));
    }
  });
  EXPECT_TRUE(reduced.Saw("listener set Next-to-30"));
  EXPECT_EQ(Appearances(reduced), Appearances(plain));
}

TEST(Settings, OutliveARestartOfTheStory) {
  Story s;
  s.E().SetPreferences({true, 0.75f, true});
  s.Frames(1);
  s.E().RequestReload();
  s.Frames(2);
  s.Refind();
  EXPECT_TRUE(s.E().Prefs().reducedMotion);
  EXPECT_TRUE(s.E().Prefs().soundCaptions);
  EXPECT_EQ(s.E().TimeScale(), 0.75f);
}

// Everything a screen shows, as text: each element's shown flag, place, size, colours, caption
// and whether its control takes taps; the help card's own elements left out.
std::string Snapshot(Story& s) {
  std::ostringstream out;
  for (auto& up : s.E().Elements()) {
    const Element& e = *up;
    const std::string& n = e.Name();
    if (n.rfind("HelpCard", 0) == 0 || n.rfind("HelpButton", 0) == 0) continue;
    out << n << ' ' << e.ActiveSelf() << ' ' << e.position.x << ',' << e.position.y << ' '
        << e.scale.x << ',' << e.scale.y;
    if (e.image)
      out << " i" << e.image->color.r << ',' << e.image->color.a << ',' << e.image->fillAmount;
    if (e.caption) out << " c" << e.caption->color.a << '"' << e.caption->text << '"';
    if (e.button) out << " b" << e.button->Interactable() << e.button->CodeListeners().size();
    out << '\n';
  }
  return out.str();
}

// Reports only the lines that differ.
void ExpectSameLines(const std::string& got, const std::string& want) {
  std::istringstream g(got), w(want);
  std::string a, b;
  while (std::getline(g, a) && std::getline(w, b))
    if (a != b) ADD_FAILURE() << "now:    " << a << "\nbefore: " << b;
  EXPECT_EQ(got.size(), want.size());
}

TEST(HelpCard, FromAQuizItHoldsTheStoryAndClosingLeavesTheQuizAsItWas) {
  Story s;
  ReachQuiz15(s);
  s.Tap("Screen15_Options[2]");
  s.Seconds(0.5);
  s.Tap("HelpButton");
  const std::string before = Snapshot(s);
  EXPECT_TRUE(s.gm->HelpCard->ActiveInHierarchy());
  EXPECT_EQ(s.E().TimeScale(), 0);
  EXPECT_TRUE(s.Saw("log PauseSounds"));
  // The card says what to do, with the scene's numbers.
  EXPECT_EQ(s.gm->HelpCard_Emergency->text,
            "If you think someone has sepsis, call 999 or go to A&E.");
  EXPECT_EQ(s.gm->HelpCard_NotSure->text, "If you are not sure, call 111.");
  // The quiz under the card takes no taps, and nothing moves while it is open.
  s.Tap("Screen15_Options[0]");
  s.Tap("SubmitBtn");
  s.Seconds(5);
  s.Tap("HelpCard_Close");
  EXPECT_FALSE(s.gm->HelpCard->ActiveInHierarchy());
  EXPECT_EQ(s.E().TimeScale(), 1);
  ExpectSameLines(Snapshot(s), before);
  // The option chosen before is the one judged.
  s.Tap("SubmitBtn");
  s.Until("listener set Leave-to-19", 10);
}

TEST(HelpCard, OverAPausedStoryItLeavesItPausedAndEscapeClosesIt) {
  Story s;
  s.Start();
  s.Seconds(2);
  s.Tap("PauseButton");
  s.Frames(1);
  ASSERT_EQ(s.E().TimeScale(), 0);
  s.Tap("HelpButton");  // drawn over the pause overlay, so it takes the tap
  EXPECT_TRUE(s.gm->HelpCard->ActiveInHierarchy());
  s.E().KeyPress(Key::Escape);
  s.Frames(2);
  EXPECT_FALSE(s.gm->HelpCard->ActiveInHierarchy());
  EXPECT_TRUE(s.gm->PauseOverlay->ActiveInHierarchy());
  EXPECT_EQ(s.E().TimeScale(), 0);
  s.Tap("PlayButton");
  s.Frames(1);
  EXPECT_EQ(s.E().TimeScale(), 1);
}

TEST(HelpCard, TheNumbersAreTheScenesSettings) {
  // The root file with other numbers, beside the original (asset paths stay inside the folder).
  const std::string dir = SS_ASSET_DIR, path = dir + "/story-abroad.json";
  std::ifstream in(dir + "/story.json");
  std::string root((std::istreambuf_iterator<char>(in)), {});
  for (auto [from, to] :
       {std::pair{"\"emergencyNumber\": \"999\"", "\"emergencyNumber\": \"112\""},
        {"\"nonEmergencyNumber\": \"111\"", "\"nonEmergencyNumber\": \"116 117\""}}) {
    const size_t at = root.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    root.replace(at, std::string_view(from).size(), to);
  }
  std::ofstream(path) << root;
  Story s(path);
  std::filesystem::remove(path);
  s.Frames(1);
  EXPECT_EQ(s.gm->HelpCard_Emergency->text,
            "If you think someone has sepsis, call 112 or go to A&E.");
  EXPECT_EQ(s.gm->HelpCard_NotSure->text, "If you are not sure, call 116 117.");
}

TEST(SettingsPanel, FromTheTitleAndThePauseOverlayItShowsAndChangesTheSettings) {
  Story s;
  s.E().SetReducedMotion(true);  // as --reduced-motion or the browser would
  s.Seconds(4.5);
  s.Tap("TitleSettingsBtn");
  GameManager& g = *s.gm;
  ASSERT_TRUE(g.SettingsPanel->ActiveInHierarchy());
  EXPECT_TRUE(g.Settings_ReducedMotion->toggle->IsOn());
  EXPECT_FALSE(g.Settings_SoundCaptions->toggle->IsOn());
  auto marks = [&] {
    std::string m;
    for (Element* e : g.Settings_SpeedMarks) m += e->ActiveSelf() ? '1' : '0';
    return m;
  };
  EXPECT_EQ(marks(), "100");
  s.Tap("Settings_ReducedMotion");
  s.Tap("Settings_SoundCaptions");
  s.Tap("Settings_SpeedSlowest");
  EXPECT_EQ(marks(), "001");
  EXPECT_FALSE(s.E().Prefs().reducedMotion);
  EXPECT_TRUE(s.E().Prefs().soundCaptions);
  EXPECT_EQ(s.E().Prefs().storySpeed, 0.5f);
  EXPECT_EQ(s.E().TimeScale(), 0);  // held while the panel is open
  s.Tap("Settings_Close");
  EXPECT_EQ(s.E().TimeScale(), 0.5f);

  s.Tap("StartBtn");
  s.Seconds(1);
  s.Tap("PauseButton");
  s.Frames(1);
  s.Tap("PauseOverlay_Settings");
  ASSERT_TRUE(g.SettingsPanel->ActiveInHierarchy());
  EXPECT_TRUE(g.Settings_SoundCaptions->toggle->IsOn());
  s.Tap("Settings_SpeedSlower");
  s.Tap("Settings_Close");
  EXPECT_EQ(s.E().TimeScale(), 0);  // still paused
  s.Tap("PlayButton");
  s.Frames(1);
  EXPECT_EQ(s.E().TimeScale(), 0.75f);
}

// Screen 13's siren plays until Next leaves it; other sounds come and go over one another.
TEST(SoundCaptions, EachSoundsCaptionShowsWhileItPlaysAndGoesWhenItStops) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    Story s;
    s.E().SetSoundCaptions(on);
    GameManager& g = *s.gm;
    auto shown = [&]() -> std::string {
      return g.SoundCaptionBox->ActiveInHierarchy() ? g.SoundCaptionText->text : "";
    };
    s.Start();
    s.Until("interactable NextButton on");
    s.Tap("NextButton");
    s.Until("routine end _Screen4_Open", 30);
    s.Tap("NextButton");
    s.Until("sound play Sirene", 30);
    s.Frames(1);
    EXPECT_EQ(shown(), on ? "siren" : "");
    s.Until("listener set Next-to-14", 10);
    EXPECT_EQ(shown(), on ? "siren" : "");
    s.Tap("NextButton");
    ASSERT_TRUE(s.Saw("sound stop Sirene"));
    s.Seconds(0.1);  // past the tap's click, which has no caption: it only echoes the tap
    EXPECT_EQ(shown(), on ? "soft music" : "");  // the music plays on under the quiz
    s.sm->StopBG();
    s.Frames(1);
    EXPECT_EQ(shown(), "");
    s.sm->PlayStopwtach();
    s.Frames(1);
    EXPECT_EQ(shown(), on ? "stopwatch ticking" : "");
    s.sm->PlayCongratulations();  // 1.3 s, over the ticking
    s.Frames(1);
    EXPECT_EQ(shown(), on ? "right answer" : "");
    s.Seconds(1.5);
    EXPECT_EQ(shown(), on ? "stopwatch ticking" : "");
    s.sm->PauseUnPauseSound(true);  // a paused sound is not heard
    s.Frames(1);
    EXPECT_EQ(shown(), "");
    // A sound paused half-way is heard out after it resumes: the pause does not count.
    s.sm->PauseUnPauseSound(false);
    s.sm->PlayCongratulations();
    s.Seconds(0.5);
    s.sm->PauseUnPauseSound(true);
    s.Seconds(2);
    s.sm->PauseUnPauseSound(false);
    s.Frames(1);
    EXPECT_EQ(shown(), on ? "right answer" : "");
    s.Seconds(0.9);
    EXPECT_EQ(shown(), on ? "stopwatch ticking" : "");
  }
}

}  // namespace
}  // namespace ss::test
