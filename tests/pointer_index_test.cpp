// The indexed pointer handlers against the plain walk over every object that they replace, kept
// here as the model: random scripts of creations, removals, attaches, group changes, moves,
// resizes, clips, anchors, focus steps and pointer events, with callbacks that change the tree in the middle
// of the event, run on one store with each, the two logs compared state by state, event by
// event, callback by callback.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <array>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "nuvra.h"
#include "tests/support/store.h"

namespace {

// The handlers as they were before the index: every object tested, in a walk over the whole tree.
namespace plain {

bool in(const ObjectNode* node, uint16_t x, uint16_t y) {
  const Corner corner = tree_corner(node);
  if (corner.x > UINT16_MAX || corner.y > UINT16_MAX) return false;
  return point_in_rect(x, y, uint16_t(corner.x), uint16_t(corner.y), node->width, node->height);
}

bool over(const ObjectNode* node, uint16_t x, uint16_t y) {
  return tree_shown(node) && in(node, x, y) &&
         !(node->parent && node->parent->clip && !in(node->parent, x, y));
}

void push(ObjectNode* node, int code) {
  SDL_Event event{};
  event.user.type = SDL_USEREVENT;
  event.user.code = code;
  event.user.data1 = event.user.data2 = node;
  SDL_PushEvent(&event);
}

void call(const ObjectNode* node, Callback slot) {
  if (node->has_callbacks && slot) slot();
}

void enter(ObjectManager* objects, ObjectNode* node, uint8_t state, int code, Callback slot) {
  node->state = state;
  objects->current_id = node->id;
  push(node, code);
  call(node, slot);
}

void on_motion(ObjectManager* objects, ObjectNode* node, uint16_t x, uint16_t y) {
  if (over(node, x, y)) {
    if (node->state != STATE_PRESSED)
      enter(objects, node, STATE_HOVER, USER_EVENT_HOVER, node->on_hover);
    return;
  }
  if (node->state == STATE_HOVER) {
    objects->current_id = node->id;
    call(node, node->on_leave);
    objects->current_id = 0;
  }
  node->state = STATE_NORMAL;
}

void motion(ObjectManager* objects, uint16_t x, uint16_t y) {
  auto act = [&](ObjectNode* node) { on_motion(objects, node, x, y); };
  const uint32_t serial = objects_begin_walk(objects);
  objects_walk_pass(
      objects, serial,
      [&](const ObjectNode* node) { return node->state != STATE_NORMAL && !over(node, x, y); },
      act);
  objects_walk_pass(objects, serial, [](const ObjectNode*) { return true; }, act);
  objects_end_walk(objects);
}

bool in_scope(ObjectManager* objects, const ObjectNode* node) {
  if (!objects->focus_scope) return true;
  const GroupNode* const group = objects_find_group(objects, objects->focus_scope);
  return group && std::find(group->members, group->members + group->member_count,
                            int32_t(node->id)) != group->members + group->member_count;
}

// A button down focuses the last focusable object under it, in traversal order.
void focus_pressed(ObjectManager* objects, uint16_t x, uint16_t y) {
  if (!objects->focus_in_use) return;
  ObjectNode* hit = nullptr;
  objects_walk(objects, [&](ObjectNode* node) {
    if (node->focusable && node->enabled && over(node, x, y) && in_scope(objects, node))
      hit = node;
  });
  if (!hit || hit == objects->focus) return;
  objects->focus = hit;
  objects->focus_pressed = 0;
}

void button(ObjectManager* objects, uint16_t x, uint16_t y, uint8_t type) {
  objects_walk(objects, [&](ObjectNode* node) {
    if (!over(node, x, y)) return;
    if (type == SDL_MOUSEBUTTONDOWN)
      enter(objects, node, STATE_PRESSED, USER_EVENT_PRESS, node->on_press);
    else
      enter(objects, node, STATE_HOVER, USER_EVENT_HOVER, node->on_hover);
  });
  if (type == SDL_MOUSEBUTTONDOWN) focus_pressed(objects, x, y);
}

}  // namespace plain

// One script on one store. Both runs draw from the same seed, so they take the same steps as long
// as they agree.
struct Run {
  ObjectManager* objects;
  bool indexed;
  std::mt19937 dice;
  std::vector<std::string> log;
  int depth = 0;
  int32_t pointer_x = 0, pointer_y = 0;  // of the latest event
};
Run* run = nullptr;

uint32_t roll(uint32_t n) { return uint32_t(run->dice() % n); }

// Objects start within this square and the pointer stays within twice it, so most events find
// several objects under the pointer and children reach past their parents.
constexpr uint32_t kArea = 96;

// Mostly recent objects, now and then any identifier ever given or one past the last.
int32_t pick_id() {
  const uint32_t created = run->objects->top_level.count;
  if (roll(4) == 0) return int32_t(1 + roll(created + 1));
  return int32_t(created - roll(std::min<uint32_t>(created, 40) + 1));
}
int32_t pick_handle() {
  return int32_t(0x80000000u | (1 + roll(run->objects->groups.count + 1)));
}
uint16_t coordinate(uint32_t range) {
  // A few far beyond the window: children there reach past 16 bits.
  return uint16_t(roll(16) == 0 ? 65000 + roll(535) : roll(range));
}
uint16_t extent() { return uint16_t(roll(6) == 0 ? roll(3000) : roll(kArea / 2)); }

std::string snapshot() {
  ObjectManager* const objects = run->objects;
  std::string out = "current " + std::to_string(objects->current_id) + " focus " +
                    std::to_string(objects->focus ? objects->focus->id : 0) + ":";
  char field[64];
  ObjectNode* const end = list_end(&objects->top_level);
  for (ObjectNode* node = list_first(&objects->top_level); node != end; node = tree_next(node)) {
    const int length = std::snprintf(field, sizeof field, " %u%s/%u%u@%u,%u+%ux%u", node->id,
                                     node->parent ? "c" : "", node->state, node->visible, node->x,
                                     node->y, node->width, node->height);
    out.append(field, size_t(length));
  }
  return out;
}

void drain_events() {
  SDL_Event event;
  while (SDL_PollEvent(&event))
    if (event.type == SDL_USEREVENT) {
      auto* node = static_cast<ObjectNode*>(event.user.data2);
      run->log.push_back("event " + std::to_string(event.user.code) + " node " +
                         std::to_string(node - run->objects->nodes) + " id " +
                         std::to_string(event_object_id(&event)));
    }
}

void motion(uint16_t x, uint16_t y) {
  run->log.push_back("motion " + std::to_string(x) + "," + std::to_string(y));
  run->pointer_x = x;
  run->pointer_y = y;
  if (run->indexed)
    objects_handle_motion(run->objects, x, y);
  else
    plain::motion(run->objects, x, y);
}
void button(uint16_t x, uint16_t y, uint8_t type) {
  run->log.push_back("button " + std::to_string(type) + " " + std::to_string(x) + "," +
                     std::to_string(y));
  run->pointer_x = x;
  run->pointer_y = y;
  if (run->indexed)
    objects_handle_button(run->objects, x, y, SDL_BUTTON_LEFT, type);
  else
    plain::button(run->objects, x, y, type);
}

void act();

// Moves an object so that its corner lies on the pointer of the event under way.
void place_under_pointer(ObjectNode* node) {
  const int32_t parent_x = node->parent ? node->parent->x : 0;
  const int32_t parent_y = node->parent ? node->parent->y : 0;
  objects_set_rect(run->objects, int32_t(node->id),
                   uint16_t(std::max(0, run->pointer_x - parent_x - int32_t(roll(4)))),
                   uint16_t(std::max(0, run->pointer_y - parent_y - int32_t(roll(4)))),
                   node->width, node->height);
}

void on_callback(const char* what) {
  run->log.push_back(std::string(what) + " " + std::to_string(run->objects->current_id));
  run->log.push_back(snapshot());
  if (run->depth < 2 && roll(2) == 0) {
    ++run->depth;
    act();
    --run->depth;
    run->log.push_back(snapshot());
  }
  drain_events();
}
void on_hover() { on_callback("hover"); }
void on_press() { on_callback("press"); }
void on_leave() { on_callback("leave"); }

void give_callbacks(int32_t id) {
  const Callback slots[] = {on_hover, on_press, on_leave};
  const int selectors[] = {ON_HOVER, ON_PRESS, ON_LEAVE};
  for (int i = 0; i < 3; ++i)
    if (roll(3)) objects_set_callback(run->objects, id, selectors[i], slots[i]);
}

// One operation; in a callback as well as between events.
void act() {
  ObjectManager* const objects = run->objects;
  const uint32_t op = roll(18);
  run->log.push_back("op " + std::to_string(op));
  switch (op) {
    case 0: case 1: case 2: {
      const uint8_t kinds[] = {KIND_LABEL, KIND_BUTTON, KIND_PANEL, KIND_LIST};
      const int32_t id = objects_create(objects, kinds[roll(4)], coordinate(kArea),
                                        coordinate(kArea), extent(), extent());
      if (id) give_callbacks(id);
      break;
    }
    case 3: case 4: objects_remove(objects, pick_id()); break;
    case 5: case 6: {
      const int32_t parent = pick_id(), child = pick_id();
      objects_attach(objects, parent, child);
      // Now and then the child lands under the pointer, or an object moved before it in the
      // traversal order comes to lie there.
      ObjectNode* const node = objects_find(objects, child);
      if (node && node->parent && run->depth > 0 && roll(2)) place_under_pointer(node);
      break;
    }
    case 7: objects_create_group(objects); break;
    case 8: objects_add_to_group(objects, pick_handle(), pick_id()); break;
    case 9:
      objects_set_visible(objects, roll(2) ? pick_handle() : pick_id(), uint8_t(roll(4) != 0));
      break;
    case 10:
      switch (roll(3)) {
        case 0: give_callbacks(roll(2) ? pick_handle() : pick_id()); break;
        case 1: objects_set_clip(objects, roll(2) ? pick_handle() : pick_id(), roll(2)); break;
        default: objects_set_anchor(objects, roll(2) ? pick_handle() : pick_id(), roll(16));
      }
      break;
    case 11:
      if (ObjectNode* node = objects_find(objects, pick_id()); node && run->depth > 0 && roll(2)) {
        place_under_pointer(node);
      } else if (node) {
        // A parent resized takes its anchored children along.
        objects_set_rect(objects, int32_t(node->id), coordinate(kArea), coordinate(kArea),
                         extent(), extent());
      } else {
        objects_move_by(objects, roll(2) ? pick_handle() : pick_id(), int(roll(41)) - 20,
                        int(roll(41)) - 20);
      }
      break;
    case 12: case 13: case 14: motion(uint16_t(roll(2 * kArea)), uint16_t(roll(2 * kArea))); break;
    // Focus moves, activates and drops through the pointer's own steps, and writes states the
    // index must know of: a state it missed shows at the next pointer event.
    case 16:
      switch (roll(3)) {
        case 0:
          objects_set_focusable(objects, roll(2) ? pick_handle() : pick_id(), uint8_t(roll(4) != 0));
          break;
        case 1: objects_set_focus(objects, roll(4) ? pick_id() : 0); break;
        default: objects_set_focus_scope(objects, roll(3) ? 0 : pick_handle());
      }
      break;
    case 17: objects_navigate(objects, uint8_t(1 + roll(9))); break;
    default:
      button(uint16_t(roll(2 * kArea)), uint16_t(roll(2 * kArea)),
             roll(2) ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP);
  }
}

std::vector<std::string> run_script(bool indexed, uint32_t seed, int steps) {
  BareSystem store = make_bare_system();
  Run script{&store->objects, indexed, std::mt19937(seed), {}};
  run = &script;
  NuvraSystem* const saved = g_system;
  g_system = store.get();
  testing::internal::CaptureStdout();  // the store's refusals
  for (int step = 0; step < steps; ++step) {
    act();
    drain_events();
    script.log.push_back(snapshot());
  }
  testing::internal::GetCapturedStdout();
  g_system = saved;
  run = nullptr;
  return script.log;
}

class PointerIndex : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
  void TearDown() override { SDL_Quit(); }
};

