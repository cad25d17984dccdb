// Keyboard and gamepad focus: candidates, moves in order and by direction, activation and cancel
// as the pointer's own steps, the pointer and keys together, and focus dropped when its object
// stops being a candidate. Keys and joystick events go through SDL's queue and the event pump.
#include <GL/gl.h>
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "nuvra.h"
#include "tests/support/events.h"
#include "tests/support/window.h"

namespace {

// Each logs with the state of the object it was given to.
void on_hover() { log_call_with_state("hover"); }
void on_press() { log_call_with_state("press"); }
void on_leave() { log_call_with_state("leave"); }
void on_enter() { log_call_with_state("enter"); }
void on_click() { log_call_with_state("click"); }

uint32_t focused() {
  uint32_t id = 12345;
  query_object(QUERY_ID, QUERY_FOCUS, &id);
  return id;
}

// Everything queued taken through the pump; the user events it met, as "code id".
std::vector<std::string> pump() {
  std::vector<std::string> events;
  SDL_Event event;
  while (poll_event(&event))
    if (event.type == SDL_USEREVENT)
      events.push_back(std::to_string(event.user.code) + " " +
                       std::to_string(event_object_id(&event)));
  return events;
}

uint8_t state_of(int32_t id) { return objects_find(&g_system->objects, id)->state; }

int32_t watched_button(int x, int y, int w, int h) {
  const int32_t id = create_button(x, y, w, h);
  set_callback(id, ON_HOVER, on_hover);
  set_callback(id, ON_PRESS, on_press);
  set_callback(id, ON_LEAVE, on_leave);
  set_callback(id, ON_ENTER, on_enter);
  set_callback(id, ON_CLICK, on_click);
  return id;
}

// A real window, the frame-rate tick stopped, and the queue emptied of what opening it left.
class Focus : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    stop_frame_rate_tick();
    pump();
    calls.clear();
  }
};

// ---- The navigation table

// Eight buttons in a 3 x 3 grid with the middle cell empty, 100 x 50 each, 150 apart across and
// 100 down; C is hidden and G is not focusable:
//     A B C
//     D . E
//     F G H
constexpr int kCell[8][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};

struct NavCase {
  char from;  // '-': none focused
  uint8_t action;
  char to;
  bool scoped;  // navigation kept to the group of A, B, E and G
};
// Centres: columns at x 100, 250, 400; rows at y 75, 175, 275.
constexpr NavCase kNavCases[] = {
    // Nothing focused: the first or the last, and a direction takes the first.
    {'-', NAV_NEXT, 'A', false}, {'-', NAV_PREVIOUS, 'H', false}, {'-', NAV_UP, 'A', false},
    {'-', NAV_RIGHT, 'A', false},
    // In order, wrapping, past the hidden C and the unfocusable G.
    {'A', NAV_NEXT, 'B', false}, {'A', NAV_PREVIOUS, 'H', false}, {'B', NAV_NEXT, 'D', false},
    {'H', NAV_NEXT, 'A', false}, {'H', NAV_PREVIOUS, 'F', false}, {'F', NAV_NEXT, 'H', false},
    // Directions: the nearest centre within 45°.
    {'A', NAV_RIGHT, 'B', false}, {'A', NAV_DOWN, 'D', false}, {'D', NAV_UP, 'A', false},
    {'E', NAV_DOWN, 'H', false}, {'H', NAV_UP, 'E', false}, {'H', NAV_LEFT, 'F', false},
    {'F', NAV_RIGHT, 'H', false}, {'F', NAV_UP, 'D', false},
    // B at dx 150, dy -100 is within 45° and nearer than E or F straight across.
    {'D', NAV_RIGHT, 'B', false}, {'E', NAV_LEFT, 'B', false},
    // Over the gap: F and H lie at the same distance; F comes first in traversal order.
    {'B', NAV_DOWN, 'F', false},
    // Nothing that way (C hidden above E; G below B is not focusable): focus stays.
    {'A', NAV_LEFT, 'A', false}, {'A', NAV_UP, 'A', false}, {'E', NAV_UP, 'E', false},
    {'E', NAV_RIGHT, 'E', false}, {'H', NAV_DOWN, 'H', false}, {'B', NAV_UP, 'B', false},
    // The scope confines: A, B and E alone are candidates.
    {'A', NAV_NEXT, 'B', true}, {'A', NAV_PREVIOUS, 'E', true}, {'E', NAV_NEXT, 'A', true},
    {'A', NAV_DOWN, 'A', true}, {'B', NAV_RIGHT, 'E', true}, {'E', NAV_LEFT, 'B', true},
    {'-', NAV_PREVIOUS, 'E', true},
};

// How each table is driven: one step of an action, through the queue and the pump.
using Driver = std::function<void(uint8_t action)>;

