// Clicks, entering, toggles, the press mask, disabled objects and user data.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "nuvra.h"
#include "render/looks.h"
#include "tests/support/events.h"
#include "tests/support/window.h"

namespace {

// The log entries compared below have the form "hover 3": the callback's name, then the identifier
// that was current when it ran. That second part lets the tests check whom a call was made for.
void on_hover() { log_call("hover"); }
void on_press() { log_call("press"); }
void on_leave() { log_call("leave"); }
void on_enter() { log_call("enter"); }
void on_click() { log_call("click"); }

// One pointer event, inside the button or outside every object.
struct Step {
  uint8_t type;  // SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN or SDL_MOUSEBUTTONUP
  bool inside;
  uint8_t button;
};
// The button is 0 because deliver does not read it for a motion.
constexpr Step move(bool inside) { return {SDL_MOUSEMOTION, inside, 0}; }
constexpr Step down(bool inside, uint8_t button = SDL_BUTTON_LEFT) {
  return {SDL_MOUSEBUTTONDOWN, inside, button};
}
constexpr Step up(bool inside, uint8_t button = SDL_BUTTON_LEFT) {
  return {SDL_MOUSEBUTTONUP, inside, button};
}
constexpr bool kIn = true, kOut = false;

// A system without a window: the handlers need SDL's queue, not a display.
class Behaviour : public testing::Test {
 protected:
  // The system must be running before its manager can be fetched. The log and the event queue are
  // then emptied, so that a test sees only what it causes itself.
  void SetUp() override {
    start_system_quietly();
    objects = &g_system->objects;
    calls.clear();
    take_codes();
  }
  void TearDown() override { shutdown_system(); }