TEST_F(PointerIndex, AgreesWithThePlainWalkOnRandomScripts) {
  size_t callbacks = 0, events = 0;
  for (uint32_t seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::vector<std::string> model = run_script(false, seed, 1500);
    const std::vector<std::string> indexed = run_script(true, seed, 1500);
    size_t at = 0;
    while (at < model.size() && at < indexed.size() && model[at] == indexed[at]) ++at;
    if (at < model.size() || at < indexed.size()) {
      std::string context;
      for (size_t i = at >= 6 ? at - 6 : 0; i < at; ++i)
        context += model[i].substr(0, 160) + "\n";
      FAIL() << "the logs part at entry " << at << " after\n"
             << context << "model:   " << (at < model.size() ? model[at] : "(end)") << "\n"
             << "indexed: " << (at < indexed.size() ? indexed[at] : "(end)");
    }
    for (const std::string& entry : model) {
      callbacks += entry.rfind("hover", 0) == 0 || entry.rfind("press", 0) == 0 ||
                   entry.rfind("leave", 0) == 0;
      events += entry.rfind("event", 0) == 0;
    }
  }
  // The scripts reach what they are for: callbacks and user events in numbers.
  EXPECT_GT(callbacks, 2000u);
  EXPECT_GT(events, 2000u);
}