class NavigationTable : public Focus {
 protected:
  void SetUp() override {
    Focus::SetUp();
    for (int i = 0; i < 8; ++i)
      grid[i] = create_button(50 + kCell[i][0] * 150, 50 + kCell[i][1] * 100, 100, 50);
    for (int i = 0; i < 8; ++i)
      if (i != 6) set_focusable(grid[i], 1);
    hide_object(grid[2]);
    scope = create_group();
    for (int i : {0, 1, 4, 6}) add_to_group(scope, grid[i]);
  }
  int32_t id_of(char name) const { return name == '-' ? 0 : grid[name - 'A']; }

  void run(const Driver& drive, bool directions_only) {
    for (const NavCase& c : kNavCases) {
      if (directions_only && (c.action == NAV_NEXT || c.action == NAV_PREVIOUS)) continue;
      SCOPED_TRACE(std::string(1, c.from) + " action " + std::to_string(c.action) +
                   (c.scoped ? " scoped" : ""));
      set_focus_scope(0);
      set_focus(id_of(c.from));
      set_focus_scope(c.scoped ? scope : 0);
      ASSERT_EQ(focused(), uint32_t(id_of(c.from)));
      drive(c.action);
      pump();
      EXPECT_EQ(focused(), uint32_t(id_of(c.to)));
    }
  }
  int32_t grid[8] = {};
  int32_t scope = 0;
};

TEST_F(NavigationTable, ByNavigate) {
  run([](uint8_t action) { navigate(action); }, false);
}

TEST_F(NavigationTable, ByKeys) {
  run(
      [](uint8_t action) {
        switch (action) {
          case NAV_NEXT: return push_stroke(SDLK_TAB);
          case NAV_PREVIOUS: return push_stroke(SDLK_TAB, KMOD_LSHIFT);
          case NAV_UP: return push_stroke(SDLK_UP);
          case NAV_DOWN: return push_stroke(SDLK_DOWN);
          case NAV_LEFT: return push_stroke(SDLK_LEFT);
          default: return push_stroke(SDLK_RIGHT);
        }
      },
      false);
}

TEST_F(NavigationTable, ByTheGamepadsHat) {
  enable_gamepad();
  run(
      [](uint8_t action) {
        const Uint8 hat[] = {0, 0, 0, SDL_HAT_UP, SDL_HAT_DOWN, SDL_HAT_LEFT, SDL_HAT_RIGHT};
        push_hat(hat[action]);
        push_hat(SDL_HAT_CENTERED);
      },
      true);
}

TEST_F(NavigationTable, ByTheGamepadsAxes) {
  enable_gamepad();
  run(
      [](uint8_t action) {
        const Uint8 axis = action == NAV_LEFT || action == NAV_RIGHT ? 0 : 1;
        const Sint16 far = action == NAV_UP || action == NAV_LEFT ? -16384 : 32767;
        push_axis(axis, far);
        push_axis(axis, 0);
      },
      true);
}

// ---- Focus as the pointer's steps

struct Observed {
  std::vector<std::string> calls, events;
  std::vector<uint8_t> states;
  uint32_t current;
  uint8_t checked;
};

// Two watched buttons, the second a toggle, driven through one script of steps; each step is the
// pointer's or the keys' way of doing the same thing.
Observed drive_two(const std::function<void(int32_t, int32_t, int step)>& step) {
  const int32_t p = watched_button(50, 50, 100, 50), q = watched_button(250, 50, 100, 50);
  set_toggle(q, 1);
  Observed seen;
  calls.clear();
  for (int i = 0; i < 5; ++i) {
    step(p, q, i);
    for (const std::string& e : pump()) seen.events.push_back(e);
  }
  seen.calls = calls;
  seen.states = {state_of(p), state_of(q)};
  seen.current = g_system->objects.current_id;
  seen.checked = get_checked(q);
  return seen;
}