  // A button at (10, 20), 100 x 50, whose every callback logs.
  static int32_t watched_button(int x = 10, int y = 20, int w = 100, int h = 50) {
    // The default rectangle spans x 10 to 110 and y 20 to 70, which holds the inside point of
    // deliver, (50, 40), but not its outside point, (300, 300). Tests that pass another rectangle
    // must keep (50, 40) in it if they use deliver.
    const int32_t id = create_button(x, y, w, h);
    set_callback(id, ON_HOVER, on_hover);
    set_callback(id, ON_PRESS, on_press);
    set_callback(id, ON_LEAVE, on_leave);
    set_callback(id, ON_ENTER, on_enter);
    set_callback(id, ON_CLICK, on_click);
    return id;
  }
  // The result of the lookup is dereferenced unchecked, so the object must still exist.
  static ObjectNode& node(int32_t id) { return *objects_find(&g_system->objects, id); }
  // Calls the manager's handlers directly, so the effect is complete when it returns, with no
  // event loop in between.
  static void deliver(const Step& step) {
    const uint16_t x = step.inside ? 50 : 300, y = step.inside ? 40 : 300;
    if (step.type == SDL_MOUSEMOTION)
      objects_handle_motion(&g_system->objects, x, y);
    else
      objects_handle_button(&g_system->objects, x, y, step.button, step.type);
  }
  static int count(const std::vector<int>& codes, int code) {
    return int(std::count(codes.begin(), codes.end(), code));
  }
  ObjectManager* objects = nullptr;
};

// Only the entering and clicking callbacks are compared: "E" is on_enter, "C" on_click, each with
// current_id the button.
struct SequenceCase {
  const char* name;
  std::vector<Step> steps;
  // Button n is let through by bit n - 1: left, 1, is 0x01, and the three ordinary buttons
  // together are 0x07. Buttons 8 and above share the last bit, 0x80.
  uint8_t press_mask;
  bool toggle;
  // When false, the test takes the on_click callback away again.
  bool click_callback;
  const char* entered_and_clicked;
  // Counted apart from the callback, as the two can differ: a toggle without on_click still pushes
  // its event.
  int click_events;
  // This and the fields below are what must hold after the last step, not along the way.
  uint8_t checked;
  uint8_t state;
  uint8_t look;  // the state block the button is drawn with
};

// Each row starts with a new button in its normal state. A press is remembered while the pointer
// is away: in, down, out, in, up enters twice and then clicks, "EEC". A release let through by the
// mask ends the press wherever it happens, so after an up outside, coming back and releasing gives
// "EE" and no click. The wheel rows show the exception: its release neither clicks nor ends the
// press of the left button.
const SequenceCase kSequences[] = {
    {"press and release inside click",
     {move(kIn), down(kIn), up(kIn)}, 0xFF, false, true, "EC", 1, 0, STATE_HOVER, STATE_HOVER},
    {"hovering again enters once",
     {move(kIn), move(kIn), move(kIn)}, 0xFF, false, true, "E", 0, 0, STATE_HOVER, STATE_HOVER},
    {"a release on an object in normal enters it",
     {up(kIn)}, 0xFF, false, true, "E", 0, 0, STATE_HOVER, STATE_HOVER},
    {"released outside, no click",
     {move(kIn), down(kIn), move(kOut), up(kOut)}, 0xFF, false, true, "E", 0, 0, STATE_NORMAL,
     STATE_NORMAL},
    {"pressed outside and released inside, no click",
     {down(kOut), move(kIn), up(kIn)}, 0xFF, false, true, "E", 0, 0, STATE_HOVER, STATE_HOVER},
    {"leaving and coming back while held clicks",
     {move(kIn), down(kIn), move(kOut), move(kIn), up(kIn)}, 0xFF, false, true, "EEC", 1, 0,
     STATE_HOVER, STATE_HOVER},
    {"an up outside ends the press: the next up inside clicks nothing",
     {move(kIn), down(kIn), move(kOut), up(kOut), move(kIn), up(kIn)}, 0xFF, false, true, "EE",
     0, 0, STATE_HOVER, STATE_HOVER},
    {"a second up clicks nothing",
     {move(kIn), down(kIn), up(kIn), up(kIn)}, 0xFF, false, true, "EC", 1, 0, STATE_HOVER,
     STATE_HOVER},
    {"the right button clicks",
     {move(kIn), down(kIn, SDL_BUTTON_RIGHT), up(kIn, SDL_BUTTON_RIGHT)}, 0xFF, false, true, "EC",
     1, 0, STATE_HOVER, STATE_HOVER},
    {"any up ends the press: the right's clicks, the left's then does not",
     {move(kIn), down(kIn), up(kIn, SDL_BUTTON_RIGHT), up(kIn)}, 0xFF, false, true, "EC", 1, 0,
     STATE_HOVER, STATE_HOVER},
    {"the wheel presses but never clicks",
     {move(kIn), down(kIn, SDL_BUTTON_WHEELUP), up(kIn, SDL_BUTTON_WHEELUP)}, 0xFF, false, true,
     "E", 0, 0, STATE_HOVER, STATE_HOVER},
    {"scrolling while the left is held keeps its click",
     {move(kIn), down(kIn), down(kIn, SDL_BUTTON_WHEELDOWN), up(kIn, SDL_BUTTON_WHEELDOWN),
      up(kIn)},
     0xFF, false, true, "EC", 1, 0, STATE_HOVER, STATE_HOVER},
    {"a button outside the mask is ignored entirely",
     {move(kIn), down(kIn, SDL_BUTTON_RIGHT), up(kIn, SDL_BUTTON_RIGHT)}, 0x01, false, true, "E",
     0, 0, STATE_HOVER, STATE_HOVER},
    {"a masked wheel neither presses nor releases",
     {move(kIn), down(kIn, SDL_BUTTON_WHEELUP)}, 0x07, false, true, "E", 0, 0, STATE_HOVER,
     STATE_HOVER},
    {"an up outside the mask does not end the left's press",
     {move(kIn), down(kIn), up(kIn, SDL_BUTTON_RIGHT), up(kIn)}, 0x01, false, true, "EC", 1, 0,
     STATE_HOVER, STATE_HOVER},
    {"buttons 9 and above count as bit 7",
     {move(kIn), down(kIn, 9), up(kIn, 12)}, 0x80, false, true, "EC", 1, 0, STATE_HOVER,
     STATE_HOVER},
    {"buttons 9 and above are ignored without bit 7",
     {move(kIn), down(kIn, 9), up(kIn, 9), down(kIn, 8)}, 0x7F, false, true, "E", 0, 0,
     STATE_HOVER, STATE_HOVER},
    {"a click without on_click pushes no event",
     {move(kIn), down(kIn), up(kIn)}, 0xFF, false, false, "E", 0, 0, STATE_HOVER, STATE_HOVER},
    {"a toggle's click is pushed without on_click; checked, its normal look is pressed",
     {move(kIn), down(kIn), up(kIn), move(kOut)}, 0xFF, true, false, "E", 1, 1, STATE_NORMAL,
     STATE_PRESSED},
    {"a toggle hovered shows its hover look while checked",
     {move(kIn), down(kIn), up(kIn)}, 0xFF, true, true, "EC", 1, 1, STATE_HOVER, STATE_HOVER},
    {"a toggle flips on each click",
     {move(kIn), down(kIn), up(kIn), down(kIn), up(kIn), move(kOut)}, 0xFF, true, true, "ECC", 2,
     0, STATE_NORMAL, STATE_NORMAL},
    {"a toggle released outside stays",
     {move(kIn), down(kIn), move(kOut), up(kOut)}, 0xFF, true, true, "E", 0, 0, STATE_NORMAL,
     STATE_NORMAL},
};

// Hover, press and leave are skipped. An enter or click for some other identifier becomes '?', so
// a wrong current_id fails the comparison instead of vanishing: for identifier 3, "enter 3" and
// "click 4" give "E?".
std::string letters_of(const std::vector<std::string>& log, uint32_t id) {
  std::string letters;
  for (const std::string& call : log) {
    if (call == "enter " + std::to_string(id)) letters += 'E';
    else if (call == "click " + std::to_string(id)) letters += 'C';
    else if (call.rfind("enter", 0) == 0 || call.rfind("click", 0) == 0) letters += '?';
  }
  return letters;
}

TEST_F(Behaviour, PointerSequencesGiveEntersClicksTogglesAndLooks) {
  for (const SequenceCase& c : kSequences) {
    SCOPED_TRACE(c.name);
    const int32_t id = watched_button();
    // A null callback unsets the one watched_button has just put there.
    if (!c.click_callback) set_callback(id, ON_CLICK, nullptr);
    set_toggle(id, c.toggle);
    set_press_buttons(c.press_mask);
    calls.clear();
    std::vector<int> codes;
    for (const Step& step : c.steps) {
      deliver(step);
      // Gathered over all the steps, since a click may come in the middle of a sequence and later
      // steps must not hide it.
      for (int code : take_codes()) codes.push_back(code);
    }
    EXPECT_EQ(letters_of(calls, uint32_t(id)), c.entered_and_clicked);
    EXPECT_EQ(count(codes, USER_EVENT_CLICK), c.click_events);
    EXPECT_EQ(get_checked(id), c.checked);
    EXPECT_EQ(node(id).state, c.state);
    // Differs from the state for a checked toggle: in normal it is drawn with the pressed block.
    EXPECT_EQ(look_state(&node(id)), c.look);
    // The next row's button takes the same place. Left here, this one would receive its events as
    // well and put '?' into its letters.
    remove_object(id);
    // The mask belongs to the system, not to the button, so removing the object does not reset it.
    set_press_buttons(0xFF);
  }
}

// The presses the mask lets through, and those it does not, change nothing but what they should.
TEST_F(Behaviour, MaskedButtonsGiveNoStateEventOrCallback) {
  const int32_t id = watched_button();
  set_press_buttons(0x01);
  // 8, 9 and 255 are included because they share one bit of the mask, and that bit is off here.
  for (int button : {SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT, SDL_BUTTON_WHEELUP, SDL_BUTTON_WHEELDOWN,
                     SDL_BUTTON_X1, SDL_BUTTON_X2, 8, 9, 255}) {
    SCOPED_TRACE(int(button));
    deliver(down(kIn, uint8_t(button)));
    deliver(up(kIn, uint8_t(button)));
    // With a button the mask lets through, the release alone would enter an object in normal, so
    // this also shows that a masked release does not act as a hover.
    EXPECT_EQ(node(id).state, STATE_NORMAL);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(take_codes().empty());
  }
  // No motion came before: a press takes the object straight from normal to pressed.
  deliver(down(kIn));
  EXPECT_EQ(node(id).state, STATE_PRESSED) << "the left button still presses";
}

// Two buttons under the pointer: each release's hover reaches both before either is clicked, and
// the clicks come in traversal order, each with its own current_id and event.
TEST_F(Behaviour, ClicksComeAfterTheWholeReleaseInTraversalOrder) {
  // The second button spans x 20 to 80 and y 30 to 60, so (50, 40) lies in both and each event
  // reaches the two of them.
  const int32_t first = watched_button(), second = watched_button(20, 30, 60, 30);
  deliver(move(kIn));
  deliver(down(kIn));
  // Drops what the motion and the press logged, leaving only the release to compare.
  calls.clear();
  take_codes();
  deliver(up(kIn));
  const std::string a = std::to_string(first), b = std::to_string(second);
  EXPECT_EQ(calls, (std::vector<std::string>{"hover " + a, "hover " + b, "click " + a,
                                             "click " + b}));
  EXPECT_EQ(take_codes(), (std::vector<int>{USER_EVENT_HOVER, USER_EVENT_HOVER, USER_EVENT_CLICK,
                                            USER_EVENT_CLICK}));
  // current_id stays at the object called last, also after the release is over.
  EXPECT_EQ(objects->current_id, uint32_t(second));
}

// Entering is not put off as clicks are: each object gets its hover and enter together before the
// next one is visited.
TEST_F(Behaviour, EnterComesRightAfterItsOwnHover) {
  const int32_t first = watched_button(), second = watched_button(20, 30, 60, 30);
  deliver(move(kIn));
  const std::string a = std::to_string(first), b = std::to_string(second);
  EXPECT_EQ(calls, (std::vector<std::string>{"hover " + a, "enter " + a, "hover " + b,
                                             "enter " + b}));
}

// Callbacks that tear down what called them.
std::vector<int32_t> pair;
// Callbacks take no arguments, so they find their targets in the global above. This one removes
// the object whose click is running as well as the one still waiting for its click.
void click_removes_both() {
  log_call("click");
  for (int32_t id : pair) remove_object(id);
}
// Removes its own object between the hover and the enter that would follow.
void hover_removes_self() {
  log_call("hover");
  remove_object(pair[0]);
}
void click_disables_second() {
  log_call("click");
  set_enabled(pair[1], 0);
}

TEST_F(Behaviour, CallbacksThatRemoveOrDisableStopWhatComesAfter) {
  // Expected calls end in the letter a or b, because the identifiers are not known until the
  // buttons are made.
  struct Case {
    const char* name;
    int selector;
    Callback first;
    std::vector<std::string> expected;  // "a"/"b" for the two identifiers
  };
  // In the first two rows the release hovers both before the first click acts, so only the second
  // click is lost. In the last row the first object is gone during the hovers, and the second goes
  // on to its click as usual.
  const Case cases[] = {
      {"a click that removes both: the second is not clicked", ON_CLICK, click_removes_both,
       {"hover a", "hover b", "click a"}},
      {"a click that disables the second: it is not clicked", ON_CLICK, click_disables_second,
       {"hover a", "hover b", "click a"}},
      {"a hover that removes its object: it is not entered", ON_HOVER, hover_removes_self,
       {"hover a", "hover b", "click b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both buttons have the same rectangle, so a single release reaches the two in the order they
    // were made.
    pair = {watched_button(), watched_button()};
    // Pressed from normal, so the release enters them.
    for (int32_t id : pair) node(id).armed = 1;
    // Only the first button's callback is replaced; the second keeps the logging ones.
    set_callback(pair[0], c.selector, c.first);
    calls.clear();
    deliver(up(kIn));
    std::vector<std::string> expected;
    // Replaces the final letter with the identifier: for a first button numbered 5, "hover a"
    // becomes "hover 5".
    for (const std::string& call : c.expected)
      expected.push_back(call.substr(0, call.size() - 1) +
                         std::to_string(pair[call.back() == 'a' ? 0 : 1]));
    // The second is entered after its hover when it is still there.
    std::vector<std::string> seen;
    // Enters are left out of the comparison, as they are not what these rows list; the one that
    // matters is checked separately below.
    for (const std::string& call : calls)
      if (call.rfind("enter", 0) != 0) seen.push_back(call);
    EXPECT_EQ(seen, expected);
    if (c.selector == ON_HOVER) {
      EXPECT_EQ(std::count(calls.begin(), calls.end(), "enter " + std::to_string(pair[0])), 0);
    }
    take_codes();
    // Some of these are already gone by their own callbacks, so this also relies on remove_object
    // accepting an identifier that no longer exists.
    for (int32_t id : pair) remove_object(id);
  }
}

// The click lines of a callback log, in order.
std::vector<std::string> clicks_in(const std::vector<std::string>& log) {
  std::vector<std::string> clicks;
  for (const std::string& call : log)
    if (call.rfind("click", 0) == 0) clicks.push_back(call);
  return clicks;
}

// Clicks follow the tree as it stands when each is made: the first's callback moves the third
// right after it, and makes a fourth under the pointer, which was never pressed.
std::vector<int32_t> trio;
void click_reorders() {
  log_call("click");
  attach_child(trio[0], trio[2]);
  // The new button spans 0 to 200 both ways and so covers the pointer, but it missed the press and
  // must get no click from this release.
  trio.push_back(create_button(0, 0, 200, 200));
}

// The order 0, 2, 1 can come about only if the next object to click is looked up after each
// callback; a list fixed at the release would give 0, 1, 2.
TEST_F(Behaviour, ClicksFollowTheTreeAsCallbacksChangeIt) {
  trio = {watched_button(), watched_button(), watched_button()};
  set_callback(trio[0], ON_CLICK, click_reorders);
  deliver(move(kIn));
  deliver(down(kIn));
  calls.clear();
  deliver(up(kIn));
  EXPECT_EQ(clicks_in(calls), (std::vector<std::string>{"click " + std::to_string(trio[0]),
                                              "click " + std::to_string(trio[2]),
                                              "click " + std::to_string(trio[1])}));
  // Three events for four buttons under the pointer: the one made during the click has none.
  EXPECT_EQ(count(take_codes(), USER_EVENT_CLICK), 3);
}

// Jumps between two buttons apart meet presses and releases: the one left leaves before the
// other enters, each once, and only a press and release on the same button clicks.
TEST_F(Behaviour, JumpsAndClicksMeet) {
  // The first spans x 10 to 110 and the second 300 to 400, so 50 and 350 each hit exactly one of
  // them, with y fixed at 40.
  const int32_t a = watched_button(10, 20, 100, 50), b = watched_button(300, 20, 100, 50);
  const auto at = [](int x, uint8_t type) {
    if (type == SDL_MOUSEMOTION)
      objects_handle_motion(&g_system->objects, uint16_t(x), 40);
    else
      objects_handle_button(&g_system->objects, uint16_t(x), 40, SDL_BUTTON_LEFT, type);
  };
  at(50, SDL_MOUSEMOTION);
  at(50, SDL_MOUSEBUTTONDOWN);
  at(350, SDL_MOUSEMOTION);    // held, onto the other: the pressed one goes silently
  at(350, SDL_MOUSEBUTTONUP);  // released on the other: no click
  at(50, SDL_MOUSEMOTION);     // back: the other leaves before this one enters
  at(50, SDL_MOUSEBUTTONDOWN);
  at(350, SDL_MOUSEBUTTONUP);  // a release that jumped, without a motion: no click, press ended
  at(50, SDL_MOUSEBUTTONUP);   // so this one clicks nothing either
  at(50, SDL_MOUSEBUTTONDOWN);
  at(50, SDL_MOUSEBUTTONUP);
  const std::string A = " " + std::to_string(a), B = " " + std::to_string(b);
  // The first two rows cover the motion and press on the first button, then the held jump and the
  // release on the second. In the fourth row the release at 350 enters the second button, and the
  // release back at 50 logs a hover of the first alone: no leave and no new enter, as no motion
  // came between. The last row is the one full press and release on the same button, and gives the
  // only click.
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "hover" + A, "enter" + A, "press" + A,         //
                       "hover" + B, "enter" + B, "hover" + B,         //
                       "leave" + B, "hover" + A, "enter" + A, "press" + A,  //
                       "hover" + B, "enter" + B, "hover" + A,         //
                       "press" + A, "hover" + A, "click" + A}));
}

