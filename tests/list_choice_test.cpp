// Lists to pick from and scroll: presses at line boundaries, the wheel over lists of every sort,
// selection moves at the ends, the setters' bounds, and the pixels of the band and the clipped
// lines in both drawing passes.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nuvra.h"
#include "objects/list_view.h"
#include "tests/support/events.h"
#include "tests/support/renderers.h"
#include "tests/support/window.h"

namespace {

constexpr Rgba kClear = rgb(40, 80, 120);
constexpr Rgba kWhite = rgb(255, 255, 255);
constexpr Rgba kBand = rgb(0x40, 0xA0, 0xE0);  // 0xE0A040, red lowest

ObjectManager* manager() { return &g_system->objects; }

void on_press() { log_call("press"); }
void on_hover() { log_call("hover"); }
void on_select() { log_call("select"); }

int32_t doomed = 0;
void remove_doomed() {
  log_call("remove");
  remove_object(doomed);
}

void button(int x, int y, uint8_t which, uint8_t type) {
  objects_handle_button(manager(), uint16_t(x), uint16_t(y), which, type);
}
void click(int x, int y, uint8_t which = SDL_BUTTON_LEFT) {
  button(x, y, which, SDL_MOUSEBUTTONDOWN);
  button(x, y, which, SDL_MOUSEBUTTONUP);
}

class Lists : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    calls.clear();
    take_codes();
    h_ = TTF_FontHeight(manager()->font);
    pitch_ = h_ + 5;
  }
  // A list at (100, 100) with `lines` lines, four of them fitting wholly, and `extra` rows more.
  int32_t list(int lines, bool selectable, int extra = 0) {
    const int32_t id = create_list(100, 100, 200, 5 + 4 * pitch_ - 5 + extra);
    for (int i = 0; i < lines; ++i) add_list_line(id, ("Line " + std::to_string(i)).c_str());
    set_fill_colour(id, pack_colour(255, 255, 255));
    if (selectable) set_list_selectable(id, 1);
    return id;
  }
  int h_ = 0, pitch_ = 0;
};

// Rows below the list's top: line k of the view spans 5 + k * pitch ... 5 + k * pitch + h - 1.
enum Offset { kFirstRow, kLastRow, kGapFirst, kGapLast, kTopMargin };

TEST_F(Lists, APressPicksTheLineUnderItAndNothingInGapsOrBelowTheLastLine) {
  struct Case {
    const char* where;
    int line;       // counted from the first line shown
    Offset offset;
    bool picks;
  };
  const Case cases[] = {
      {"the top margin", 0, kTopMargin, false},
      {"the first row of the first line", 0, kFirstRow, true},
      {"the last row of the first line", 0, kLastRow, true},
      {"the first row of the gap", 0, kGapFirst, false},
      {"the last row of the gap", 0, kGapLast, false},
      {"the first row of the second line", 1, kFirstRow, true},
      {"the last row of the last line that fits", 3, kLastRow, true},
      {"the bottom edge, the hit test's last row", 3, kGapFirst, false},
  };
  auto row_of = [&](const Case& c) {
    const int top = 5 + c.line * pitch_;
    switch (c.offset) {
      case kFirstRow: return top;
      case kLastRow: return top + h_ - 1;
      case kGapFirst: return top + h_;
      case kGapLast: return top + h_ + 4;
      case kTopMargin: return 4;
    }
    return 0;
  };
  for (int first : {0, 3}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.where) + (first ? ", scrolled" : ", unscrolled"));
      const int32_t id = list(10, true);
      set_list_scroll(id, first);
      set_selected_line(id, 9);  // out of view at the end: scrolls to 6
      set_list_scroll(id, first);
      ASSERT_EQ(get_list_scroll(id), first);
      take_codes();
      click(150, 100 + row_of(c));
      EXPECT_EQ(get_selected_line(id), c.picks ? first + c.line : 9);
      const std::vector<int> expected =
          c.picks ? std::vector<int>{USER_EVENT_PRESS, USER_EVENT_SELECT, USER_EVENT_HOVER}
                  : std::vector<int>{USER_EVENT_PRESS, USER_EVENT_HOVER};
      EXPECT_EQ(take_codes(), expected);
      remove_object(id);
    }
  }
  // Below the last line of a short list, and a list with no lines.
  const int32_t short_list = list(2, true);
  click(150, 100 + 5 + 2 * pitch_);
  EXPECT_EQ(get_selected_line(short_list), -1);
  clear_list(short_list);
  click(150, 105);
  EXPECT_EQ(get_selected_line(short_list), -1);
}

