// objects/entry_view.h: where an entry's text and caret lie, shared by both drawing passes and the
// pointer so that all three agree on every pixel column; and the character boundaries of UTF-8.
#pragma once
#include <cstddef>
#include <cstdint>
#include "objects/records.h"

// Where a text `size` long starts within an `extent`: at its start (0, and values above 2),
// centred (1) or at its end (2).
int32_t aligned_start(uint8_t align, int32_t extent, int32_t size);

// Columns count from the entry's left edge, rows from its top edge. The text lies where a button
// would place it, shifted left by the scroll; the caret is a column of the font's height, on the
// row a text of that height would start at.
struct EntryView {
  int32_t text_x;
  int32_t caret_x;
  int32_t caret_y;
  int32_t caret_h;
};
// Keeps the entry's scroll so that the caret's column lies inside it (0 ... width - 1), and the
// text is scrolled no further than that needs: a text that fits with its caret does not scroll.
// The view it then gives.
EntryView entry_view(TTF_Font*, ObjectNode*);
// The character boundary whose column lies nearest `dx`; of two as near, the first.
uint8_t entry_caret_at(TTF_Font*, ObjectNode*, int32_t dx);

// The rendered width of the first `bytes` bytes of `text`; 0 without a font.
int32_t text_width(TTF_Font*, const char* text, size_t bytes);
// The boundaries before and after the character at a boundary of `text`; at the ends, the end.
size_t utf8_previous(const char* text, size_t at);
size_t utf8_next(const char* text, size_t at);
// The UTF-8 bytes of a code point below 0x110000 into `out` (room for 4); how many.
size_t utf8_encode(uint32_t code, char* out);