TEST_F(Focus, MovesActivationAndCancelGiveWhatThePointersSameMovesGive) {
  // Onto P, onto Q, press Q, release it, then off everything.
  const Observed pointer = drive_two([](int32_t, int32_t, int step) {
    const int at[][2] = {{60, 60}, {260, 60}, {260, 60}, {260, 60}, {600, 500}};
    if (step == 2)
      push_button(SDL_MOUSEBUTTONDOWN, at[step][0], at[step][1]);
    else if (step == 3)
      push_button(SDL_MOUSEBUTTONUP, at[step][0], at[step][1]);
    else
      push_motion(at[step][0], at[step][1]);
  });
  for (int32_t id : {1, 2}) remove_object(id);

  const Observed keys = drive_two([](int32_t p, int32_t q, int step) {
    if (step == 0) {
      set_focusable(p, 1);
      set_focusable(q, 1);
      push_stroke(SDLK_TAB);
    }
    if (step == 1) push_key(SDLK_RIGHT);
    if (step == 2) push_key(SDLK_RETURN);
    if (step == 3) push_key(SDLK_RETURN, SDL_KEYUP);
    if (step == 4) push_key(SDLK_ESCAPE);
  });

  // Ids 3 and 4 for the keys' pair: compare with the names shifted.
  auto shifted = [](std::vector<std::string> lines) {
    for (std::string& line : lines)
      for (auto [from, to] : {std::pair{" 3", " 1"}, std::pair{" 4", " 2"}})
        if (size_t at = line.find(from); at != std::string::npos && at + 2 <= line.size() &&
                                          (at + 2 == line.size() || line[at + 2] == ' '))
          line.replace(at, 2, to);
    return lines;
  };
  const std::vector<std::string> expected_calls = {
      "hover 1 1", "enter 1 1", "leave 1 1", "hover 2 1", "enter 2 1",
      "press 2 2", "hover 2 1", "click 2 1", "leave 2 1"};
  EXPECT_EQ(pointer.calls, expected_calls);
  EXPECT_EQ(shifted(keys.calls), expected_calls);
  EXPECT_EQ(pointer.events, (std::vector<std::string>{"1 1", "1 2", "2 2", "1 2", "6 2"}));
  EXPECT_EQ(shifted(keys.events), pointer.events);
  EXPECT_EQ(keys.states, pointer.states);
  EXPECT_EQ(keys.states, (std::vector<uint8_t>{STATE_NORMAL, STATE_NORMAL}));
  EXPECT_EQ(pointer.current, 0u);
  EXPECT_EQ(keys.current, 0u);
  EXPECT_EQ(keys.checked, 1);
  EXPECT_EQ(pointer.checked, 1);
  EXPECT_EQ(focused(), 0u) << "Escape cleared focus";
}

struct ActivationCase {
  const char* name;
  std::vector<uint8_t> actions;  // after focusing the first of two buttons
  std::vector<std::string> calls;
};

TEST_F(Focus, AnActivateUpClicksOnlyAfterAnActivateDownOnTheSameFocus) {
  const int32_t a = watched_button(50, 50, 100, 50), b = watched_button(250, 50, 100, 50);
  set_focusable(a, 1);
  set_focusable(b, 1);
  const std::string ia = std::to_string(a), ib = std::to_string(b);
  const ActivationCase cases[] = {
      {"down then up", {NAV_ACTIVATE_DOWN, NAV_ACTIVATE_UP},
       {"press " + ia + " 2", "hover " + ia + " 1", "click " + ia + " 1"}},
      {"an up alone releases, clicking nothing", {NAV_ACTIVATE_UP}, {"hover " + ia + " 1"}},
      {"a repeated down presses again", {NAV_ACTIVATE_DOWN, NAV_ACTIVATE_DOWN, NAV_ACTIVATE_UP},
       {"press " + ia + " 2", "press " + ia + " 2", "hover " + ia + " 1", "click " + ia + " 1"}},
      {"focus moved between down and up",
       {NAV_ACTIVATE_DOWN, NAV_NEXT, NAV_PREVIOUS, NAV_ACTIVATE_UP},
       {"press " + ia + " 2", "hover " + ib + " 1", "enter " + ib + " 1", "leave " + ib + " 1",
        "hover " + ia + " 1", "enter " + ia + " 1", "hover " + ia + " 1"}},
      {"a second up after a click clicks nothing", {NAV_ACTIVATE_DOWN, NAV_ACTIVATE_UP,
                                                    NAV_ACTIVATE_UP},
       {"press " + ia + " 2", "hover " + ia + " 1", "click " + ia + " 1", "hover " + ia + " 1"}},
  };
  for (const ActivationCase& c : cases) {
    SCOPED_TRACE(c.name);
    set_focus(a);
    calls.clear();
    for (uint8_t action : c.actions) navigate(action);
    EXPECT_EQ(calls, c.calls);
    pump();
  }
}

// ---- Pointer and keys together

TEST_F(Focus, APressFocusesSilentlyMotionKeepsFocusAndTabGoesOnFromThere) {
  const int32_t a = watched_button(50, 50, 100, 50), b = watched_button(250, 50, 100, 50),
                c = watched_button(450, 50, 100, 50), plain = watched_button(50, 300, 100, 50);
  for (int32_t id : {a, b, c}) set_focusable(id, 1);
  const std::string ib = std::to_string(b), ic = std::to_string(c);

  push_motion(260, 60);
  push_button(SDL_MOUSEBUTTONDOWN, 260, 60);
  EXPECT_EQ(pump(), (std::vector<std::string>{"1 " + ib, "2 " + ib}));
  EXPECT_EQ(calls, (std::vector<std::string>{"hover " + ib + " 1", "enter " + ib + " 1",
                                             "press " + ib + " 2"}))
      << "the press focuses with nothing of its own";
  EXPECT_EQ(focused(), uint32_t(b));

  // A press on an object that takes no focus leaves focus where it was.
  push_button(SDL_MOUSEBUTTONUP, 260, 60);
  push_motion(60, 310);
  push_button(SDL_MOUSEBUTTONDOWN, 60, 310);
  push_button(SDL_MOUSEBUTTONUP, 60, 310);
  pump();
  EXPECT_EQ(focused(), uint32_t(b));
  EXPECT_EQ(state_of(b), STATE_NORMAL) << "the pointer left it, by today's rules";
  EXPECT_EQ(state_of(plain), STATE_HOVER);

  // Motion over another focusable object does not focus it.
  push_motion(60, 60);
  pump();
  EXPECT_EQ(focused(), uint32_t(b));
  EXPECT_EQ(state_of(a), STATE_HOVER);

  calls.clear();
  push_stroke(SDLK_TAB);
  pump();
  EXPECT_EQ(focused(), uint32_t(c)) << "Tab goes on from the focused object";
  EXPECT_EQ(calls, (std::vector<std::string>{"hover " + ic + " 1", "enter " + ic + " 1"}))
      << "b, no longer in hover, has no leave";
}