// After the press's own effects: on_press, then on_select with current_id the list; the same
// line again reports again; a plain list picks nothing.
TEST_F(Lists, ASelectionIsReportedAfterThePressAndAgainForTheSameLine) {
  const int32_t id = list(10, true);
  set_callback(id, ON_PRESS, on_press);
  set_callback(id, ON_HOVER, on_hover);
  set_callback(id, ON_SELECT, on_select);
  const std::string me = std::to_string(id);
  button(150, 105 + pitch_, SDL_BUTTON_LEFT, SDL_MOUSEBUTTONDOWN);
  button(150, 105 + pitch_, SDL_BUTTON_LEFT, SDL_MOUSEBUTTONDOWN);
  EXPECT_EQ(calls, (std::vector<std::string>{"press " + me, "select " + me, "press " + me,
                                             "select " + me}));
  EXPECT_EQ(get_selected_line(id), 1);

  const int32_t plain = create_list(400, 100, 200, 200);
  add_list_line(plain, "only");
  set_callback(plain, ON_SELECT, on_select);
  calls.clear();
  click(450, 106);
  EXPECT_EQ(get_selected_line(plain), -1);
  EXPECT_TRUE(calls.empty());
  // ON_SELECT on another kind keeps nothing.
  const int32_t other = create_button(0, 0, 50, 50);
  set_callback(other, ON_SELECT, on_select);
  click(10, 10);
  EXPECT_TRUE(calls.empty());
}

// A press whose own callback removes the list, or a selection's callback that does, ends there.
TEST_F(Lists, CallbacksThatRemoveTheListEndThePress) {
  doomed = list(10, true);
  set_callback(doomed, ON_PRESS, remove_doomed);
  set_callback(doomed, ON_SELECT, on_select);
  click(150, 106);
  EXPECT_EQ(calls, std::vector<std::string>{"remove " + std::to_string(doomed)});
  EXPECT_EQ(objects_find(manager(), doomed), nullptr);
  EXPECT_EQ(get_selected_line(doomed), -1);

  doomed = list(10, true);
  set_callback(doomed, ON_SELECT, remove_doomed);
  calls.clear();
  click(150, 106);
  EXPECT_EQ(calls, std::vector<std::string>{"remove " + std::to_string(doomed)});
  EXPECT_EQ(objects_find(manager(), doomed), nullptr);
}

