// objects/looks.h: looks copied from one object to others, and prototypes that new objects of a
// kind copy their looks from.
#pragma once
#include <cstdint>
#include "objects/records.h"
struct NuvraSystem;

// Every look the target's kind shares with the source's: colours, alphas, borders,
// translucency, text colours, alignment and offsets, font and clipping. Never texts, lines,
// images, the rectangle, anchors, visibility, callbacks, user data or state. A source that names
// nothing, or a group, changes nothing.
void objects_copy_looks(ObjectManager*, int32_t id, int32_t source);
void system_copy_looks(NuvraSystem*, int32_t id, int32_t source);
void copy_looks(int32_t id, int32_t source);

// Objects of that kind created afterwards start with the source's looks, until the source is
// removed; 0 clears.
void objects_set_prototype(ObjectManager*, uint8_t kind, int32_t source);
void system_set_prototype(NuvraSystem*, int kind, int32_t source);
void set_prototype(int kind, int32_t source);

// Gives a node just created its kind's prototype's looks.
void objects_apply_prototype(ObjectManager*, ObjectNode*);
