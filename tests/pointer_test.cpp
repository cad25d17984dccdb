// Pointer input: hit testing, the state table, current_id, user events and callbacks.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nuvra.h"
#include "tests/support/events.h"
#include "tests/support/window.h"

namespace {

// Feeds pointer positions and button events straight to the object manager's handlers and compares
// what they leave behind: object states, current_id, the user events in SDL's queue and the
// callbacks that ran, in order. The callbacks record themselves through log_call, whose entries
// are compared as a name and an object id, such as "hover 5". Tables of cases cover the rectangle
// test, the state changes and jumps between buttons, while separate tests cover trees, callbacks
// that alter the objects during a walk, and nested dispatch. The call log, SDL's queue and trio
// are shared state, so a test empties or refills them before the step it measures.
void on_hover() { log_call("hover"); }
void on_press() { log_call("press"); }
void on_leave() { log_call("leave"); }

// Keeps node pointers, not copies, so data1 and data2 can be compared with a node's address only
// while that object still exists.
struct Pushed {
  int code;
  ObjectNode* data1;
  ObjectNode* data2;
  uint32_t id;
  uint8_t kind;
};

// A system without a window: the handlers need SDL's queue, not a display of their own.
class Pointer : public testing::Test {
 protected:
  void SetUp() override {
    start_system_quietly();
    objects = &g_system->objects;
    calls.clear();
    // Start-up may leave events queued; draining them here means the user events a test finds come
    // from its own steps.
    take_events();
  }
  void TearDown() override { shutdown_system(); }

