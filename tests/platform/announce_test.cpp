// What a screen reader hears: captions as they come into view, once each, in draw order.
#include <gtest/gtest.h>

#include <functional>

#include "platform/announcements.hpp"
#include "support/world.hpp"

namespace ss::test {
namespace {

// A screen, hidden at first, with two lines of text, a button with its label, and three texts
// that are not words to read: a letter, a number and one the scene marks as decorative.
struct Stage {
  World w;
  Element& screen = w.Add("Screen");
  Element& title = Text("Title", "Sepsis is an emergency.", {0, 300, 0});
  Element& line = Text("Line", "Act fast.\nGet help.", {0, 0, 0});
  Element& next = w.Add("Next", &screen);
  Element& letter = Text("Letter", "A", {-300, -200, 0});
  Element& number = Text("Number", "999", {0, -200, 0});
  Element& decorative = Text("Or", "or", {300, -200, 0});
  std::vector<std::string> said;  // "Element: words", from the trace and the announcer

  Stage() {
    screen.SetActiveQuiet(false);
    next.position = {700, -400, 0};
    next.size = {200, 100};
    next.button = std::make_unique<Button>(next);
    Text("Next_Label", "Next", {}, &next);
    decorative.caption->decorative = true;
    w.engine.announcer = [this](std::string_view text) {
      const std::vector<std::string> events = w.Only("announce");
      const std::string from = events.back().size() > 9 ? events.back().substr(9) : "?";
      said.push_back(from + ": " + std::string(text));
    };
    w.engine.Activate();
    w.Frames(1);
  }
  Element& Text(const std::string& name, const std::string& text, Vec3 pos,
                Element* parent = nullptr) {
    Element& e = w.Add(name, parent ? parent : &screen);
    e.position = pos;
    e.size = {800, 100};
    e.caption = std::make_unique<Caption>();
    e.caption->owner = &e;
    e.caption->text = text;
    return e;
  }
  // Shows the screen and lets a few frames pass.
  void Open() {
    screen.SetActive(true);
    w.Frames(3);
  }
};

constexpr const char* kTitle = "Title: Sepsis is an emergency.";
constexpr const char* kLine = "Line: Act fast. Get help.";

TEST(Announce, CaptionsAreSaidAsTheyComeIntoViewOnceEachInDrawOrder) {
  struct Case {
    const char* what;
    std::function<void(Stage&)> play;
    std::vector<std::string> said;
  } cases[] = {
      {"shown with their screen, line breaks read as spaces; staying in view says nothing more",
       [](Stage& s) {
         s.Open();
         s.w.Frames(30);
       },
       {kTitle, kLine}},
      {"two shown in one frame come in draw order, not in the order they were shown",
       [](Stage& s) {
         s.title.SetActiveQuiet(false);
         s.line.SetActiveQuiet(false);
         s.screen.SetActive(true);
         s.line.SetActive(true);
         s.title.SetActive(true);
         s.w.Frames(2);
       },
       {kTitle, kLine}},
      {"hidden and shown again, it is said again",
       [](Stage& s) {
         s.Open();
         s.title.SetActive(false);
         s.w.Frames(2);
         s.title.SetActive(true);
         s.w.Frames(2);
       },
       {kTitle, kLine, kTitle}},
      {"collapsed to no width it waits until it grows; collapsed again and grown, said again",
       [](Stage& s) {
         s.title.scale = {0, 1, 1};
         s.Open();
         s.title.scale = {0.05f, 1, 1};
         s.w.Frames(1);
         s.title.scale = {0, 1, 1};
         s.w.Frames(1);
         s.title.scale = {1, 1, 1};
         s.w.Frames(1);
       },
       {kLine, kTitle, kTitle}},
      {"a parent collapsed hides what it holds",
       [](Stage& s) {
         s.screen.scale = {1, 0, 1};
         s.Open();
         s.screen.scale = {1, 1, 1};
         s.w.Frames(1);
       },
       {kTitle, kLine}},
      {"off the screen it waits until it slides in, and leaving the screen ends its showing",
       [](Stage& s) {
         s.title.position.x = 1500;
         s.Open();
         s.title.position.x = 900;
         s.w.Frames(1);
         s.title.position.x = 2000;
         s.w.Frames(1);
         s.title.position.x = 0;
         s.w.Frames(1);
       },
       {kLine, kTitle, kTitle}},
      {"beyond the design area a wide window shows only the letterbox",
       [](Stage& s) {
         s.w.engine.SetScreenSize(2400, 1080);
         s.title.position.x = 1100;
         s.Open();
         s.title.position.x = 900;
         s.w.Frames(1);
       },
       {kLine, kTitle}},
      {"clear it waits until it fades up; faint is seen; a flash through clear says nothing more",
       [](Stage& s) {
         s.title.caption->color.a = 0;
         s.Open();
         s.title.caption->color.a = 0.2f;
         s.w.Frames(1);
         s.title.caption->color.a = 0;
         s.w.Frames(1);
         s.title.caption->color.a = 1;
         s.w.Frames(1);
       },
       {kLine, kTitle}},
      {"a new text in view is said; the same text set again is not",
       [](Stage& s) {
         s.Open();
         SetText(*s.title.caption, "Call for help.");
         s.w.Frames(1);
         SetText(*s.title.caption, "Call for help.");
         s.w.Frames(1);
       },
       {kTitle, kLine, "Title: Call for help."}},
      {"a new text set while hidden is said once, when shown",
       [](Stage& s) {
         SetText(*s.title.caption, "Call for help.");
         s.Open();
       },
       {"Title: Call for help.", kLine}},
  };
  for (const Case& c : cases) {
    Stage s;
    c.play(s);
    EXPECT_EQ(s.said, c.said) << c.what;
  }
}

// A control's label is read with the control, not as a caption; a letter, a number and a text
// the scene marks as decorative are marks, not words.
TEST(Announce, LabelsInControlsMarksAndDecorativeTextsAreNotSaid) {
  Stage s;
  s.Open();
  EXPECT_EQ(s.said, (std::vector<std::string>{kTitle, kLine}));
  struct Case {
    std::string text;
    bool decorative;
    bool says;
  } cases[] = {{"A", false, false},     {"999", false, false}, {"2,000", false, false},
               {"“B”", false, false},   {"or", false, true},   {"or", true, false},
               {"Écoute", false, true}, {"", false, false},    {"Well done!", true, false}};
  for (const Case& c : cases) {
    Caption cap;
    cap.text = c.text;
    cap.decorative = c.decorative;
    EXPECT_EQ(SaysSomething(cap), c.says) << c.text << (c.decorative ? " (decorative)" : "");
  }
}

// What code announces (the control that takes the focus) goes the same way, named by where it
// comes from; an empty or blank text is not said.
TEST(Announce, CodeAnnouncementsAreTracedWithTheirSourceAndBlankOnesAreDropped) {
  Stage s;
  s.w.engine.Announce("");
  s.w.engine.Announce(" \n ");
  s.w.engine.Announce("Next,\nbutton", "Next");
  s.w.engine.Announce("Paused");
  EXPECT_EQ(s.said, (std::vector<std::string>{"Next: Next, button", "?: Paused"}));
  EXPECT_EQ(s.w.trace.back().substr(s.w.trace.back().find("\"ev\"")),
            R"("ev":"announce","text":"Paused"})");
}

}  // namespace
}  // namespace ss::test