// Cases the random scripts reach seldom, each with the entries the plain walk makes: which
// objects the motion enters, in order.
using Setup = std::function<void(ObjectManager*)>;
struct MoveCase {
  const char* name;
  Setup build;
  std::map<uint32_t, Setup> on_enter;  // run once, in the hover callback of that object
  std::vector<uint32_t> entered;
};

Setup place(int32_t id, uint16_t x, uint16_t y, uint16_t size) {
  return [=](ObjectManager* o) { objects_set_rect(o, id, x, y, size, size); };
}
Setup all(std::vector<Setup> steps) {
  return [=](ObjectManager* o) {
    for (const Setup& step : steps) step(o);
  };
}
Setup attach(int32_t parent, int32_t child) {
  return [=](ObjectManager* o) { objects_attach(o, parent, child); };
}
Setup nested_motion(uint16_t x, uint16_t y) { return [=](ObjectManager*) { motion(x, y); }; }
// Objects, top-level in this order, at (x, y) with a side of `size`; the pointer comes to (10, 10).
Setup objects_at(std::vector<std::array<uint16_t, 3>> rects) {
  return [=](ObjectManager* o) {
    for (const auto& [x, y, size] : rects) objects_create(o, KIND_BUTTON, x, y, size, size);
  };
}

const MoveCase kMoveCases[] = {
    {"an object moved before the one entered, under the pointer, is entered; one passed over "
     "before it and moved under the pointer afterwards is not",
     objects_at({{0, 0, 1}, {300, 300, 9}, {0, 0, 50}, {400, 400, 9}, {0, 0, 50}}),
     {{3, all({attach(1, 4), place(4, 5, 5, 20)})}, {4, place(2, 0, 0, 50)}},
     {3, 4, 5}},
    {"an object moved under the pointer behind the one entered is entered",
     objects_at({{0, 0, 50}, {300, 300, 9}}), {{1, place(2, 0, 0, 50)}}, {1, 2}},
    {"a parent's removal moves its children to the end, where they are entered",
     all({objects_at({{0, 0, 50}, {300, 300, 9}, {0, 0, 50}, {0, 0, 50}}), attach(2, 4)}),
     {{1, [](ObjectManager* o) { objects_remove(o, 2); }}}, {1, 3, 4}},
    {"an event dispatched from a callback enters every object, its caller again, and leaves the "
     "event around it nothing to visit",
     objects_at({{0, 0, 50}, {0, 0, 50}, {0, 0, 50}}), {{1, nested_motion(10, 10)}},
     {1, 1, 2, 3}},
    {"the same at another point: the objects there are entered, those here are not",
     objects_at({{0, 0, 50}, {0, 0, 50}, {100, 100, 50}}), {{1, nested_motion(110, 110)}},
     {1, 3}},
};