  // Registers the three callbacks one by one because a combined selector is not accepted. The
  // rectangle counts from the window until the button is attached to a parent, then from that
  // parent's corner.
  static int32_t watched_button(int x, int y, int w, int h) {
    const int32_t id = create_button(x, y, w, h);
    set_callback(id, ON_HOVER, on_hover);
    set_callback(id, ON_PRESS, on_press);
    set_callback(id, ON_LEAVE, on_leave);
    return id;
  }
  // Looks the id up afresh and dereferences the result, so the id must name an existing object.
  // Callers ask again after each event instead of holding a reference across calls that may remove
  // nodes.
  static ObjectNode& node(int32_t id) { return *objects_find(&g_system->objects, id); }
  // Calls the handler directly and bypasses SDL's queue, so the queue holds what the handlers
  // pushed and not the motion itself. Coordinates must fit 0 to 65535, since the cast would turn
  // 65536 into 0.
  static void move(int x, int y) {
    objects_handle_motion(&g_system->objects, uint16_t(x), uint16_t(y));
  }
  // Needs no motion beforehand: a press inside an object takes it from normal to pressed at once.
  static void down(int x, int y, uint8_t button = SDL_BUTTON_LEFT) {
    objects_handle_button(&g_system->objects, uint16_t(x), uint16_t(y), button,
                          SDL_MOUSEBUTTONDOWN);
  }
  static void up(int x, int y, uint8_t button = SDL_BUTTON_LEFT) {
    objects_handle_button(&g_system->objects, uint16_t(x), uint16_t(y), button, SDL_MOUSEBUTTONUP);
  }
  // The user events waiting in SDL's queue, taken out of it.
  static std::vector<Pushed> take_events() {
    std::vector<Pushed> events;
    SDL_Event event;
    // Empties the whole queue but keeps user events alone, so a second call straight after finds
    // none of the first one's. Other event types are dropped.
    while (SDL_PollEvent(&event))
      if (event.type == SDL_USEREVENT)
        events.push_back({event.user.code, static_cast<ObjectNode*>(event.user.data1),
                          static_cast<ObjectNode*>(event.user.data2), event_object_id(&event),
                          event_object_kind(&event)});
    return events;
  }
  static std::vector<int> codes(const std::vector<Pushed>& events) {
    std::vector<int> out;
    for (const Pushed& e : events) out.push_back(e.code);
    return out;
  }
  // Points into g_system, so it is valid from SetUp until TearDown shuts the system down.
  ObjectManager* objects = nullptr;
};

// A pointer position and whether it hits the one rectangle these rows share, with its corner at
// (10, 20) and a size of 100 x 50.
struct RectCase {
  uint16_t px, py;
  bool inside;
};
// The far edges are 10 + 100 = 110 and 20 + 50 = 70, and both still count. The misses lie exactly
// one pixel past an edge on one axis while the other axis stays in range, so each edge is tested
// alone.
constexpr RectCase kRectCases[] = {
    {10, 20, true},   // top-left corner
    {110, 70, true},  // bottom-right corner: both far edges count
    {111, 70, false}, {110, 71, false}, {9, 20, false}, {10, 19, false}, {60, 45, true},
};

TEST(PointInRect, BothEdgesAreInclusive) {
  for (const RectCase& c : kRectCases)
    EXPECT_EQ(point_in_rect(c.px, c.py, 10, 20, 100, 50), c.inside) << c.px << ", " << c.py;
}

TEST(PointInRect, FarEdgesAreComputedWithoutSixteenBitWrap) {
  // The far edge is 65500 + 100 = 65600. Kept in 16 bits it would become 64, and 65535 would
  // wrongly lie past it.
  EXPECT_TRUE(point_in_rect(65535, 65535, 65500, 65500, 100, 100));
  EXPECT_FALSE(point_in_rect(10, 10, 65500, 65500, 100, 100)) << "the edge does not wrap to 0";
}

// One row gives a start state, an event and whether the pointer is inside, then the expected
// results. With sets_current and clears_current both false, current_id must stay untouched.
struct StateCase {
  const char* name;
  uint8_t from;
  uint8_t event;  // SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN or SDL_MOUSEBUTTONUP
  bool inside;
  uint8_t to;
  const char* callback;  // nullptr: none
  int pushed;            // the user event's code, 0: none
  bool sets_current;     // current_id becomes the object; otherwise see clears_current
  bool clears_current;
};
// Leaving depends on the start state: from hover it calls leave and clears current_id, from
// pressed it goes back to normal silently. Leave pushes no user event. Button events outside the
// object change nothing, so a pressed button stays pressed after a release elsewhere until a
// motion arrives. A release inside hovers even when no press came before it.
constexpr StateCase kStateCases[] = {
    {"enter", STATE_NORMAL, SDL_MOUSEMOTION, true, STATE_HOVER, "hover", USER_EVENT_HOVER, true,
     false},
    {"move within", STATE_HOVER, SDL_MOUSEMOTION, true, STATE_HOVER, "hover", USER_EVENT_HOVER,
     true, false},
    {"move while pressed", STATE_PRESSED, SDL_MOUSEMOTION, true, STATE_PRESSED, nullptr, 0, false,
     false},
    {"leave", STATE_HOVER, SDL_MOUSEMOTION, false, STATE_NORMAL, "leave", 0, false, true},
    {"move elsewhere", STATE_NORMAL, SDL_MOUSEMOTION, false, STATE_NORMAL, nullptr, 0, false,
     false},
    {"drag off", STATE_PRESSED, SDL_MOUSEMOTION, false, STATE_NORMAL, nullptr, 0, false, false},
    {"press", STATE_HOVER, SDL_MOUSEBUTTONDOWN, true, STATE_PRESSED, "press", USER_EVENT_PRESS,
     true, false},
    {"press again", STATE_PRESSED, SDL_MOUSEBUTTONDOWN, true, STATE_PRESSED, "press",
     USER_EVENT_PRESS, true, false},
    {"release", STATE_PRESSED, SDL_MOUSEBUTTONUP, true, STATE_HOVER, "hover", USER_EVENT_HOVER,
     true, false},
    {"release unpressed", STATE_NORMAL, SDL_MOUSEBUTTONUP, true, STATE_HOVER, "hover",
     USER_EVENT_HOVER, true, false},
    {"click outside", STATE_HOVER, SDL_MOUSEBUTTONDOWN, false, STATE_HOVER, nullptr, 0, false,
     false},
    {"release outside", STATE_PRESSED, SDL_MOUSEBUTTONUP, false, STATE_PRESSED, nullptr, 0, false,
     false},
};

TEST_F(Pointer, FollowsTheStateTable) {
  const int32_t id = watched_button(10, 20, 100, 50);
  for (const StateCase& c : kStateCases) {
    SCOPED_TRACE(c.name);
    // One button serves all rows, so its state is set again for each and no row depends on how the
    // previous one ended.
    pointer_set_state(objects, &node(id), c.from);
    // A marker that is neither 0 nor expected as the button's id, so an untouched current_id can
    // be told from one that was set or cleared.
    objects->current_id = 777;
    calls.clear();
    // The button covers x 10 to 110 and y 20 to 70, so (50, 40) is inside and (200, 200) outside
    // on both axes.
    const int x = c.inside ? 50 : 200, y = c.inside ? 40 : 200;
    if (c.event == SDL_MOUSEMOTION)
      move(x, y);
    else
      objects_handle_button(objects, uint16_t(x), uint16_t(y), SDL_BUTTON_LEFT, c.event);

    EXPECT_EQ(node(id).state, c.to);
    // Taking the events also empties the queue for the next row.
    const std::vector<Pushed> events = take_events();
    EXPECT_EQ(codes(events), c.pushed ? std::vector<int>{c.pushed} : std::vector<int>{});
    // Every callback finds its own object in current_id, leave too, which clears it afterwards.
    const uint32_t seen = uint32_t(id);
    // The inner parentheses build a std::string first; adding two C strings directly would not
    // compile.
    EXPECT_EQ(calls, c.callback
                         ? std::vector<std::string>{c.callback + (" " + std::to_string(seen))}
                         : std::vector<std::string>{});
    // Read as three outcomes: the object's id, 0 after a leave, or the 777 marker when the event
    // must not touch it.
    EXPECT_EQ(objects->current_id, c.sets_current ? uint32_t(id) : c.clears_current ? 0u : 777u);
  }
}

TEST_F(Pointer, EveryMotionInsideHoversAgainAndPushesAnEventNamingTheNode) {
  const int32_t id = watched_button(10, 20, 100, 50);
  // The second and third motions find the button already hovered, yet each still gives a callback
  // and an event, so hover is not limited to entering.
  for (int x : {20, 21, 22}) move(x, 30);
  EXPECT_EQ(calls, (std::vector<std::string>(3, "hover " + std::to_string(id))));
  const std::vector<Pushed> events = take_events();
  ASSERT_EQ(events.size(), 3u);
  for (const Pushed& e : events) {
    EXPECT_EQ(e.code, USER_EVENT_HOVER);
    EXPECT_EQ(e.data1, &node(id));
    EXPECT_EQ(e.data2, &node(id));
    EXPECT_EQ(e.id, uint32_t(id));
    EXPECT_EQ(e.kind, KIND_BUTTON);
  }
}

TEST_F(Pointer, PressMoveReleaseCallsPressOnceThenHoverOnRelease) {
  const int32_t id = watched_button(10, 20, 100, 50);
  // The button goes straight from normal to pressed, so no hover is logged before the press. The
  // two motions that follow are silent, and the release brings the only hover.
  down(30, 30);
  move(31, 31);
  move(32, 32);
  up(32, 32);
  const std::string me = std::to_string(id);
  EXPECT_EQ(calls, (std::vector<std::string>{"press " + me, "hover " + me}));
  EXPECT_EQ(codes(take_events()), (std::vector<int>{USER_EVENT_PRESS, USER_EVENT_HOVER}));
  EXPECT_EQ(node(id).state, STATE_HOVER);
}

TEST_F(Pointer, DraggingOffAPressedButtonLeavesSilentlyAndKeepsCurrent) {
  const int32_t id = watched_button(10, 20, 100, 50);
  down(30, 30);
  calls.clear();
  move(300, 300);
  EXPECT_EQ(node(id).state, STATE_NORMAL);
  EXPECT_TRUE(calls.empty());
  // The press set current_id and the silent leave does not clear it, unlike leaving from hover in
  // the next test.
  EXPECT_EQ(objects->current_id, uint32_t(id));
}

TEST_F(Pointer, LeaveSeesTheLeftObjectThenCurrentIsCleared) {
  const int32_t id = watched_button(10, 20, 100, 50);
  move(30, 30);
  calls.clear();
  move(300, 300);
  // The logged id shows that current_id still named the button while its callback ran, although it
  // is 0 once the motion returns.
  EXPECT_EQ(calls, std::vector<std::string>{"leave " + std::to_string(id)});
  EXPECT_EQ(objects->current_id, 0u);
}

TEST_F(Pointer, AChildInsideItsParentIsPressedAfterIt) {
  const int32_t parent = watched_button(100, 50, 200, 200);
  // Its window corner is 100 + 10 and 50 + 20, so it covers x 110 to 140 and y 70 to 100, and
  // (115, 75) lies in both buttons.
  const int32_t child = watched_button(10, 20, 30, 30);  // at (110, 70) in the window
  attach_child(parent, child);
  down(115, 75);
  EXPECT_EQ(calls, (std::vector<std::string>{"press " + std::to_string(parent),
                                             "press " + std::to_string(child)}));
  EXPECT_EQ(node(parent).state, STATE_PRESSED);
  EXPECT_EQ(node(child).state, STATE_PRESSED);
  EXPECT_EQ(objects->current_id, uint32_t(child)) << "the last one visited";

  calls.clear();
  // (15, 25) is inside 10 to 40 by 20 to 50, the child's rectangle without the parent's offset,
  // but outside both buttons as they lie in the window.
  down(15, 25);  // the child's own coordinates, taken as window ones
  EXPECT_TRUE(calls.empty()) << "a child's rectangle counts from its parent";
}

TEST_F(Pointer, EveryButtonAndTheWheelPressAndRelease) {
  for (uint8_t button : {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT, SDL_BUTTON_WHEELUP,
                         SDL_BUTTON_WHEELDOWN}) {
    SCOPED_TRACE(int(button));
    const int32_t id = watched_button(10, 20, 100, 50);
    down(30, 30, button);
    EXPECT_EQ(node(id).state, STATE_PRESSED);
    up(30, 30, button);
    EXPECT_EQ(node(id).state, STATE_HOVER);
    // Without the removal, later rounds would stack buttons at the same place and events would
    // reach the older ones too.
    remove_object(id);
  }
}

TEST_F(Pointer, ObjectsWithoutCallbacksStillChangeStateAndPushEvents) {
  for (int kind : {int(KIND_LABEL), int(KIND_BUTTON), int(KIND_PANEL), int(KIND_LIST), 9}) {
    SCOPED_TRACE(kind);
    const int32_t id = system_create(g_system, kind, 0, 0, 50, 50);
    // Drops whatever is queued so far, so the codes compared below belong to this round's motion
    // and press alone.
    take_events();
    move(10, 10);
    EXPECT_EQ(node(id).state, STATE_HOVER);
    down(10, 10);
    EXPECT_EQ(node(id).state, STATE_PRESSED);
    EXPECT_EQ(objects->current_id, uint32_t(id));
    EXPECT_EQ(codes(take_events()), (std::vector<int>{USER_EVENT_HOVER, USER_EVENT_PRESS}));
    remove_object(id);
  }
  EXPECT_TRUE(calls.empty());
}

TEST_F(Pointer, HiddenObjectsCountAsIfThePointerWereOutside) {
  const int32_t hidden = watched_button(10, 20, 100, 50);
  hide_object(hidden);
  move(30, 30);
  down(30, 30);
  // Neither the motion nor the press took it out of normal, although (30, 30) lies within its
  // rectangle.
  EXPECT_EQ(node(hidden).state, STATE_NORMAL);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(take_events().empty());

  // One hidden while hovered gets its leave on the next motion, wherever the pointer is.
  show_object(hidden);
  move(30, 30);
  calls.clear();
  hide_object(hidden);
  // The pointer has not moved since the button was hovered, so hiding alone accounts for the
  // leave.
  move(30, 30);
  EXPECT_EQ(calls, std::vector<std::string>{"leave " + std::to_string(hidden)});
  EXPECT_EQ(node(hidden).state, STATE_NORMAL);

  // A hidden parent hides its children.
  show_object(hidden);
  const int32_t child = watched_button(0, 0, 20, 20);
  attach_child(hidden, child);
  hide_object(hidden);
  calls.clear();
  // The child covers x 10 to 30 and y 20 to 40 in the window, so (15, 25) would hit it if its
  // parent were shown. The child itself was never hidden.
  move(15, 25);
  EXPECT_EQ(node(child).state, STATE_NORMAL);
  EXPECT_TRUE(calls.empty());
}

TEST_F(Pointer, SetCallbackTakesSingleSelectorsOnObjectsAndGroups) {
  const int32_t group = create_group();
  const int32_t a = create_button(0, 0, 10, 10), b = create_label(0, 0, 10, 10);
  add_to_group(group, a);
  add_to_group(group, b);

  // The two selectors combined are refused as a whole: neither slot is filled and has_callbacks
  // stays 0.
  set_callback(a, ON_HOVER | ON_PRESS, on_hover);
  EXPECT_EQ(node(a).has_callbacks, 0) << "3 is no selector";
  EXPECT_EQ(node(a).on_hover, nullptr);
  EXPECT_EQ(node(a).on_press, nullptr);

  // Setting a callback on the group reaches both members, and on_press stays empty because no call
  // named it.
  set_callback(group, ON_HOVER, on_hover);
  set_callback(group, ON_LEAVE, on_leave);
  for (int32_t id : {a, b}) {
    EXPECT_EQ(node(id).has_callbacks, 1);
    EXPECT_EQ(node(id).on_hover, &on_hover);
    EXPECT_EQ(node(id).on_press, nullptr);
    EXPECT_EQ(node(id).on_leave, &on_leave);
  }
  // Emptying one slot leaves has_callbacks at 1; this object still has its leave callback.
  system_set_callback(g_system, a, ON_HOVER, nullptr);
  EXPECT_EQ(node(a).on_hover, nullptr) << "an empty function empties the slot";
  EXPECT_EQ(node(a).has_callbacks, 1);
  objects_set_callback(objects, b, ON_PRESS, on_press);
  EXPECT_EQ(node(b).on_press, &on_press);

  // Both objects lie under (5, 5), but only b is logged, so an empty slot is passed over even
  // where has_callbacks is 1.
  move(5, 5);
  EXPECT_EQ(calls, std::vector<std::string>{"hover " + std::to_string(b)});
}

// Callbacks that change the tree in the middle of the walk: three buttons under the pointer.
std::vector<int32_t> trio;
// Removes the object whose callback is running, so the walk cannot rely on that node afterwards to
// find the next one.
void hover_removes_self() {
  log_call("hover");
  remove_object(trio[0]);
}
// Removes the node the walk would visit next, so a next pointer saved before the callback would be
// stale.
void hover_removes_next() {
  log_call("hover");
  remove_object(trio[1]);
}
// Moves the third button under the first. Children are visited right after their parent, so the
// order becomes 0, 2, 1. All corners are at 0, so the button keeps its place in the window.
void hover_adopts_last() {
  log_call("hover");
  attach_child(trio[0], trio[2]);
}
void hover_creates() {
  log_call("hover");
  // Each motion inside hovers again, so this callback runs a second time on the test's later
  // motion; the size check keeps it from creating another button.
  if (trio.size() == 3) trio.push_back(create_button(0, 0, 100, 100));
}
// Leaves trio itself unchanged, so the test can still name the removed objects by their ids.
void hover_removes_all() {
  log_call("hover");
  for (int32_t id : trio) remove_object(id);
}

// A change made by the first button's hover callback, and which of the three original buttons
// should log a hover, in order.
struct ChangeCase {
  const char* name;
  Callback first_hover;
  std::vector<int> visited;  // indices into trio, in callback order
};

TEST_F(Pointer, CallbacksMayChangeTheTreeInTheMiddleOfTheWalk) {
  const ChangeCase cases[] = {
      {"the first removes itself", hover_removes_self, {0, 1, 2}},
      {"the first removes the second", hover_removes_next, {0, 2}},
      {"the first adopts the third, now next in line", hover_adopts_last, {0, 2, 1}},
      {"the first creates a fourth, which waits for the next event", hover_creates, {0, 1, 2}},
      {"the first removes everything", hover_removes_all, {0}},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    trio.clear();
    for (int i = 0; i < 3; ++i) trio.push_back(watched_button(0, 0, 100, 100));
    // Replaces the plain hover callback on the first button only; the other two just log.
    set_callback(trio[0], ON_HOVER, c.first_hover);
    calls.clear();
    move(50, 50);
    std::vector<std::string> expected;
    for (int i : c.visited) {
      if (i < 3) expected.push_back("hover " + std::to_string(trio[size_t(i)]));
    }
    EXPECT_EQ(calls, expected);
    // Only the creating case reaches four entries. The new button lies under the pointer, so its
    // normal state shows that the running walk left it out.
    if (trio.size() == 4) {
      EXPECT_EQ(node(trio[3]).state, STATE_NORMAL) << "the new one was not handled";
      move(51, 51);
      EXPECT_EQ(node(trio[3]).state, STATE_HOVER) << "the next event handles it";
    }
    take_events();
    // Some cases have already removed these objects, so this relies on remove_object accepting an
    // id that no longer exists.
    for (int32_t id : trio) remove_object(id);
  }
}

// Jumps: one motion event takes the pointer from one place to another, leaving some objects and
// entering others. Buttons are named by their index, in creation (and traversal) order.
struct Rect {
  int x, y, w, h;
};
struct Call {
  const char* what;
  int button;  // whose callback ran; current_id named it while it ran
};
// A row gives the buttons, where the pointer starts and lands, and what must follow. The index
// values in calls, current and states refer to positions in buttons.
struct JumpCase {
  const char* name;
  std::vector<Rect> buttons;
  int parent_of_second;  // -1, or the button the second is attached under
  bool press_first;      // pressed where the pointer starts, before the jump
  int from_x, from_y, to_x, to_y;
  std::vector<Call> calls;     // of the jump alone
  int current;                 // the button current_id names afterwards; -1: 0
  std::vector<uint8_t> states; // afterwards
};

// kLeft covers x 0 to 100 and kOverlapping 50 to 150, so x 20 hits the first alone, 75 both and
// 130 the second alone. kRight starts at 200, clear of both.
const Rect kLeft = {0, 0, 100, 100}, kRight = {200, 0, 100, 100}, kOverlapping = {50, 0, 100, 100};
// Leaves come before hovers whatever the order of the buttons. In "onto an earlier button", a
// single walk would hover button 0 and then leave button 1, and that leave would clear current_id
// after it had been set. A button under both ends of the jump hovers again without a leave, and a
// pressed one is left silently.
const JumpCase kJumpCases[] = {
    {"onto a later button", {kLeft, kRight}, -1, false, 50, 50, 250, 50,
     {{"leave", 0}, {"hover", 1}}, 1, {STATE_NORMAL, STATE_HOVER}},
    {"onto an earlier button", {kLeft, kRight}, -1, false, 250, 50, 50, 50,
     {{"leave", 1}, {"hover", 0}}, 0, {STATE_HOVER, STATE_NORMAL}},
    {"pressed, onto a later button", {kLeft, kRight}, -1, true, 50, 50, 250, 50,
     {{"hover", 1}}, 1, {STATE_NORMAL, STATE_HOVER}},
    {"pressed, onto an earlier button", {kLeft, kRight}, -1, true, 250, 50, 50, 50,
     {{"hover", 0}}, 0, {STATE_HOVER, STATE_NORMAL}},
    {"overlapping: from the first alone into both", {kLeft, kOverlapping}, -1, false, 20, 50, 75,
     50, {{"hover", 0}, {"hover", 1}}, 1, {STATE_HOVER, STATE_HOVER}},
    {"overlapping: from the second alone into both", {kLeft, kOverlapping}, -1, false, 130, 50, 75,
     50, {{"hover", 0}, {"hover", 1}}, 1, {STATE_HOVER, STATE_HOVER}},
    {"overlapping: from both onto the second alone", {kLeft, kOverlapping}, -1, false, 75, 50, 130,
     50, {{"leave", 0}, {"hover", 1}}, 1, {STATE_NORMAL, STATE_HOVER}},
    {"overlapping: from both onto the first alone", {kLeft, kOverlapping}, -1, false, 75, 50, 20,
     50, {{"leave", 1}, {"hover", 0}}, 0, {STATE_HOVER, STATE_NORMAL}},
    {"overlapping: from both onto nothing", {kLeft, kOverlapping}, -1, false, 75, 50, 400, 400,
     {{"leave", 0}, {"leave", 1}}, -1, {STATE_NORMAL, STATE_NORMAL}},
    {"from a parent and its child onto a later button", {kLeft, {10, 10, 20, 20}, kRight}, 0, false,
     15, 15, 250, 50, {{"leave", 0}, {"leave", 1}, {"hover", 2}}, 2,
     {STATE_NORMAL, STATE_NORMAL, STATE_HOVER}},
    {"from a later button onto a parent and its child", {kLeft, {10, 10, 20, 20}, kRight}, 0,
     false, 250, 50, 15, 15, {{"leave", 2}, {"hover", 0}, {"hover", 1}}, 1,
     {STATE_HOVER, STATE_HOVER, STATE_NORMAL}},
};

TEST_F(Pointer, AJumpLeavesFirstThenEnters) {
  for (const JumpCase& c : kJumpCases) {
    SCOPED_TRACE(c.name);
    std::vector<int32_t> ids;
    for (const Rect& r : c.buttons) ids.push_back(watched_button(r.x, r.y, r.w, r.h));
    if (c.parent_of_second >= 0) attach_child(ids[size_t(c.parent_of_second)], ids[1]);
    // Brings the buttons at the start point into hover first, so the jump has something to leave.
    move(c.from_x, c.from_y);
    if (c.press_first) down(c.from_x, c.from_y);
    // Forgets the calls of the approach and the press, so the comparison covers the jump alone.
    calls.clear();
    take_events();

    move(c.to_x, c.to_y);
    std::vector<std::string> expected;
    for (const Call& call : c.calls)
      expected.push_back(call.what + (" " + std::to_string(ids[size_t(call.button)])));
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(objects->current_id, c.current < 0 ? 0u : uint32_t(ids[size_t(c.current)]));
    std::vector<uint8_t> states;
    for (int32_t id : ids) states.push_back(node(id).state);
    EXPECT_EQ(states, c.states);
    for (int32_t id : ids) remove_object(id);
  }
}

// A hover callback that builds the screen anew: every button removed, the same ones created.
int rebuilds = 0;
// Declared ahead because building registers this callback and the callback builds again.
void rebuild_screen();
void build_screen() {
  // Forgets the ids only; the old objects must already have been removed, as rebuild_screen does.
  trio.clear();
  for (int i = 0; i < 3; ++i) {
    trio.push_back(create_button(0, 0, 100, 100));
    set_callback(trio.back(), ON_HOVER, rebuild_screen);
    set_callback(trio.back(), ON_PRESS, rebuild_screen);
  }
}
void rebuild_screen() {
  // Bounded, so a walk that meets the new buttons ends the test instead of running on.
  if (++rebuilds > 100) return;
  // Also removes the button whose callback is running, so the walk has none of its original
  // objects left to go on with.
  for (int32_t id : trio) remove_object(id);
  build_screen();
}

TEST_F(Pointer, ACallbackThatRebuildsTheScreenRunsOncePerEvent) {
  build_screen();
  for (int event = 1; event <= 4; ++event) {
    SCOPED_TRACE(event);
    // A copy, because the callback refills trio during the event.
    const std::vector<int32_t> before = trio;
    // Events 1 and 3 are motions, 2 and 4 presses, so both handlers meet a rebuilt tree.
    if (event % 2)
      move(50, 50);
    else
      down(50, 50);
    // Three buttons lie under the pointer, yet the count grows by one: the first callback removes
    // the other two, and the replacements are passed over.
    EXPECT_EQ(rebuilds, event);
    for (int32_t id : trio) {
      // Relies on ids growing with each creation: anything above the last old id was created
      // during this event.
      EXPECT_GT(id, before.back()) << "the buttons are new";
      EXPECT_EQ(node(id).state, STATE_NORMAL) << "new buttons react from the next event on";
    }
  }
  // The queue was not drained in the loop, so it holds one user event for each of the four.
  EXPECT_EQ(codes(take_events()), (std::vector<int>{USER_EVENT_HOVER, USER_EVENT_PRESS,
                                                    USER_EVENT_HOVER, USER_EVENT_PRESS}));
}

// A hover callback that dispatches the pointer's next event itself, then replaces an object.
int redispatches = 0;
// Set while the callback is dispatching, because the inner motion hovers the first button again
// and so enters the same callback.
bool redispatching = false;
void redispatch_and_replace() {
  log_call("hover");
  // The log comes first, so the inner call is still recorded. While redispatching is true the
  // count is not raised, so redispatches counts outer runs alone; the limit of 100 bounds repeated
  // ones.
  if (redispatching || ++redispatches > 100) return;
  redispatching = true;
  push_motion(60, 60);
  SDL_Event taken;
  // Polls until nothing is left, so the pushed motion is handled completely before the outer walk
  // resumes.
  while (poll_event(&taken)) {
  }
  // Done after the inner motion, so the new button has seen no event; the outer walk is the one
  // that could wrongly reach it.
  remove_object(trio[2]);
  trio[2] = create_button(0, 0, 100, 100);
  set_callback(trio[2], ON_HOVER, on_hover);
  redispatching = false;
}

TEST_F(Pointer, AnEventDispatchedFromACallbackIsHandledOnceAndPassedOver) {
  trio.clear();
  for (int i = 0; i < 3; ++i) trio.push_back(watched_button(0, 0, 100, 100));
  set_callback(trio[0], ON_HOVER, redispatch_and_replace);
  // Keeps the original ids, since the callback overwrites the third entry of trio.
  const std::vector<int32_t> first = trio;
  move(50, 50);
  EXPECT_EQ(redispatches, 1);
  // The inner event handles all three; the outer one then passes over them and the new button.
  std::vector<std::string> expected;
  // The first id appears twice: once for the outer motion, then for the inner one, which goes on
  // to the second and third. The outer walk adds nothing more.
  for (int32_t id : {first[0], first[0], first[1], first[2]})
    expected.push_back("hover " + std::to_string(id));
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(node(trio[2]).state, STATE_NORMAL);
  // Both the inner and the outer walk must have counted themselves out again.
  EXPECT_EQ(objects->walk_depth, 0u);
}

// A child whose corner, parent's plus its own, passes 65535 lies there for the pointer as for
// drawing (tested with the drawing in the renderers' tests): out of reach, not at the wrapped
// place. One that starts below the limit reaches it.
TEST_F(Pointer, AChildBeyondSixteenBitsIsNotHitWhereItsCornerWraps) {
  struct Case {
    const char* name;
    int parent_x, parent_y, child_x, child_y, px, py;
    bool hit;
  };
  // In the first row the corner is 65000 + 1000 = 66000, which 16 bits would turn into 464, and
  // (500, 500) would then hit. The next two corners are at x 65500 and 65535, so 65535 is still
  // inside. With 536 the corner is 65536, which would wrap to 0, where the last row points.
  const Case cases[] = {
      {"both wrap", 65000, 65000, 1000, 1000, 500, 500, false},
      {"starts just below the limit", 65000, 0, 500, 100, 65535, 120, true},
      {"starts on the limit", 65000, 0, 535, 100, 65535, 120, true},
      {"starts one past the limit", 65000, 0, 536, 100, 0, 120, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only 10 x 10, so in the rows that hit, the pointer is outside the parent: a child can be hit
    // beyond its parent's rectangle.
    const int32_t parent = create_panel(c.parent_x, c.parent_y, 10, 10);
    const int32_t child = watched_button(c.child_x, c.child_y, 100, 50);
    attach_child(parent, child);
    calls.clear();
    move(c.px, c.py);
    down(c.px, c.py);
    EXPECT_EQ(node(child).state, c.hit ? STATE_PRESSED : STATE_NORMAL);
    // A hit gives two calls, a hover from the motion and a press from the button; the panel has no
    // callbacks to add.
    EXPECT_EQ(calls.size(), c.hit ? 2u : 0u);
    remove_object(child);
    remove_object(parent);
  }
}

}  // namespace