// The wheel over a list that scrolls only scrolls it, one line a step, within bounds; over a
// plain list it presses as today.
TEST_F(Lists, TheWheelScrollsSelectableClippedAndScrolledListsAndPressesPlainOnes) {
  struct Case {
    const char* name;
    void (*make)(int32_t);
    bool scrolls;
  };
  const Case cases[] = {
      {"selectable", [](int32_t id) { set_list_selectable(id, 1); }, true},
      {"clipped", [](int32_t id) { set_clip(id, 1); }, true},
      {"scrolled by the application", [](int32_t id) { set_list_scroll(id, 0); }, true},
      {"plain", [](int32_t) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t id = list(7, false);
    c.make(id);
    set_callback(id, ON_PRESS, on_press);
    set_callback(id, ON_HOVER, on_hover);
    calls.clear();
    take_codes();
    ObjectNode* node = objects_find(manager(), id);
    const std::vector<int> expected_scroll = c.scrolls ? std::vector<int>{1, 2, 3, 3, 2, 1, 0, 0}
                                                       : std::vector<int>(8, 0);
    std::vector<int> scrolls;
    for (uint8_t wheel : {SDL_BUTTON_WHEELDOWN, SDL_BUTTON_WHEELDOWN, SDL_BUTTON_WHEELDOWN,
                          SDL_BUTTON_WHEELDOWN, SDL_BUTTON_WHEELUP, SDL_BUTTON_WHEELUP,
                          SDL_BUTTON_WHEELUP, SDL_BUTTON_WHEELUP}) {
      button(150, 150, wheel, SDL_MOUSEBUTTONDOWN);
      if (c.scrolls) {
        EXPECT_EQ(node->state, STATE_NORMAL);
      }
      button(150, 150, wheel, SDL_MOUSEBUTTONUP);
      scrolls.push_back(get_list_scroll(id));
    }
    EXPECT_EQ(scrolls, expected_scroll);
    EXPECT_EQ(get_selected_line(id), -1);
    if (c.scrolls) {
      EXPECT_TRUE(calls.empty());
      EXPECT_TRUE(take_codes().empty());
      EXPECT_EQ(node->state, STATE_NORMAL);
    } else {
      EXPECT_EQ(calls.size(), 16u);
      EXPECT_EQ(take_codes().size(), 16u);
      EXPECT_EQ(node->state, STATE_HOVER);
    }
    // Beside the list the wheel scrolls nothing.
    button(350, 150, SDL_BUTTON_WHEELDOWN, SDL_MOUSEBUTTONDOWN);
    EXPECT_EQ(get_list_scroll(id), 0);
    remove_object(id);
  }
}

void on_click() { log_call("click"); }

// The press mask: a list that scrolls scrolls under the wheel whatever the mask, a plain one
// ignores a wheel outside it; a left press held while scrolling still clicks; a disabled list
// takes neither presses nor the wheel.
TEST_F(Lists, TheWheelScrollsWhateverTheMaskAndDisabledListsTakeNothing) {
  const int32_t id = list(10, true);
  const int32_t plain = create_list(400, 100, 200, 200);
  for (int i = 0; i < 10; ++i) add_list_line(plain, "line");
  for (int32_t each : {id, plain}) {
    set_callback(each, ON_PRESS, on_press);
    set_callback(each, ON_CLICK, on_click);
  }
  set_press_buttons(0x01);  // the left button alone
  click(150, 150, SDL_BUTTON_WHEELDOWN);
  click(450, 150, SDL_BUTTON_WHEELDOWN);
  EXPECT_EQ(get_list_scroll(id), 1);
  EXPECT_EQ(objects_find(manager(), plain)->state, STATE_NORMAL);
  EXPECT_TRUE(calls.empty());

  // Down on line 1 of the view, the wheel, up: one press, the selection, the click.
  const std::string me = std::to_string(id);
  set_callback(id, ON_SELECT, on_select);
  button(150, 105 + pitch_, SDL_BUTTON_LEFT, SDL_MOUSEBUTTONDOWN);
  click(150, 105 + pitch_, SDL_BUTTON_WHEELDOWN);
  button(150, 105 + pitch_, SDL_BUTTON_LEFT, SDL_MOUSEBUTTONUP);
  EXPECT_EQ(calls, (std::vector<std::string>{"press " + me, "select " + me, "click " + me}));
  EXPECT_EQ(get_selected_line(id), 2);
  EXPECT_EQ(get_list_scroll(id), 2);

  set_press_buttons(0xFF);
  set_enabled(id, 0);
  calls.clear();
  take_codes();
  click(150, 105);
  click(150, 150, SDL_BUTTON_WHEELDOWN);
  set_press_buttons(0x01);
  click(150, 150, SDL_BUTTON_WHEELUP);
  EXPECT_EQ(get_selected_line(id), 2);
  EXPECT_EQ(get_list_scroll(id), 2);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(take_codes().empty());
}

// Up and Down with none selected pick line 0; at the ends nothing moves or reports; the first
// and last; the view follows, scrolling no further than needed.
TEST_F(Lists, SelectionMovesStopAtTheEndsAndTheViewFollows) {
  const int32_t id = list(10, true);
  set_callback(id, ON_SELECT, on_select);
  ObjectNode* node = objects_find(manager(), id);
  struct Step {
    uint8_t move;
    bool moves;
    int selected, scroll;
  };
  const Step steps[] = {
      {SELECTION_UP, true, 0, 0},     {SELECTION_UP, false, 0, 0},
      {SELECTION_FIRST, false, 0, 0}, {SELECTION_DOWN, true, 1, 0},
      {SELECTION_DOWN, true, 2, 0},   {SELECTION_DOWN, true, 3, 0},
      {SELECTION_DOWN, true, 4, 1},   {SELECTION_LAST, true, 9, 6},
      {SELECTION_DOWN, false, 9, 6},  {SELECTION_LAST, false, 9, 6},
      {SELECTION_UP, true, 8, 6},     {SELECTION_FIRST, true, 0, 0},
  };
  const std::string me = std::to_string(id);
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.move) + " to " + std::to_string(step.selected));
    calls.clear();
    take_codes();
    EXPECT_EQ(objects_move_selection(manager(), node, step.move), step.moves);
    EXPECT_EQ(get_selected_line(id), step.selected);
    EXPECT_EQ(get_list_scroll(id), step.scroll);
    EXPECT_EQ(calls, step.moves ? std::vector<std::string>{"select " + me}
                                : std::vector<std::string>{});
    EXPECT_EQ(take_codes(), step.moves ? std::vector<int>{USER_EVENT_SELECT} : std::vector<int>{});
  }
  // Down with none selected picks line 0 too; a plain list or an empty one never moves.
  set_selected_line(id, -1);
  EXPECT_TRUE(objects_move_selection(manager(), node, SELECTION_DOWN));
  EXPECT_EQ(get_selected_line(id), 0);
  const int32_t plain = list(3, false);
  EXPECT_FALSE(objects_move_selection(manager(), objects_find(manager(), plain), SELECTION_DOWN));
  clear_list(id);
  EXPECT_FALSE(objects_move_selection(manager(), node, SELECTION_DOWN));
  EXPECT_FALSE(objects_move_selection(manager(), node, 99));
}

