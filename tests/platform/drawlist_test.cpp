// What the draw list holds for fills, draw order and captions.
#include <gtest/gtest.h>

#include "support/world.hpp"

namespace ss::test {
namespace {

float FilledArea(const DrawList& d) {
  float area = 0;
  for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
    const DrawVertex &a = d.vertices[d.indices[i]], &b = d.vertices[d.indices[i + 1]],
                     &c = d.vertices[d.indices[i + 2]];
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return area;
}

TEST(DrawList, FillsCoverTheirShareOfTheRectangle) {
  // A radial fill sweeps an angle, so on a square its area is proportional only at multiples of
  // 45 degrees; 0.8 of a turn is three quarters plus the triangle up to 18 degrees past left.
  const float past = 0.5f * 100 * 100 * std::tan(18 * 3.14159265f / 180);
  struct Case {
    FillMethod method;
    float amount;
    float area;
  } cases[] = {{FillMethod::None, 0.3f, 40000},      {FillMethod::Horizontal, 0.25f, 10000},
               {FillMethod::Vertical, 0.6f, 24000},  {FillMethod::Radial360, 0.125f, 5000},
               {FillMethod::Radial360, 0.5f, 20000}, {FillMethod::Radial360, 0.8f, 30000 + past},
               {FillMethod::Radial360, 1.0f, 40000}, {FillMethod::Horizontal, 0.0f, 0}};
  for (const Case& c : cases) {
    World w;
    Element& e = w.Add("Clock");
    e.size = {200, 200};
    e.position = {100, 100, 0};
    e.image = std::make_unique<Image>();
    e.image->fill = c.method;
    e.image->fillAmount = c.amount;
    w.engine.Activate();
    DrawList d;
    w.engine.BuildDrawList(d);
    EXPECT_NEAR(FilledArea(d), c.area, 1.0f) << int(c.method) << " " << c.amount;
  }
}

TEST(DrawList, RadialFillStartsAtTheTopAndTurnsClockwise) {
  World w;
  Element& e = w.Add("Clock");
  e.size = {100, 100};
  e.image = std::make_unique<Image>();
  e.image->fill = FillMethod::Radial360;
  e.image->fillAmount = 0.25f;  // top to right
  w.engine.Activate();
  DrawList d;
  w.engine.BuildDrawList(d);
  for (const DrawVertex& v : d.vertices) {
    EXPECT_GE(v.x, -1e-3);
    EXPECT_GE(v.y, -1e-3);
  }
}

TEST(DrawList, OrderFollowsTheTreeBatchesOneSpriteAndPlacesCaptions) {
  World w;
  Element& a = w.Add("A");
  Element& b = w.Add("B");
  Element& hidden = w.Add("Hidden");
  Element& text = w.Add("Text", &b);
  for (Element* e : {&a, &b, &hidden}) {
    e->size = {10, 10};
    e->image = std::make_unique<Image>();
    e->image->sprite = 3;
  }
  hidden.SetActiveQuiet(false);
  b.position = {500, 0, 0};
  text.size = {300, 80};
  text.caption = std::make_unique<Caption>();
  text.caption->text = "Act fast";
  w.engine.Activate();
  DrawList d;
  w.engine.BuildDrawList(d);
  ASSERT_EQ(d.commands.size(), 2u);
  EXPECT_EQ(d.commands[0].kind, DrawCommand::Kind::Triangles);
  EXPECT_EQ(d.commands[0].indexCount, 12u);  // A and B in one batch
  EXPECT_EQ(d.commands[1].kind, DrawCommand::Kind::Text);
  EXPECT_EQ(d.texts[0].text, "Act fast");
  EXPECT_EQ(d.texts[0].world.Apply({0, 0}).x, 500);
}

// A control that is not interactable is drawn in its disabled tint, with what it holds; the
// same control live is drawn in its own colours.
TEST(DrawList, AControlThatIsNotInteractableIsDrawnInItsDisabledTint) {
  World w;
  Element& next = w.Add("Next");
  Element& label = w.Add("Label", &next);
  next.size = label.size = {100, 40};
  next.image = std::make_unique<Image>();
  next.image->color = {1, 0.5f, 1, 1};
  next.button = std::make_unique<Button>(next);
  next.button->disabledTint = {0.5f, 0.5f, 0.5f, 0.6f};
  label.caption = std::make_unique<Caption>();
  label.caption->text = "Next";
  w.engine.Activate();
  for (bool live : {true, false}) {
    next.button->SetInteractable(live);
    DrawList d;
    w.engine.BuildDrawList(d);
    ASSERT_FALSE(d.vertices.empty());
    ASSERT_EQ(d.texts.size(), 1u);
    const Color picture = live ? Color{1, 0.5f, 1, 1} : Color{0.5f, 0.25f, 0.5f, 0.6f};
    const Color text = live ? Color{1, 1, 1, 1} : Color{0.5f, 0.5f, 0.5f, 0.6f};
    EXPECT_EQ(d.vertices[0].color, picture) << (live ? "live" : "disabled");
    EXPECT_EQ(d.texts[0].color, text) << (live ? "live" : "disabled");
  }
}

}  // namespace
}  // namespace ss::test
