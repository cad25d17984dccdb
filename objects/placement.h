// objects/placement.h: clipping, moving and anchoring objects, and the one place where an
// object's rectangle changes after its creation.
#pragma once
#include <cstdint>
#include "objects/records.h"
struct NuvraSystem;

inline constexpr uint8_t ANCHOR_LEFT = 1;  // edges an object keeps its distance to
inline constexpr uint8_t ANCHOR_TOP = 2;
inline constexpr uint8_t ANCHOR_RIGHT = 4;
inline constexpr uint8_t ANCHOR_BOTTOM = 8;

// Every kind: its text, and a parent's children, drawn and hit only inside its rectangle.
void objects_set_clip(ObjectManager*, int32_t id, uint8_t on);
void system_set_clip(NuvraSystem*, int32_t id, uint8_t on);
void set_clip(int32_t id, int on);

// Moving and resizing; a child's x, y stay relative to its parent. set_rect takes object
// identifiers only; move_by cuts to 16 bits like the fields.
void objects_set_rect(ObjectManager*, int32_t id, uint16_t x, uint16_t y, uint16_t width,
                      uint16_t height);
void system_set_rect(NuvraSystem*, int32_t id, int x, int y, int width, int height);
void set_rect(int32_t id, int x, int y, int width, int height);
void objects_move_by(ObjectManager*, int32_t id, int dx, int dy);
void system_move_by(NuvraSystem*, int32_t id, int dx, int dy);
void move_by(int32_t id, int dx, int dy);

// ANCHOR_* bits; ANCHOR_LEFT | ANCHOR_TOP, the default, keeps the object where it is.
void objects_set_anchor(ObjectManager*, int32_t id, uint8_t edges);
void system_set_anchor(NuvraSystem*, int32_t id, uint8_t edges);
void set_anchor(int32_t id, int edges);

// Every change of x, y, width or height after creation goes through here (moving, resizing,
// anchoring), so whatever keeps objects by their rectangles has one place to learn of it. A
// parent that changes size takes its anchored children along.
void objects_change_rect(ObjectManager*, ObjectNode*, uint16_t x, uint16_t y, uint16_t width,
                         uint16_t height);
// The node's rectangle and its container's size as they stand become what its anchors count from.
void objects_take_reference(ObjectManager*, ObjectNode*);
// The window, the container of top-level objects, opened or resized: top-level objects follow
// their anchors; those made before the first window take its size as their reference.
void objects_window_resized(ObjectManager*, uint16_t width, uint16_t height);