// The setters keep to what the lines allow and name lists alone.
TEST_F(Lists, ScrollAndSelectionKeepWithinTheLines) {
  const int32_t id = list(10, true);
  const int scrolls[][2] = {{-5, 0}, {0, 0}, {3, 3}, {6, 6}, {7, 6}, {300, 6}};
  for (const auto& s : scrolls) {
    set_list_scroll(id, s[0]);
    EXPECT_EQ(get_list_scroll(id), s[1]) << s[0];
  }
  // Selecting scrolls no further than needed; out-of-range lines change nothing; -1 clears.
  set_list_scroll(id, 3);
  set_selected_line(id, 5);
  EXPECT_EQ(get_list_scroll(id), 3);
  set_selected_line(id, 1);
  EXPECT_EQ(get_list_scroll(id), 1);
  set_selected_line(id, 8);
  EXPECT_EQ(get_list_scroll(id), 5);
  for (int bad : {10, 11, -2, 1000}) set_selected_line(id, bad);
  EXPECT_EQ(get_selected_line(id), 8);
  set_selected_line(id, -1);
  EXPECT_EQ(get_selected_line(id), -1);
  EXPECT_EQ(get_list_scroll(id), 5);

  // All lines fitting: the scroll is 0; a list shrunk or emptied keeps its scroll in bounds.
  const int32_t few = list(3, true);
  set_list_scroll(few, 2);
  EXPECT_EQ(get_list_scroll(few), 0);
  set_rect(id, 100, 100, 200, 5 + 8 * pitch_);
  EXPECT_EQ(get_list_scroll(id), 2);
  clear_list(id);
  EXPECT_EQ(get_selected_line(id), -1);
  EXPECT_EQ(get_list_scroll(id), 0);
  add_list_line(id, "again");
  EXPECT_EQ(get_list_scroll(id), 0);

  // A plain list does not scroll; unknown ids, groups and other kinds answer -1 and 0.
  const int32_t plain = list(10, false);
  set_selected_line(plain, 9);
  EXPECT_EQ(get_selected_line(plain), 9);
  EXPECT_EQ(get_list_scroll(plain), 0);
  const int32_t label = create_label(0, 0, 10, 10);
  const int32_t group = create_group();
  add_to_group(group, few);
  for (int32_t nothing : {label, group, 0, -1, 99999}) {
    set_list_scroll(nothing, 1);
    set_selected_line(nothing, 1);
    clear_list(nothing);
    EXPECT_EQ(get_selected_line(nothing), -1);
    EXPECT_EQ(get_list_scroll(nothing), 0);
  }
  // Groups reach selectable and the colour.
  set_list_selectable(group, 0);
  set_selection_colour(group, 0x123456);
  EXPECT_EQ(list_data(objects_find(manager(), few))->selectable, 0);
  EXPECT_EQ(list_data(objects_find(manager(), few))->selection_colour, 0x123456u);
  // The selection colour is a look: copied list to list, never the selection or the scroll.
  copy_looks(id, few);
  EXPECT_EQ(list_band_colour(list_data(objects_find(manager(), id))), 0x123456u);
  EXPECT_EQ(get_selected_line(id), -1);
  EXPECT_EQ(list_data(objects_find(manager(), id))->selectable, 1);
}

class ListPixels : public Lists, public testing::WithParamInterface<Renderer> {
 protected:
  void SetUp() override {
    Lists::SetUp();
    set_clear_colour(kClear.r, kClear.g, kClear.b, 0);
  }
  void draw() {
    clear_screen();
    GetParam().render(manager());
  }
  static bool only(const std::vector<Rgba>& pixels, Rgba colour) {
    for (const Rgba& p : pixels)
      if (p != colour) return false;
    return true;
  }
};