// A click callback that dispatches a release of its own: every marked object is clicked once.
std::vector<int32_t> nested;
// The inner release arrives at (50, 40), inside all three buttons, while the second and third are
// still waiting for their clicks.
void click_dispatches_release() {
  log_call("click");
  objects_handle_button(&g_system->objects, 50, 40, SDL_BUTTON_LEFT, SDL_MOUSEBUTTONUP);
}

// The inner release must neither clear the clicks still due nor make the first object click again,
// which would call this callback without end.
TEST_F(Behaviour, AReleaseDispatchedFromAClickLosesAndRepeatsNoClick) {
  nested = {watched_button(), watched_button(), watched_button()};
  set_callback(nested[0], ON_CLICK, click_dispatches_release);
  deliver(move(kIn));
  deliver(down(kIn));
  calls.clear();
  deliver(up(kIn));
  EXPECT_EQ(clicks_in(calls), (std::vector<std::string>{"click " + std::to_string(nested[0]),
                                              "click " + std::to_string(nested[1]),
                                              "click " + std::to_string(nested[2])}));
  // The count of clicks still to be made has to return to 0 even when releases are nested; the
  // further release below then checks the objects themselves.
  EXPECT_EQ(objects->clicks_due, 0u);
  calls.clear();
  deliver(up(kIn));
  EXPECT_EQ(letters_of(calls, uint32_t(nested[1])), "") << "no mark is left behind";
}