const MoveCase* move_case = nullptr;
std::vector<uint32_t> entered;
std::vector<uint32_t> acted;

void on_enter() {
  const uint32_t id = run->objects->current_id;
  entered.push_back(id);
  const auto action = move_case->on_enter.find(id);
  if (action == move_case->on_enter.end()) return;
  if (std::find(acted.begin(), acted.end(), id) != acted.end()) return;
  acted.push_back(id);
  action->second(run->objects);
}

std::vector<uint32_t> enter_case(bool indexed) {
  BareSystem store = make_bare_system();
  Run script{&store->objects, indexed, std::mt19937(1), {}};
  run = &script;
  entered.clear();
  acted.clear();
  testing::internal::CaptureStdout();
  move_case->build(run->objects);
  for (uint32_t id = 1; id <= run->objects->top_level.count; ++id)
    objects_set_callback(run->objects, int32_t(id), ON_HOVER, on_enter);
  motion(10, 10);
  testing::internal::GetCapturedStdout();
  drain_events();
  run = nullptr;
  return entered;
}

TEST_F(PointerIndex, MovesInTheMiddleOfAnEventAsThePlainWalk) {
  for (const MoveCase& c : kMoveCases) {
    SCOPED_TRACE(c.name);
    move_case = &c;
    EXPECT_EQ(enter_case(false), c.entered) << "the plain walk";
    EXPECT_EQ(enter_case(true), c.entered) << "the indexed handlers";
  }
  move_case = nullptr;
}

