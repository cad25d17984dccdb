// Pointer input: hit testing, the state table, current_id, user events and callbacks.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nuvra.h"

namespace {

// What the callbacks saw, in call order: "hover 3" is on_hover with current_id 3.
std::vector<std::string> calls;
void log_call(const char* what) {
  uint32_t current = 12345;
  query_object(QUERY_ID, QUERY_CURRENT, &current);
  calls.push_back(std::string(what) + " " + std::to_string(current));
}
void on_hover() { log_call("hover"); }
void on_press() { log_call("press"); }
void on_leave() { log_call("leave"); }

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
    testing::internal::CaptureStdout();
    create_system();
    testing::internal::GetCapturedStdout();
    objects = &g_system->objects;
    calls.clear();
    take_events();
  }
  void TearDown() override { shutdown_system(); }

  static int32_t watched_button(int x, int y, int w, int h) {
    const int32_t id = create_button(x, y, w, h);
    set_callback(id, ON_HOVER, on_hover);
    set_callback(id, ON_PRESS, on_press);
    set_callback(id, ON_LEAVE, on_leave);
    return id;
  }
  static ObjectNode& node(int32_t id) { return *objects_find(&g_system->objects, id); }
  static void move(int x, int y) {
    objects_handle_motion(&g_system->objects, uint16_t(x), uint16_t(y));
  }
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
  ObjectManager* objects = nullptr;
};

struct RectCase {
  uint16_t px, py;
  bool inside;
};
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
  EXPECT_TRUE(point_in_rect(65535, 65535, 65500, 65500, 100, 100));
  EXPECT_FALSE(point_in_rect(10, 10, 65500, 65500, 100, 100)) << "the edge does not wrap to 0";
}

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
    node(id).state = c.from;
    objects->current_id = 777;
    calls.clear();
    const int x = c.inside ? 50 : 200, y = c.inside ? 40 : 200;
    if (c.event == SDL_MOUSEMOTION)
      move(x, y);
    else
      objects_handle_button(objects, uint16_t(x), uint16_t(y), SDL_BUTTON_LEFT, c.event);

    EXPECT_EQ(node(id).state, c.to);
    const std::vector<Pushed> events = take_events();
    EXPECT_EQ(codes(events), c.pushed ? std::vector<int>{c.pushed} : std::vector<int>{});
    // Enter and press show the new identifier to their callback; leave still shows the old one.
    const uint32_t seen = c.sets_current ? uint32_t(id) : 777;
    EXPECT_EQ(calls, c.callback
                         ? std::vector<std::string>{c.callback + (" " + std::to_string(seen))}
                         : std::vector<std::string>{});
    EXPECT_EQ(objects->current_id, c.sets_current ? uint32_t(id) : c.clears_current ? 0u : 777u);
  }
}

TEST_F(Pointer, EveryMotionInsideHoversAgainAndPushesAnEventNamingTheNode) {
  const int32_t id = watched_button(10, 20, 100, 50);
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
  EXPECT_EQ(objects->current_id, uint32_t(id));
}

TEST_F(Pointer, LeaveSeesTheLeftObjectThenCurrentIsCleared) {
  const int32_t id = watched_button(10, 20, 100, 50);
  move(30, 30);
  calls.clear();
  move(300, 300);
  EXPECT_EQ(calls, std::vector<std::string>{"leave " + std::to_string(id)});
  EXPECT_EQ(objects->current_id, 0u);
}

TEST_F(Pointer, AChildInsideItsParentIsPressedAfterIt) {
  const int32_t parent = watched_button(100, 50, 200, 200);
  const int32_t child = watched_button(10, 20, 30, 30);  // at (110, 70) in the window
  attach_child(parent, child);
  down(115, 75);
  EXPECT_EQ(calls, (std::vector<std::string>{"press " + std::to_string(parent),
                                             "press " + std::to_string(child)}));
  EXPECT_EQ(node(parent).state, STATE_PRESSED);
  EXPECT_EQ(node(child).state, STATE_PRESSED);
  EXPECT_EQ(objects->current_id, uint32_t(child)) << "the last one visited";

  calls.clear();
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
    remove_object(id);
  }
}