TEST_F(Focus, APressOnOverlappingCandidatesFocusesTheLastInTraversalOrder) {
  const int32_t under = create_button(50, 50, 200, 200), over = create_button(100, 100, 50, 50);
  const int32_t disabled = create_button(100, 100, 50, 50);
  for (int32_t id : {under, over, disabled}) set_focusable(id, 1);
  set_enabled(disabled, 0);
  push_button(SDL_MOUSEBUTTONDOWN, 120, 120);
  pump();
  EXPECT_EQ(focused(), uint32_t(over)) << "the disabled one on top is no candidate";
  EXPECT_EQ(state_of(under), STATE_PRESSED);
  EXPECT_EQ(state_of(over), STATE_PRESSED);
}

// ---- The gamepad

TEST_F(Focus, GamepadAxesActOncePerCrossingAndButtonsActivateAndCancel) {
  const int32_t a = watched_button(50, 50, 100, 50), b = watched_button(250, 50, 100, 50),
                c = watched_button(450, 50, 100, 50);
  for (int32_t id : {a, b, c}) set_focusable(id, 1);

  // Before enable_gamepad joystick events do nothing.
  push_hat(SDL_HAT_RIGHT);
  push_joy_button(0, SDL_JOYBUTTONDOWN);
  pump();
  EXPECT_EQ(focused(), 0u);
  EXPECT_TRUE(calls.empty());

  enable_gamepad();
  set_focus(a);
  struct AxisStep {
    Sint16 value;
    int32_t focus;
  };
  const AxisStep steps[] = {
      {16383, a},   // below half range
      {16384, b},   // crossing
      {30000, b},   // held: no second step
      {32767, b},   // still held
      {8000, b},    // back below: re-armed
      {20000, c},   // crossing again
      {-20000, b},  // straight across to the other side
      {-16384, b},  // held there
  };
  for (const AxisStep& s : steps) {
    SCOPED_TRACE(s.value);
    push_axis(0, s.value);
    pump();
    EXPECT_EQ(focused(), uint32_t(s.focus));
  }
  // Each joystick's axes apart, and axes past the first two move nothing.
  push_axis(0, 20000, 1);
  push_axis(2, 20000);
  pump();
  EXPECT_EQ(focused(), uint32_t(c));

  calls.clear();
  push_joy_button(0, SDL_JOYBUTTONDOWN);
  push_joy_button(0, SDL_JOYBUTTONUP);
  push_joy_button(2, SDL_JOYBUTTONDOWN);  // no action
  push_joy_button(1, SDL_JOYBUTTONUP);    // only its down cancels
  pump();
  const std::string ic = std::to_string(c);
  EXPECT_EQ(calls, (std::vector<std::string>{"press " + ic + " 2", "hover " + ic + " 1",
                                             "click " + ic + " 1"}));
  push_joy_button(1, SDL_JOYBUTTONDOWN);
  pump();
  EXPECT_EQ(focused(), 0u);
  EXPECT_EQ(calls.back(), "leave " + ic + " 1");
}

// ---- Keys on a focused list

void on_select() { log_call_with_state("select"); }

// A selectable list of ten lines, four of them fitting, between a focusable button above it and
// one below it.
class FocusedList : public Focus {
 protected:
  void SetUp() override {
    Focus::SetUp();
    const int pitch = TTF_FontHeight(g_system->objects.font) + 5;
    above = create_button(100, 20, 200, 50);
    list = create_list(100, 100, 200, 4 * pitch);
    below = create_button(100, 120 + 4 * pitch, 200, 50);
    for (int i = 0; i < 10; ++i) add_list_line(list, ("Line " + std::to_string(i)).c_str());
    set_focusable(above, 1);
    set_focusable(below, 1);
    set_list_selectable(list, 1);
    set_callback(list, ON_SELECT, on_select);
  }