// The selected line sits on a band the list's width and the line's height, under its text; the
// rest of the view is as a plain list holding just the lines shown.
TEST_P(ListPixels, TheBandAndTheShownLinesAreThoseOfAPlainListOfTheSameLines) {
  const int32_t id = list(10, true, 20);  // 20 rows more: the fifth line fits in part only
  set_list_scroll(id, 3);
  set_selected_line(id, 4);
  draw();
  const int band_top = 100 + 5 + pitch_;
  EXPECT_TRUE(only(pixels_in(100, band_top, 5, h_), kBand));              // left of the text
  EXPECT_TRUE(only(pixels_in(295, band_top, 5, h_), kBand));              // its right end
  EXPECT_TRUE(only(pixels_in(100, band_top - 5, 200, 5), kWhite));        // the gap above
  EXPECT_TRUE(only(pixels_in(100, band_top + h_, 200, 5), kWhite));       // the gap below
  EXPECT_TRUE(only(pixels_in(300, band_top, 20, h_), kClear));            // nothing past the list
  const std::vector<Rgba> scrolled = pixels_in(100, 100, 200, 5 + 5 * pitch_ + 20);
  // The partly fitting line is not drawn: the rows below the fourth line are the background.
  EXPECT_TRUE(only(pixels_in(100, 100 + 4 * pitch_, 200, 20), kWhite));

  remove_object(id);
  const int32_t plain = create_list(100, 100, 200, 5 + 4 * pitch_ + 15);
  set_fill_colour(plain, pack_colour(255, 255, 255));
  for (int i = 3; i < 7; ++i) add_list_line(plain, ("Line " + std::to_string(i)).c_str());
  set_selected_line(plain, 1);
  draw();
  EXPECT_EQ(pixels_in(100, 100, 200, 5 + 5 * pitch_ + 20), scrolled);
}

// A list that scrolls keeps its lines within its rectangle; a plain one runs past its bottom and
// right edges as before. A clipping parent cuts a scrolling list's lines at its top and bottom.
TEST_P(ListPixels, ScrollingListsClipTheirLinesAndPlainOnesRunPast) {
  const std::string wide(40, 'W');
  for (bool scrolls : {false, true}) {
    SCOPED_TRACE(scrolls ? "scrolling" : "plain");
    const int32_t id = create_list(100, 100, 100, 5 + pitch_);  // one line fits
    set_fill_colour(id, pack_colour(255, 255, 255));
    add_list_line(id, wide.c_str());
    add_list_line(id, wide.c_str());
    if (scrolls) set_list_selectable(id, 1);
    draw();
    EXPECT_EQ(only(pixels_in(200, 105, 100, h_), kClear), scrolls);           // right of it
    EXPECT_EQ(only(pixels_in(100, 105 + pitch_, 100, h_), kClear), scrolls);  // below it
    remove_object(id);
  }

  // A clipping parent ending 10 rows into the second line: those rows show, none below.
  const int32_t parent = create_panel(100, 100, 200, 5 + pitch_ + 10);
  set_fill_colour(parent, pack_colour(0, 0, 0));
  set_clip(parent, 1);
  const int32_t child = list(10, true);
  set_rect(child, 0, 0, 200, 5 + 4 * pitch_);
  attach_child(parent, child);
  draw();
  EXPECT_FALSE(only(pixels_in(100, 100 + 5 + pitch_, 200, 10), kWhite));
  EXPECT_TRUE(only(pixels_in(100, 100 + 5 + pitch_ + 10, 300, 3 * pitch_), kClear));
}

// Emptied, a list shows its background alone, band and lines gone.
TEST_P(ListPixels, AClearedListShowsItsBackgroundAlone) {
  const int32_t id = list(10, true);
  set_selected_line(id, 6);
  draw();
  EXPECT_FALSE(only(pixels_in(100, 100, 200, 5 + 4 * pitch_ - 5), kWhite));
  clear_list(id);
  draw();
  EXPECT_TRUE(only(pixels_in(100, 100, 200, 5 + 4 * pitch_ - 5), kWhite));
  add_list_line(id, "back");
  set_selection_colour(id, pack_colour(0, 255, 0));
  set_selected_line(id, 0);
  draw();
  EXPECT_TRUE(only(pixels_in(100, 105, 5, h_), rgb(0, 255, 0)));
}

INSTANTIATE_TEST_SUITE_P(Lists, ListPixels, testing::ValuesIn(kRenderers), renderer_name);

}  // namespace