// Every node of the pool under the pointer and hovered: the event holds all of them as
// candidates twice over (under the pointer, and not in normal state), so the event a callback
// dispatches finds no room for its own and walks every object instead.
TEST_F(PointerIndex, AnEventWithNoRoomForItsCandidatesWalksEveryObject) {
  const MoveCase pool_case{"the whole pool",
                           [](ObjectManager* o) {
                             for (uint32_t i = 0; i < OBJECT_POOL_SIZE; ++i)
                               objects_create(o, KIND_BUTTON, 0, 0, 50, 50);
                             motion(10, 10);
                           },
                           {{1, nested_motion(10, 10)}},
                           {}};
  move_case = &pool_case;
  std::vector<uint32_t> expected = {1};
  for (uint32_t id = 1; id <= OBJECT_POOL_SIZE; ++id) expected.push_back(id);
  EXPECT_EQ(enter_case(false), expected) << "the plain walk";
  EXPECT_EQ(enter_case(true), expected) << "the indexed handlers";
  move_case = nullptr;
}

// Each visit moves the next object under the pointer, under a parent earlier than the last: the
// event's frontiers fall every time, more often than it keeps them, and an object passed over
// before the first visit and moved under the pointer at the end is still not entered.
TEST_F(PointerIndex, FrontiersThatFallMoreOftenThanKeptAreWrittenOut) {
  constexpr int32_t kParents = 20, kPassed = kParents + 1, kFirst = kParents + 2;
  MoveCase falling{"falling frontiers",
                   [](ObjectManager* o) {
                     for (int32_t i = 0; i < kParents; ++i)
                       objects_create(o, KIND_BUTTON, 0, 0, 1, 1);
                     objects_create(o, KIND_BUTTON, 300, 300, 9, 9);  // passed over
                     objects_create(o, KIND_BUTTON, 0, 0, 50, 50);    // entered first
                     for (int32_t i = 0; i < kParents; ++i)
                       objects_create(o, KIND_BUTTON, 300, 300, 9, 9);
                   },
                   {},
                   {}};
  std::vector<uint32_t> expected = {uint32_t(kFirst)};
  for (int32_t k = 0; k < kParents; ++k) {
    const int32_t moved = kFirst + 1 + k;
    falling.on_enter[uint32_t(moved - 1)] =
        all({attach(kParents - k, moved), place(moved, 5, 5, 20)});
    expected.push_back(uint32_t(moved));
  }
  falling.on_enter[uint32_t(kFirst + kParents)] = place(kPassed, 0, 0, 50);
  move_case = &falling;
  EXPECT_EQ(enter_case(false), expected) << "the plain walk";
  EXPECT_EQ(enter_case(true), expected) << "the indexed handlers";
  move_case = nullptr;
}

}  // namespace