  enum Move { kUp, kDown, kHome, kEnd };
  // Up and Down with none selected pick line 0; at the ends nothing happens; the view follows the
  // selection, scrolling no further than needed; focus never leaves the list.
  void run(const std::function<void(Move)>& drive) {
    struct Step {
      Move move;
      bool moves;
      int selected, scroll;
    };
    const Step steps[] = {
        {kUp, true, 0, 0},    {kUp, false, 0, 0},  {kHome, false, 0, 0}, {kDown, true, 1, 0},
        {kDown, true, 2, 0},  {kDown, true, 3, 0}, {kDown, true, 4, 1},  {kEnd, true, 9, 6},
        {kDown, false, 9, 6}, {kEnd, false, 9, 6}, {kUp, true, 8, 6},    {kHome, true, 0, 0},
    };
    push_stroke(SDLK_TAB);
    push_stroke(SDLK_TAB);
    pump();
    ASSERT_EQ(focused(), uint32_t(list)) << "Tab reaches the list in traversal order";
    const std::string me = std::to_string(list);
    for (const Step& step : steps) {
      SCOPED_TRACE(std::to_string(step.move) + " to " + std::to_string(step.selected));
      calls.clear();
      drive(step.move);
      EXPECT_EQ(pump(), step.moves ? std::vector<std::string>{"5 " + me}
                                   : std::vector<std::string>{});
      EXPECT_EQ(calls, step.moves ? std::vector<std::string>{"select " + me + " 1"}
                                  : std::vector<std::string>{});
      EXPECT_EQ(get_selected_line(list), step.selected);
      EXPECT_EQ(get_list_scroll(list), step.scroll);
      EXPECT_EQ(focused(), uint32_t(list));
    }
    // Down with none selected picks line 0 too.
    set_selected_line(list, -1);
    drive(kDown);
    pump();
    EXPECT_EQ(get_selected_line(list), 0);
    EXPECT_EQ(focused(), uint32_t(list));
  }
  // Home and End are keys whatever drives Up and Down.
  static void home_or_end(Move move) { push_stroke(move == kHome ? SDLK_HOME : SDLK_END); }

  int32_t above = 0, list = 0, below = 0;
};

TEST_F(FocusedList, KeysMoveTheSelectionToTheEndsAndTheViewFollows) {
  run([](Move move) {
    const SDLKey keys[] = {SDLK_UP, SDLK_DOWN, SDLK_HOME, SDLK_END};
    push_stroke(keys[move]);
  });
}

TEST_F(FocusedList, NavigateUpAndDownMoveTheSelection) {
  run([](Move move) {
    if (move == kUp || move == kDown) return navigate(move == kUp ? NAV_UP : NAV_DOWN);
    home_or_end(move);
  });
}

TEST_F(FocusedList, TheGamepadsHatMovesTheSelection) {
  enable_gamepad();
  run([](Move move) {
    if (move != kUp && move != kDown) return home_or_end(move);
    push_hat(move == kUp ? SDL_HAT_UP : SDL_HAT_DOWN);
    push_hat(SDL_HAT_CENTERED);
  });
}

TEST_F(FocusedList, TheGamepadsAxisMovesTheSelection) {
  enable_gamepad();
  run([](Move move) {
    if (move != kUp && move != kDown) return home_or_end(move);
    push_axis(1, move == kUp ? -16384 : 32767);
    push_axis(1, 0);
  });
}

// Tab and Shift-Tab pass through the list, plain lists take no focus, and Home and End do
// nothing while a button has focus. An empty list keeps focus and moves nothing.
TEST_F(FocusedList, TabReachesSelectableListsAloneAndAnEmptyListMovesNothing) {
  const int32_t plain = create_list(400, 100, 200, 200);
  add_list_line(plain, "plain");
  struct Step {
    SDLKey key;
    SDLMod mod;
    int32_t focus;
  };
  const Step steps[] = {{SDLK_TAB, KMOD_NONE, above},   {SDLK_HOME, KMOD_NONE, above},
                        {SDLK_END, KMOD_NONE, above},   {SDLK_TAB, KMOD_NONE, list},
                        {SDLK_TAB, KMOD_NONE, below},   {SDLK_TAB, KMOD_NONE, above},
                        {SDLK_TAB, KMOD_LSHIFT, below}, {SDLK_TAB, KMOD_LSHIFT, list},
                        {SDLK_ESCAPE, KMOD_NONE, 0}};
  for (const Step& step : steps) {
    push_stroke(step.key, step.mod);
    pump();
    EXPECT_EQ(focused(), uint32_t(step.focus)) << step.key;
  }
  EXPECT_EQ(get_selected_line(list), -1);
  EXPECT_TRUE(calls.empty());

  clear_list(list);
  set_focus(list);
  pump();
  for (SDLKey key : {SDLK_UP, SDLK_DOWN, SDLK_HOME, SDLK_END}) push_stroke(key);
  EXPECT_TRUE(pump().empty());
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(focused(), uint32_t(list));
  EXPECT_EQ(get_selected_line(list), -1);
}

