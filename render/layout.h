// render/layout.h (internal): where objects and their texts land in GL window coordinates (origin
// at the bottom-left), shared by both drawing passes so they place every pixel alike.
#pragma once
#include <cstdint>

#include "objects/entry_view.h"
#include "objects/list_view.h"
#include "objects/records.h"
#include "objects/tree.h"  // tree_corner: where an object is drawn, as the pointer finds it

// The window's size, from SDL's video surface, which is the surface the window opened and resized:
// the one place either pass reads it. Needs an open window.
struct WindowSize {
  int32_t W;
  uint16_t H;
};
WindowSize window_size();

// An object's edges in GL window coordinates, in 32 bits so nothing wraps: an object reaching
// below the window gets a negative bottom.
struct Edges {
  int32_t left, right, top, bottom;
};
Edges edges_of(const ObjectNode*, uint16_t H);

// The pixels x0 <= x < x1, y0 <= y < y1 (GL window coordinates) that a part of an object may
// change, when `on`; anywhere otherwise. An object's fill, image and outline are limited by a
// clipping parent's rectangle; its text, or its list's lines, by its own too when it clips (an
// entry always does).
struct ClipRect {
  bool on;
  int32_t x0, y0, x1, y1;
};
ClipRect face_clip(const ObjectNode*, uint16_t H);
ClipRect text_clip(const ObjectNode*, uint16_t H);

// One byte of a packed colour as a GL colour component.
inline float channel(uint32_t colour, int shift) {
  return float((colour >> shift) & 0xFF) / 255.0f;
}

// A text's top-left pixel as a GL window position, for a text of w x h pixels.
struct Anchor {
  int32_t x, y;
};
Anchor object_text_anchor(const ObjectNode*, const TextBlock*, int32_t w, int32_t h, uint16_t H);
// An entry's text, h being its rendered height, and its caret.
Anchor entry_text_anchor(const ObjectNode*, const EntryView&, int32_t h, uint16_t H);
Edges entry_caret_edges(const ObjectNode*, const EntryView&, uint16_t H);
// Line `line` of a list, h being that line's own height.
Anchor list_line_anchor(const ObjectNode*, int32_t line, int32_t h, uint16_t H);
// The line shown `row` pitches down in a list's view, and its selection band: the list's width,
// the line's height, from the line's top.
Anchor list_row_anchor(const ObjectNode*, int32_t row, const ListView&, uint16_t H);
Edges list_band_edges(const ObjectNode*, int32_t row, const ListView&, uint16_t H);
