// objects/tree.h: the one-level object tree, its traversal order, lookup, removal and the query.
#pragma once
#include <cstdint>
#include "objects/records.h"
struct NuvraSystem;

inline constexpr uint8_t QUERY_ID = 0;       // destination: uint32_t
inline constexpr uint8_t QUERY_KIND = 1;     // destination: uint8_t
inline constexpr uint8_t QUERY_RECORD = 2;   // destination: ObjectNode
inline constexpr uint8_t QUERY_CURRENT = 0;
inline constexpr uint8_t QUERY_NEIGHBOUR = 1;

ObjectNode* tree_next(ObjectNode*);  // pre-order: parent, its children, the next top-level object
ObjectNode* objects_find(ObjectManager*, int32_t id);
ObjectNode* objects_take_top_level(ObjectManager*, int32_t id);

void objects_attach(ObjectManager*, int32_t parent, int32_t child);
void system_attach(NuvraSystem*, int32_t parent, int32_t child);
void attach_child(int32_t parent, int32_t child);
void attach_to_parent(int32_t child, int32_t parent);

void objects_remove(ObjectManager*, int32_t id);  // children move to the end of the top level
void system_remove(NuvraSystem*, int32_t id);
void remove_object(int32_t id);

void objects_query(ObjectManager*, uint8_t what, uint8_t which, void* destination);
void system_query(NuvraSystem*, int what, int which, void* destination);
void query_object(int what, int which, void* destination);