// A press on a selectable list focuses it, with nothing else made focusable, and the keys go on
// from the line it picked. Made unselectable while focused, the list loses focus silently; keys
// then move focus, not its selection; selectable again, it is not refocused.
TEST_F(Focus, APressFocusesASelectableListAndUnselectableItLetsFocusGo) {
  const int pitch = TTF_FontHeight(g_system->objects.font) + 5;
  const int32_t list = create_list(100, 100, 200, 4 * pitch);
  for (int i = 0; i < 10; ++i) add_list_line(list, ("Line " + std::to_string(i)).c_str());
  set_list_selectable(list, 1);
  set_callback(list, ON_SELECT, on_select);
  set_callback(list, ON_LEAVE, on_leave);
  push_motion(150, 105 + 2 * pitch);
  push_button(SDL_MOUSEBUTTONDOWN, 150, 105 + 2 * pitch);
  push_button(SDL_MOUSEBUTTONUP, 150, 105 + 2 * pitch);
  pump();
  EXPECT_EQ(get_selected_line(list), 2);
  EXPECT_EQ(focused(), uint32_t(list));
  push_stroke(SDLK_DOWN);
  pump();
  EXPECT_EQ(get_selected_line(list), 3);

  calls.clear();
  set_list_selectable(list, 0);
  EXPECT_EQ(focused(), 0u);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(pump().empty());
  EXPECT_EQ(state_of(list), STATE_NORMAL) << "its hover went, silently";

  const int32_t button = create_button(100, 300, 200, 50);
  set_focusable(button, 1);
  for (SDLKey key : {SDLK_UP, SDLK_DOWN, SDLK_HOME, SDLK_END}) push_stroke(key);
  pump();
  EXPECT_EQ(focused(), uint32_t(button)) << "Up took the first candidate";
  EXPECT_EQ(get_selected_line(list), 3);
  EXPECT_TRUE(calls.empty());

  set_list_selectable(list, 1);
  EXPECT_EQ(focused(), uint32_t(button));
  push_stroke(SDLK_TAB);
  pump();
  EXPECT_EQ(focused(), uint32_t(list));
}

// ---- Nothing focusable: keys change nothing

TEST_F(Focus, WithoutFocusableObjectsKeysAndTheGamepadChangeNothing) {
  set_clear_colour(0, 0, 64, 0);
  const int32_t a = watched_button(50, 50, 100, 50), b = watched_button(250, 50, 100, 50);
  set_state_colours(-1, 0, 0, 0);  // a group handle naming nothing: no change
  for (int32_t id : {a, b}) set_state_colours(id, 0x0000ff, 0x00ff00, 0xff0000);
  push_motion(60, 60);
  pump();
  calls.clear();
  clear_screen();
  render_frame();
  const std::vector<Rgba> before = pixels_in(0, 0, 400, 150);
  enable_gamepad();

  for (SDLKey key : {SDLK_TAB, SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_RETURN,
                     SDLK_KP_ENTER, SDLK_SPACE, SDLK_ESCAPE})
    push_stroke(key);
  push_stroke(SDLK_TAB, KMOD_LSHIFT);
  push_hat(SDL_HAT_DOWN);
  push_axis(0, 32767);
  push_joy_button(0, SDL_JOYBUTTONDOWN);
  push_joy_button(0, SDL_JOYBUTTONUP);
  push_joy_button(1, SDL_JOYBUTTONDOWN);
  EXPECT_TRUE(pump().empty());
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(state_of(a), STATE_HOVER);
  EXPECT_EQ(state_of(b), STATE_NORMAL);
  EXPECT_EQ(g_system->objects.current_id, uint32_t(a));
  EXPECT_EQ(focused(), 0u);
  clear_screen();
  render_frame();
  EXPECT_EQ(pixels_in(0, 0, 400, 150), before);
}

// ---- The focused look

TEST_F(Focus, TheFocusedObjectShowsItsHoverLookUntilFocusLeaves) {
  set_clear_colour(0, 0, 0, 0);
  const int32_t a = create_button(50, 50, 100, 50), b = create_button(250, 50, 100, 50);
  const int32_t both = create_group();
  add_to_group(both, a);
  add_to_group(both, b);
  set_state_colours(both, pack_colour(0, 0, 255), pack_colour(0, 255, 0), pack_colour(255, 0, 0));
  set_focusable(both, 1);
  auto looks = [&] {
    pump();
    clear_screen();
    render_frame();
    return std::vector<Rgba>{pixel_at(100, 75), pixel_at(300, 75)};
  };
  const Rgba blue = rgb(0, 0, 255), green = rgb(0, 255, 0), red = rgb(255, 0, 0);
  EXPECT_EQ(looks(), (std::vector<Rgba>{blue, blue}));
  push_stroke(SDLK_TAB);
  EXPECT_EQ(looks(), (std::vector<Rgba>{green, blue}));
  push_key(SDLK_RIGHT);
  EXPECT_EQ(looks(), (std::vector<Rgba>{blue, green}));
  push_key(SDLK_SPACE);
  EXPECT_EQ(looks(), (std::vector<Rgba>{blue, red}));
  push_key(SDLK_SPACE, SDL_KEYUP);
  EXPECT_EQ(looks(), (std::vector<Rgba>{blue, green}));
  push_key(SDLK_ESCAPE);
  EXPECT_EQ(looks(), (std::vector<Rgba>{blue, blue}));
}

