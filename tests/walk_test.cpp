// The guarded walk: visits that create, attach and remove objects in the middle of it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>

#include "nuvra.h"
#include "tests/support/store.h"

namespace {

using Ids = std::vector<uint32_t>;
using Action = std::function<void(ObjectManager*)>;

struct WalkCase {
  const char* name;
  int objects;                                     // 1..objects, top-level
  std::vector<std::pair<int32_t, int32_t>> attach;  // parent, child
  std::map<uint32_t, Action> at;                   // run once, when that object is visited
  Ids visited;
};

Action remove(int32_t id) {
  return [id](ObjectManager* o) { objects_remove(o, id); };
}
Action attach(int32_t parent, int32_t child) {
  return [=](ObjectManager* o) { objects_attach(o, parent, child); };
}
Action create() {
  return [](ObjectManager* o) { objects_create(o, KIND_BUTTON, 0, 0, 1, 1); };
}
Action all(std::vector<Action> actions) {
  return [=](ObjectManager* o) {
    for (const Action& a : actions) a(o);
  };
}

const WalkCase kWalkCases[] = {
    {"no change: traversal order", 4, {{2, 4}, {2, 3}}, {}, {1, 2, 4, 3}},
    {"visit removes its own object", 3, {}, {{2, remove(2)}}, {1, 2, 3}},
    {"visit removes the next object", 3, {}, {{1, remove(2)}}, {1, 3}},
    {"visit removes its next child", 3, {{1, 2}}, {{1, remove(2)}}, {1, 3}},
    {"visit removes everything", 3, {}, {{1, all({remove(1), remove(2), remove(3)})}}, {1}},
    {"visit attaches an unvisited object under itself", 3, {}, {{1, attach(1, 3)}}, {1, 3, 2}},
    {"a visited object moved ahead is not visited again", 4, {}, {{3, attach(3, 1)}},
     {1, 2, 3, 4}},
    {"objects created by visits wait for the next walk", 2, {}, {{1, create()}, {2, create()}},
     {1, 2}},
    {"last object removes itself and creates", 3, {}, {{3, all({remove(3), create()})}},
     {1, 2, 3}},
    {"a created object attached under an unvisited one still waits", 3, {},
     {{1, all({create(), attach(2, 4)})}}, {1, 2, 3}},
    {"parent removed before its children's turn", 5, {{2, 4}, {2, 5}}, {{2, remove(2)}},
     {1, 2, 3, 4, 5}},
    {"child removes its parent", 5, {{2, 4}, {2, 5}}, {{4, remove(2)}}, {1, 2, 4, 3, 5}},
    {"child removes its parent and the next sibling", 5, {{2, 4}, {2, 5}},
     {{4, all({remove(2), remove(5)})}}, {1, 2, 4, 3}},
};

TEST(Walk, VisitsTheFirstUnvisitedObjectOfTheTreeAsItStands) {
  for (const WalkCase& c : kWalkCases) {
    SCOPED_TRACE(c.name);
    BareSystem system = make_bare_system();
    ObjectManager* objects = &system->objects;
    for (int i = 0; i < c.objects; ++i) objects_create(objects, KIND_LABEL, 0, 0, 1, 1);
    for (auto [parent, child] : c.attach) objects_attach(objects, parent, child);
    std::map<uint32_t, Action> pending = c.at;
    Ids visited;
    objects_walk(objects, [&](ObjectNode* node) {
      visited.push_back(node->id);
      auto action = pending.find(node->id);
      if (action == pending.end()) return;
      const Action run = std::move(action->second);
      pending.erase(action);
      run(objects);
    });
    EXPECT_EQ(visited, c.visited);
  }
}

TEST(Walk, LaterWalksVisitEverythingAgain) {
  BareSystem system = make_bare_system();
  ObjectManager* objects = &system->objects;
  for (int i = 0; i < 3; ++i) objects_create(objects, KIND_LABEL, 0, 0, 1, 1);
  for (int walk = 0; walk < 2; ++walk) {
    Ids visited;
    objects_walk(objects, [&](ObjectNode* node) {
      visited.push_back(node->id);
      // The change makes the second walk consult marks that still hold the first one's serial.
      if (walk == 1 && node->id == 1) objects_remove(objects, 2);
    });
    EXPECT_EQ(visited, walk == 0 ? Ids({1, 2, 3}) : Ids({1, 3}));
  }
}

// The walk's serial wraps after 2^32 walks; marks left from long ago must not pass for its own.
TEST(Walk, SerialWrapStartsTheMarksAfresh) {
  BareSystem system = make_bare_system();
  ObjectManager* objects = &system->objects;
  for (int i = 0; i < 3; ++i) objects_create(objects, KIND_LABEL, 0, 0, 1, 1);
  objects->walk_serial = 0xFFFFFFFF;
  objects->visit_mark[2] = 1;
  Ids visited;
  objects_walk(objects, [&](ObjectNode* node) { visited.push_back(node->id); });
  EXPECT_EQ(visited, Ids({1, 2, 3}));
  EXPECT_NE(objects->walk_serial, 0u);
}

// A node freed and taken again within one walk holds a new object, which waits for the next walk.
TEST(Walk, NodeTakenAgainDuringTheWalkHoldsANewObjectThatWaits) {
  BareSystem system = make_bare_system();
  ObjectManager* objects = &system->objects;
  for (uint32_t i = 0; i < OBJECT_POOL_SIZE; ++i) objects_create(objects, KIND_LABEL, 0, 0, 1, 1);
  uint32_t visits = 0, last = 0;
  objects_walk(objects, [&](ObjectNode* node) {
    ++visits;
    last = node->id;
    if (node->id == 1) {
      objects_remove(objects, 1);
      // The only free node is the one just left.
      ASSERT_EQ(objects_create(objects, KIND_LABEL, 0, 0, 1, 1), int32_t(OBJECT_POOL_SIZE) + 1);
      ASSERT_EQ(objects->top_level.tail.prev, &objects->nodes[0]);
    }
  });
  EXPECT_EQ(visits, OBJECT_POOL_SIZE);
  EXPECT_EQ(last, OBJECT_POOL_SIZE);
  visits = 0;
  objects_walk(objects, [&](ObjectNode* node) { visits += node->id == OBJECT_POOL_SIZE + 1; });
  EXPECT_EQ(visits, 1u);
}

TEST(Walk, ObjectsCreatedDuringAWalkTakePartInTheNext) {
  BareSystem system = make_bare_system();
  ObjectManager* objects = &system->objects;
  for (int i = 0; i < 2; ++i) objects_create(objects, KIND_LABEL, 0, 0, 1, 1);
  Ids first, second;
  objects_walk(objects, [&](ObjectNode* node) {
    first.push_back(node->id);
    objects_create(objects, KIND_LABEL, 0, 0, 1, 1);
  });
  objects_walk(objects, [&](ObjectNode* node) { second.push_back(node->id); });
  EXPECT_EQ(first, Ids({1, 2}));
  EXPECT_EQ(second, Ids({1, 2, 3, 4}));
}

// Passes of one walk share its marks: what one pass visited the next passes over.
TEST(Walk, PassesOfOneWalkVisitEachObjectOnce) {
  BareSystem system = make_bare_system();
  ObjectManager* objects = &system->objects;
  for (int i = 0; i < 5; ++i) objects_create(objects, KIND_LABEL, 0, 0, 1, 1);
  Ids visited;
  const uint32_t serial = objects_begin_walk(objects);
  objects_walk_pass(
      objects, serial, [](const ObjectNode* node) { return node->id % 2 == 0; },
      [&](ObjectNode* node) {
        visited.push_back(node->id);
        // A change restarts the pass, which asks again of the objects it did not take.
        if (node->id == 2) objects_remove(objects, 3);
      });
  objects_walk_pass(
      objects, serial, [](const ObjectNode*) { return true; },
      [&](ObjectNode* node) { visited.push_back(node->id); });
  objects_end_walk(objects);
  EXPECT_EQ(visited, Ids({2, 4, 1, 5}));
  EXPECT_EQ(objects->walk_depth, 0u);
}

// A walk started inside a visit, as an event dispatched from a callback, is the later one: the
// walk around it passes over what it visited, also after a change made the outer walk restart.
// From a high serial too, where the marks must not be cleared under the outer walk.
TEST(Walk, AWalkInsideAVisitIsPassedOverByTheOuterWalk) {
  for (uint32_t start : {0u, 0x7FFFFFFFu, 0x80000004u}) {
    SCOPED_TRACE(start);
    BareSystem system = make_bare_system();
    ObjectManager* objects = &system->objects;
    for (int i = 0; i < 4; ++i) objects_create(objects, KIND_LABEL, 0, 0, 1, 1);
    objects->walk_serial = start;
    Ids outer, inner;
    objects_walk(objects, [&](ObjectNode* node) {
      outer.push_back(node->id);
      if (node->id != 2) return;
      objects_walk(objects, [&](ObjectNode* n) { inner.push_back(n->id); });
      // Replacing one object restarts the outer walk from the top.
      objects_remove(objects, 3);
      objects_create(objects, KIND_LABEL, 0, 0, 1, 1);
    });
    EXPECT_EQ(outer, Ids({1, 2}));
    EXPECT_EQ(inner, Ids({1, 2, 3, 4}));
    Ids next;
    objects_walk(objects, [&](ObjectNode* node) { next.push_back(node->id); });
    EXPECT_EQ(next, Ids({1, 2, 4, 5}));
  }
}

// Nested walks that used the serials up visit nothing, and leave the outer walk whole.
TEST(Walk, NestedWalksPastTheLastSerialVisitNothing) {
  BareSystem system = make_bare_system();
  ObjectManager* objects = &system->objects;
  for (int i = 0; i < 3; ++i) objects_create(objects, KIND_LABEL, 0, 0, 1, 1);
  Ids outer, inner;
  objects_walk(objects, [&](ObjectNode* node) {
    outer.push_back(node->id);
    if (node->id != 1) return;
    objects->walk_serial = UINT32_MAX;
    for (int i = 0; i < 2; ++i) objects_walk(objects, [&](ObjectNode* n) { inner.push_back(n->id); });
  });
  EXPECT_EQ(outer, Ids({1, 2, 3}));
  EXPECT_EQ(inner, Ids());
  Ids next;
  objects_walk(objects, [&](ObjectNode* node) { next.push_back(node->id); });
  EXPECT_EQ(next, Ids({1, 2, 3})) << "between walks the serials start again";
  EXPECT_EQ(objects->walk_serial, 1u);
}

}  // namespace