// A disabled object ignores every sequence of the table; enabled again, it reacts as before.
TEST_F(Behaviour, DisabledObjectsTakeNoPointerInput) {
  const int32_t id = watched_button();
  // Makes it a toggle, so a click that got through would also show as a changed checked value.
  set_toggle(id, 1);
  set_enabled(id, 0);
  // 777 names no object here. A handler that touched current_id for the disabled button would
  // overwrite it.
  objects->current_id = 777;
  for (const SequenceCase& c : kSequences) {
    SCOPED_TRACE(c.name);
    // The table's own masks are used, so presses that would count on an enabled button are tried,
    // not only masked ones.
    set_press_buttons(c.press_mask);
    for (const Step& step : c.steps) deliver(step);
    EXPECT_EQ(node(id).state, STATE_NORMAL);
    EXPECT_EQ(get_checked(id), 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(take_codes().empty());
    EXPECT_EQ(objects->current_id, 777u);
  }
  set_press_buttons(0xFF);
  set_enabled(id, 1);
  // The same button, after all those sequences: a single E and C show that no press was stored up
  // while it was disabled.
  for (const Step& step : {move(kIn), down(kIn), up(kIn)}) deliver(step);
  EXPECT_EQ(letters_of(calls, uint32_t(id)), "EC");
  EXPECT_EQ(get_checked(id), 1);
}

// Disabling a hovered or pressed object puts it in normal at once, silently; a press it had does
// not survive being enabled again.
TEST_F(Behaviour, DisablingMidwayIsSilentAndForgetsThePress) {
  for (bool pressed : {false, true}) {
    SCOPED_TRACE(pressed ? "pressed" : "hovered");
    const int32_t id = watched_button();
    deliver(move(kIn));
    if (pressed) deliver(down(kIn));
    take_codes();
    // Cleared before disabling, so a leave callback made by set_enabled itself would be caught.
    calls.clear();
    set_enabled(id, 0);
    EXPECT_EQ(node(id).state, STATE_NORMAL);
    EXPECT_EQ(objects->current_id, uint32_t(id)) << "current_id is left as it was";
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(take_codes().empty());
    // Enabled before the release; otherwise the release would be ignored for being sent to a
    // disabled object and say nothing about the forgotten press.
    set_enabled(id, 1);
    deliver(up(kIn));
    EXPECT_EQ(letters_of(calls, uint32_t(id)), "E") << "entered by the release, not clicked";
    remove_object(id);
  }
}

// User data must come through the whole range of group setters, including those that a given kind
// ignores.
TEST_F(Behaviour, UserDataSurvivesGroupSettersAndIsNullForWhatIsGone) {
  int data[3] = {};
  const int32_t group = create_group();
  const int32_t ids[] = {create_label(0, 0, 5, 5), create_button(0, 0, 5, 5),
                         create_panel(0, 0, 5, 5), create_list(0, 0, 5, 5)};
  for (int32_t id : ids) add_to_group(group, id);
  for (int32_t id : ids) EXPECT_EQ(get_user_data(id), nullptr) << "null by default";
  set_user_data(group, &data[0]);
  // The button's own pointer replaces the one from the group, so the checks below can tell the
  // members apart.
  set_user_data(ids[1], &data[1]);

  set_text(group, "text");
  set_text_colour(group, 0x123456);
  set_state_text_colours(group, 1, 2, 3);
  set_border_colour(group, 0xFF);
  set_disabled_text_colour(group, 0x111111);
  set_state_colours(group, 1, 2, 3);
  set_fill_colour(group, 4);
  set_translucent(group, 1);
  set_enabled(group, 0);
  set_enabled(group, 1);
  set_toggle(group, 1);
  set_checked(group, 1);
  set_callback(group, ON_CLICK, on_click);
  hide_object(group);
  show_object(group);
  EXPECT_EQ(get_user_data(ids[0]), &data[0]);
  EXPECT_EQ(get_user_data(ids[1]), &data[1]);
  // The reads use the process-wide, system and manager forms in turn, so each of the three getters
  // is covered.
  EXPECT_EQ(system_get_user_data(g_system, ids[2]), &data[0]);
  EXPECT_EQ(objects_get_user_data(objects, ids[3]), &data[0]);

  remove_object(ids[0]);
  EXPECT_EQ(get_user_data(ids[0]), nullptr) << "removed";
  // The group's handle is among them: setting through a group works, but reading from it gives
  // null, since there is no single object to read.
  for (int32_t unknown : {0, -1, 9999, group, int32_t(0x80000063)})
    EXPECT_EQ(get_user_data(unknown), nullptr) << unknown;
  // The removed object's node, taken again, starts without it.
  const int32_t again = create_label(0, 0, 5, 5);
  EXPECT_EQ(get_user_data(again), nullptr);
}

// 5 is stored as 1, as with the other on-off setters. A label takes the call without effect and
// reads as 0, the same answer as for an identifier that does not exist.
TEST_F(Behaviour, CheckedIsKeptByButtonsAloneAndReadAsZeroElsewhere) {
  const int32_t button = create_button(0, 0, 5, 5), label = create_label(0, 0, 5, 5);
  set_checked(button, 5);
  set_checked(label, 1);
  EXPECT_EQ(get_checked(button), 1);
  EXPECT_EQ(system_get_checked(g_system, label), 0);
  EXPECT_EQ(objects_get_checked(objects, 9999), 0);
  set_checked(button, 0);
  EXPECT_EQ(get_checked(button), 0);
  EXPECT_EQ(look_state(&node(button)), STATE_NORMAL);
}

}  // namespace