// ---- set_focus, the query, the scope

TEST_F(Focus, SetFocusStepsOntoCandidatesOnlyAndTheQueryNamesTheFocusedObject) {
  const int32_t a = watched_button(50, 50, 100, 50), b = watched_button(250, 50, 100, 50);
  const int32_t label = create_label(50, 200, 100, 50);
  set_focusable(a, 1);
  set_focusable(label, 1);  // labels take no focus
  const std::string ia = std::to_string(a);

  ObjectNode record{};
  uint8_t kind = 99;
  query_object(QUERY_KIND, QUERY_FOCUS, &kind);
  EXPECT_EQ(kind, 99) << "none focused: no kind";

  const uint32_t changes = g_system->objects.draw_changes;
  set_focus(a);
  EXPECT_NE(g_system->objects.draw_changes, changes) << "a focus move is a change to draw";
  EXPECT_EQ(calls, (std::vector<std::string>{"hover " + ia + " 1", "enter " + ia + " 1"}));
  query_object(QUERY_RECORD, QUERY_FOCUS, &record);
  query_object(QUERY_KIND, QUERY_FOCUS, &kind);
  EXPECT_EQ(record.id, uint32_t(a));
  EXPECT_EQ(record.state, STATE_HOVER);
  EXPECT_EQ(kind, KIND_BUTTON);

  calls.clear();
  for (int32_t other : {a, b, label, 9999, -5, int32_t(create_group())}) set_focus(other);
  EXPECT_TRUE(calls.empty()) << "the focused one again, or no candidate: nothing";
  EXPECT_EQ(focused(), uint32_t(a));

  set_focus(0);
  EXPECT_EQ(calls, std::vector<std::string>{"leave " + ia + " 1"});
  EXPECT_EQ(focused(), 0u);
  EXPECT_EQ(state_of(a), STATE_NORMAL);
  EXPECT_EQ(g_system->objects.current_id, 0u);

  // The other forms reach the same.
  system_set_focus(g_system, a);
  objects_navigate(&g_system->objects, NAV_CANCEL);
  EXPECT_EQ(focused(), 0u);
  system_navigate(g_system, 256 + NAV_NEXT);  // cut to 8 bits
  EXPECT_EQ(focused(), uint32_t(a));
  navigate(0);
  navigate(10);
  EXPECT_EQ(focused(), uint32_t(a));
}

TEST_F(Focus, AScopeNamingNothingOrEmptiedLeavesNoCandidates) {
  const int32_t a = create_button(50, 50, 100, 50), b = create_button(250, 50, 100, 50);
  set_focusable(a, 1);
  set_focusable(b, 1);
  const int32_t group = create_group();
  add_to_group(group, b);

  set_focus(a);
  set_focus_scope(group);
  EXPECT_EQ(focused(), 0u) << "out of scope: dropped";
  EXPECT_EQ(state_of(a), STATE_NORMAL);
  navigate(NAV_NEXT);
  EXPECT_EQ(focused(), uint32_t(b));

  set_focus_scope(a);  // an object, not a group: nothing changes
  EXPECT_EQ(g_system->objects.focus_scope, group);

  remove_object(b);  // the group's one member gone
  for (uint8_t action : {NAV_NEXT, NAV_PREVIOUS, NAV_DOWN, NAV_ACTIVATE_DOWN}) navigate(action);
  EXPECT_EQ(focused(), 0u);

  set_focus_scope(int32_t(0x80007000u));  // no such group
  navigate(NAV_NEXT);
  set_focus(a);
  EXPECT_EQ(focused(), 0u);

  set_focus_scope(0);
  navigate(NAV_NEXT);
  EXPECT_EQ(focused(), uint32_t(a));
}

// ---- Focus dropped when its object stops being a candidate

struct DropCase {
  const char* name;
  std::function<void(int32_t focus, int32_t parent)> make_no_candidate;
  std::function<void(int32_t focus, int32_t parent)> make_candidate_again;  // or nothing
};