TEST_F(Pointer, ObjectsWithoutCallbacksStillChangeStateAndPushEvents) {
  for (int kind : {int(KIND_LABEL), int(KIND_BUTTON), int(KIND_PANEL), int(KIND_LIST), 9}) {
    SCOPED_TRACE(kind);
    const int32_t id = system_create(g_system, kind, 0, 0, 50, 50);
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
  EXPECT_EQ(node(hidden).state, STATE_NORMAL);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(take_events().empty());

  // One hidden while hovered gets its leave on the next motion, wherever the pointer is.
  show_object(hidden);
  move(30, 30);
  calls.clear();
  hide_object(hidden);
  move(30, 30);
  EXPECT_EQ(calls, std::vector<std::string>{"leave " + std::to_string(hidden)});
  EXPECT_EQ(node(hidden).state, STATE_NORMAL);

  // A hidden parent hides its children.
  show_object(hidden);
  const int32_t child = watched_button(0, 0, 20, 20);
  attach_child(hidden, child);
  hide_object(hidden);
  calls.clear();
  move(15, 25);
  EXPECT_EQ(node(child).state, STATE_NORMAL);
  EXPECT_TRUE(calls.empty());
}

TEST_F(Pointer, SetCallbackTakesSingleSelectorsOnObjectsAndGroups) {
  const int32_t group = create_group();
  const int32_t a = create_button(0, 0, 10, 10), b = create_label(0, 0, 10, 10);
  add_to_group(group, a);
  add_to_group(group, b);

  set_callback(a, ON_HOVER | ON_PRESS, on_hover);
  EXPECT_EQ(node(a).has_callbacks, 0) << "3 is no selector";
  EXPECT_EQ(node(a).on_hover, nullptr);
  EXPECT_EQ(node(a).on_press, nullptr);

  set_callback(group, ON_HOVER, on_hover);
  set_callback(group, ON_LEAVE, on_leave);
  for (int32_t id : {a, b}) {
    EXPECT_EQ(node(id).has_callbacks, 1);
    EXPECT_EQ(node(id).on_hover, &on_hover);
    EXPECT_EQ(node(id).on_press, nullptr);
    EXPECT_EQ(node(id).on_leave, &on_leave);
  }
  system_set_callback(g_system, a, ON_HOVER, nullptr);
  EXPECT_EQ(node(a).on_hover, nullptr) << "an empty function empties the slot";
  EXPECT_EQ(node(a).has_callbacks, 1);
  objects_set_callback(objects, b, ON_PRESS, on_press);
  EXPECT_EQ(node(b).on_press, &on_press);

  move(5, 5);
  EXPECT_EQ(calls, std::vector<std::string>{"hover " + std::to_string(b)});
}

// Callbacks that change the tree in the middle of the walk: three buttons under the pointer.
std::vector<int32_t> trio;
void hover_removes_self() {
  log_call("hover");
  remove_object(trio[0]);
}
void hover_removes_next() {
  log_call("hover");
  remove_object(trio[1]);
}
void hover_adopts_last() {
  log_call("hover");
  attach_child(trio[0], trio[2]);
}
void hover_creates() {
  log_call("hover");
  if (trio.size() == 3) trio.push_back(create_button(0, 0, 100, 100));
}
void hover_removes_all() {
  log_call("hover");
  for (int32_t id : trio) remove_object(id);
}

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
      {"the first creates a fourth, visited once", hover_creates, {0, 1, 2, 3}},
      {"the first removes everything", hover_removes_all, {0}},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    trio.clear();
    for (int i = 0; i < 3; ++i) trio.push_back(watched_button(0, 0, 100, 100));
    set_callback(trio[0], ON_HOVER, c.first_hover);
    calls.clear();
    move(50, 50);
    std::vector<std::string> expected;
    for (int i : c.visited) {
      if (i < 3) expected.push_back("hover " + std::to_string(trio[size_t(i)]));
    }
    EXPECT_EQ(calls, expected);
    if (trio.size() == 4) {
      EXPECT_EQ(node(trio[3]).state, STATE_HOVER) << "the new one was visited";
    }
    take_events();
    for (int32_t id : trio) remove_object(id);
  }
}

}  // namespace
