// The main window's decisions without a window: start bounds, the menu and
// tool states, wheel steps and the caret's place in the status bar.
#include <gtest/gtest.h>

#include "editor/core/UnitMainRules.h"

using namespace editor;

TEST(UnitMainRules, StoredBounds) {
  struct Case {
    const char *top, *left, *width, *height;
    TStartBounds expected;
  };
  const Case cases[] = {
      {"", "", "", "", {{0, 0, 800, 600}, true}},
      {"120", "", "", "", {{0, 120, 800, 600}, false}},
      {"", "33", "", "", {{33, 0, 800, 600}, false}},
      {"10", "20", "700", "500", {{20, 10, 700, 500}, false}},
      {"-40", "-8", "700", "500", {{-8, -40, 700, 500}, false}},
      {"", "", "0", "-5", {{0, 0, 800, 600}, true}},
      {"", "", "wide", "12px", {{0, 0, 800, 12}, true}},
      {"abc", "", "", "", {{0, 0, 800, 600}, false}},
  };
  for (const Case& c : cases) {
    const TStartBounds got = StoredBounds(c.top, c.left, c.width, c.height, 800, 600);
    EXPECT_EQ(got.Centre, c.expected.Centre) << c.top << "/" << c.left;
    EXPECT_EQ(got.Bounds.Width, c.expected.Bounds.Width) << c.width;
    EXPECT_EQ(got.Bounds.Height, c.expected.Bounds.Height) << c.height;
    if (!c.expected.Centre) {
      EXPECT_EQ(got.Bounds.Left, c.expected.Bounds.Left) << c.left;
      EXPECT_EQ(got.Bounds.Top, c.expected.Bounds.Top) << c.top;
    }
  }
}

TEST(UnitMainRules, PositionsOnNoScreenAreNotReachable) {
  const std::vector<TBounds> screens{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  struct Case {
    TBounds window;
    bool reachable;
  };
  const Case cases[] = {
      {{100, 100, 800, 600}, true},
      {{2500, 500, 800, 600}, true},   // on the second screen
      {{3300, 100, 800, 600}, false},  // right of both
      {{3168, 100, 800, 600}, true},   // a 32-pixel grip left on the second
      {{3169, 100, 800, 600}, false},
      {{-790, 100, 800, 600}, false},  // only 10 pixels showing
      {{100, -2000, 800, 600}, false},
      {{1900, 1060, 800, 600}, false},  // below the second screen's bottom edge at x 1920..
  };
  for (const Case& c : cases) EXPECT_EQ(ReachableOnScreens(c.window, screens), c.reachable) << c.window.Left;
  EXPECT_FALSE(ReachableOnScreens({0, 0, 800, 600}, {}));
}

TEST(UnitMainRules, ViewModeFromTheStoredNumber) {
  EXPECT_EQ(ViewModeOf(1), TViewMode::InpOnly);
  EXPECT_EQ(ViewModeOf(2), TViewMode::DspOnly);
  EXPECT_EQ(ViewModeOf(3), TViewMode::DivJ);
  EXPECT_EQ(ViewModeOf(4), TViewMode::DivS);
  for (int other : {0, 5, -1, 99}) EXPECT_EQ(ViewModeOf(other), TViewMode::InpOnly) << other;
}

TEST(UnitMainRules, MenuStateTable) {
  TPaneFacts all{true, true, true, true, true};
  TPaneFacts none{};
  // Input pane active: everything follows what the pane can do.
  TMenuState inpAll = MenuStateFor(TActivePane::Input, all);
  EXPECT_EQ(inpAll,
            (TMenuState{true, true, true, true, true, true, true, true, true, true, true, true, true, true, true}));
  TMenuState inpNone = MenuStateFor(TActivePane::Input, none);
  EXPECT_EQ(inpNone, (TMenuState{false, false, false, false, false, false, false, true, true, true, true, true, true,
                                 true, true}));
  // Reference pane active with nothing selected: only select all and the finds.
  EXPECT_EQ(MenuStateFor(TActivePane::Reference, none),
            (TMenuState{false, false, false, false, false, false, false, true, true, true, true, false, false, false,
                        false}));
  // Copy follows the reference pane's selection, not the input pane's.
  TPaneFacts dspSel{};
  dspSel.DspHasSelection = true;
  EXPECT_TRUE(MenuStateFor(TActivePane::Reference, dspSel).Copy);
  TPaneFacts inpSel{};
  inpSel.InpHasSelection = true;
  EXPECT_FALSE(MenuStateFor(TActivePane::Reference, inpSel).Copy);
  EXPECT_FALSE(MenuStateFor(TActivePane::Input, dspSel).Copy);
  // Reference pane: undo, cut, paste stay off whatever the input pane could do.
  TMenuState dspAll = MenuStateFor(TActivePane::Reference, all);
  EXPECT_FALSE(dspAll.Undo || dspAll.Redo || dspAll.Cut || dspAll.Paste || dspAll.Indent || dspAll.Replace);
  EXPECT_EQ(MenuStateFor(TActivePane::None, all), TMenuState{});
}

TEST(UnitMainRules, ToolStateTable) {
  EXPECT_EQ(ToolStateFor(TActivePane::Input), (TToolState{true, true, true, true, true}));
  EXPECT_EQ(ToolStateFor(TActivePane::Reference), (TToolState{false, false, true, false, true}));
  EXPECT_EQ(ToolStateFor(TActivePane::None), TToolState{});
}

TEST(UnitMainRules, WheelSteps) {
  struct Case {
    int delta, rows;
    TWheelStep step;
  };
  const Case cases[] = {
      {-120, 3, {ScrollLineDown, 3}}, {-360, 3, {ScrollLineDown, 3}},   {-1, 3, {ScrollLineDown, 3}},
      {120, 3, {ScrollLineUp, 3}},    {0, 3, {ScrollLineUp, 3}},        {-120, 0, {ScrollPageDown, 1}},
      {240, 0, {ScrollPageUp, 1}},    {-120, 15, {ScrollLineDown, 15}},
  };
  for (const Case& c : cases) EXPECT_EQ(WheelStepFor(c.delta, c.rows), c.step) << c.delta << " " << c.rows;
}

TEST(UnitMainRules, CaretPlaceByRowsOrLines) {
  // A line wrapped after 80 cells, the caret on its second row at cell 10.
  EXPECT_EQ(CaretPlaceFor(false, 1, 10, 0, 90).Line, 2);
  EXPECT_EQ(CaretPlaceFor(false, 1, 10, 0, 90).Column, 11);
  EXPECT_EQ(CaretPlaceFor(true, 1, 10, 0, 90).Line, 1);
  EXPECT_EQ(CaretPlaceFor(true, 1, 10, 0, 90).Column, 91);
}