TEST_F(Focus, FocusIsDroppedSilentlyWhenItsObjectStopsBeingACandidate) {
  const DropCase cases[] = {
      {"hidden", [](int32_t f, int32_t) { hide_object(f); },
       [](int32_t f, int32_t) { show_object(f); }},
      {"its parent hidden", [](int32_t, int32_t p) { set_visible(p, 0); },
       [](int32_t, int32_t p) { set_visible(p, 1); }},
      {"disabled", [](int32_t f, int32_t) { set_enabled(f, 0); },
       [](int32_t f, int32_t) { set_enabled(f, 1); }},
      {"made unfocusable", [](int32_t f, int32_t) { set_focusable(f, 0); },
       [](int32_t f, int32_t) { set_focusable(f, 1); }},
      {"out of scope",
       [](int32_t, int32_t) {
         const int32_t group = create_group();
         set_focus_scope(group);
       },
       [](int32_t, int32_t) { set_focus_scope(0); }},
      {"removed", [](int32_t f, int32_t) { remove_object(f); }, nullptr},
  };
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t first = watched_button(50, 300, 100, 50);
    const int32_t parent = create_panel(200, 0, 400, 200);
    const int32_t target = watched_button(50, 50, 100, 50);
    attach_child(parent, target);
    set_focusable(first, 1);
    set_focusable(target, 1);
    set_focus(target);
    calls.clear();
    pump();

    c.make_no_candidate(target, parent);
    EXPECT_EQ(focused(), 0u);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(pump().empty());
    if (c.make_candidate_again) {
      EXPECT_EQ(state_of(target), STATE_NORMAL) << "its hover went, silently";
      c.make_candidate_again(target, parent);
      EXPECT_EQ(focused(), 0u) << "not restored";
    }
    navigate(NAV_NEXT);
    EXPECT_EQ(focused(), uint32_t(first)) << "the next step starts from the first candidate";
    for (int32_t id : {first, parent, target}) remove_object(id);
  }
}

// A focused child attached under a hidden parent is hidden with it.
TEST_F(Focus, AttachingTheFocusedObjectUnderAHiddenParentDropsFocus) {
  const int32_t parent = create_panel(0, 0, 300, 300), button = create_button(10, 10, 50, 50);
  set_focusable(button, 1);
  set_focus(button);
  attach_child(parent, create_button(100, 100, 10, 10));
  EXPECT_EQ(focused(), uint32_t(button)) << "attaching another changes nothing";
  hide_object(parent);
  attach_child(parent, button);
  EXPECT_EQ(focused(), 0u);
}

// ---- Callbacks that tear down what called them

int32_t victim = 0;
void leave_removes_victim() { remove_object(victim); }
void hover_removes_itself() {
  uint32_t id = 0;
  query_object(QUERY_ID, QUERY_CURRENT, &id);
  remove_object(int32_t(id));
}
void press_moves_focus() { navigate(NAV_NEXT); }
void hover_hides_itself() {
  uint32_t id = 0;
  query_object(QUERY_ID, QUERY_CURRENT, &id);
  hide_object(int32_t(id));
}

TEST_F(Focus, CallbacksThatRemoveHideOrRefocusEndTheStepWhereTheyLeaveIt) {
  const int32_t a = create_button(50, 50, 100, 50), b = create_button(250, 50, 100, 50),
                c = create_button(450, 50, 100, 50);
  for (int32_t id : {a, b, c}) set_focusable(id, 1);

  // The old one's leave removes the object focus was moving to.
  set_focus(a);
  victim = b;
  set_callback(a, ON_LEAVE, leave_removes_victim);
  navigate(NAV_NEXT);
  EXPECT_EQ(focused(), 0u);
  set_callback(a, ON_LEAVE, nullptr);

  // The new one's hover removes it.
  set_callback(c, ON_HOVER, hover_removes_itself);
  set_focus(a);
  navigate(NAV_NEXT);
  EXPECT_EQ(focused(), 0u);
  EXPECT_EQ(objects_find(&g_system->objects, c), nullptr);

  // A press that moves focus: the following up clicks nothing and releases the new one.
  const int32_t d = watched_button(50, 200, 100, 50), e = watched_button(250, 200, 100, 50);
  set_focusable(d, 1);
  set_focusable(e, 1);
  set_callback(d, ON_PRESS, press_moves_focus);
  set_focus(d);
  calls.clear();
  navigate(NAV_ACTIVATE_DOWN);
  navigate(NAV_ACTIVATE_UP);
  EXPECT_EQ(focused(), uint32_t(e));
  for (const std::string& line : calls) EXPECT_EQ(line.find("click"), std::string::npos) << line;

  // A release that hides its object: no click, focus gone.
  set_callback(e, ON_HOVER, hover_hides_itself);
  navigate(NAV_ACTIVATE_DOWN);
  calls.clear();
  navigate(NAV_ACTIVATE_UP);
  EXPECT_EQ(focused(), 0u);
  for (const std::string& line : calls) EXPECT_EQ(line.find("click"), std::string::npos) << line;
  pump();
}

}  // namespace
