// objects/tree.h: the one-level object tree, its traversal order, lookup, removal and the query.
#pragma once
#include <cstdint>
#include "objects/lists.h"
#include "objects/records.h"
struct NuvraSystem;

inline constexpr uint8_t QUERY_ID = 0;       // destination: uint32_t
inline constexpr uint8_t QUERY_KIND = 1;     // destination: uint8_t
inline constexpr uint8_t QUERY_RECORD = 2;   // destination: ObjectNode
inline constexpr uint8_t QUERY_CURRENT = 0;
inline constexpr uint8_t QUERY_NEIGHBOUR = 1;
inline constexpr uint8_t QUERY_FOCUS = 2;  // which: the focused object; its id 0 when none

ObjectNode* tree_next(ObjectNode*);  // pre-order: parent, its children, the next top-level object
// Ids below 1 name no object. Every lookup counts as a change of what is drawn (see draw_changes).
ObjectNode* objects_find(ObjectManager*, int32_t id);
// Drawn and reached by the pointer: visible itself and, for a child, a visible parent.
bool tree_shown(const ObjectNode*);
// Unlinks only: the id table and the pointer's grid still hold the object, for the caller to link
// it back.
ObjectNode* objects_take_top_level(ObjectManager*, int32_t id);
// The focused object stops being focused, silently: no callback, and a hover or press it had goes
// to normal. For whatever makes it no candidate; nothing when none is focused.
void objects_drop_focus(ObjectManager*);

// Attaching refuses, with the message, a child that is no top-level object, one that has children,
// a parent that is itself a child, and an object given as its own parent: the tree keeps one level.
void objects_attach(ObjectManager*, int32_t parent, int32_t child);
void system_attach(NuvraSystem*, int32_t parent, int32_t child);
void attach_child(int32_t parent, int32_t child);
void attach_to_parent(int32_t child, int32_t parent);

// Children move to the end of the top level; the payload is released.
void objects_remove(ObjectManager*, int32_t id);
void system_remove(NuvraSystem*, int32_t id);
void remove_object(int32_t id);

void objects_query(ObjectManager*, uint8_t what, uint8_t which, void* destination);
void system_query(NuvraSystem*, int what, int which, void* destination);
void query_object(int what, int which, void* destination);

// Where an object lies, in top-left window coordinates: a child's position counts from its
// parent's corner. In 32 bits, so a child past 65535 lies there for drawing and the pointer alike.
struct Corner {
  int32_t x, y;
};
Corner tree_corner(const ObjectNode*);

// A walk whose visits may create, attach and remove objects, for code that calls the application
// in the middle of the tree. Each step visits the first object, in the traversal order of the tree
// as it stands at that moment, that this walk has not visited yet; the walk ends when none is
// left. So every object is visited at most once, an object removed before its turn is not
// visited, objects moved during the walk are visited once, unless already visited, and objects
// created during the walk are not visited: they take part from the next walk on. After a visit
// that changed the tree no link read before it is followed. A walk that meets no change is one
// plain pass. A walk started inside a visit (an event dispatched from a callback) comes later: the
// walk around it passes over what it visited.
//
// objects_begin_walk and objects_end_walk bracket one or more passes that share the walk's marks,
// so that an object visited by one pass is passed over by the next.
uint32_t objects_begin_walk(ObjectManager*);  // the new walk's serial; 0 visits nothing
void objects_end_walk(ObjectManager*);

// One pass of the walk `serial` over the objects not yet visited and for which `take` holds;
// `take` must not change anything, as it may be asked again after a change.
template <class Take, class Visit>
void objects_walk_pass(ObjectManager* objects, uint32_t serial, Take&& take, Visit&& visit) {
  uint32_t* const mark = objects->visit_mark;
  ObjectNode* const pool = objects->nodes;
  ObjectNode* const end = list_end(&objects->top_level);
  ObjectNode* node = list_first(&objects->top_level);
  // Marks at or above the serial belong to this walk, to walks started inside it, or to objects
  // created since it began; a pass over every object inside it leaves none to visit. `take`
  // first: it reads the node just reached, the mark another array.
  auto passed = [&](const ObjectNode* at) {
    return mark[at - pool] >= serial || objects->index.swept >= serial;
  };
  while (node != end && (!take(node) || passed(node))) node = tree_next(node);
  while (node != end) {
    mark[node - pool] = serial;
    const uint32_t changes = objects->tree_changes;
    visit(node);
    // The links of a tree that moved may lead to freed or moved nodes: start again from the top.
    node = objects->tree_changes == changes ? tree_next(node) : list_first(&objects->top_level);
    while (node != end && (!take(node) || passed(node))) node = tree_next(node);
  }
}

template <class Visit>
void objects_walk(ObjectManager* objects, Visit&& visit) {
  const uint32_t serial = objects_begin_walk(objects);
  objects_walk_pass(objects, serial, [](const ObjectNode*) { return true; }, visit);
  objects_end_walk(objects);
}
