// objects/list_view.h: which lines of a list are shown and where, shared by drawing, picking and
// scrolling so that all three agree on every pixel row.
#pragma once
#include <cstdint>
#include "objects/records.h"

// The selected line, -1 for none; selecting -1 clears. The band's colour.
int32_t list_selected(const ListData*);
void list_select(ListData*, int32_t line);
uint32_t list_band_colour(const ListData*);

// A list scrolls and clips once it is selectable, clipped or scrolled by the application; any
// other list keeps its lines running past its bottom edge.
bool list_scrolls(const ObjectNode*);

// Lines are placed 5 pixels in from the corner, each `line_height` tall with 5 pixels below: line
// `first + k` is shown k pitches down. `shown` lines fit wholly (all of them for a list that does
// not scroll, which also never has a first line past 0).
struct ListView {
  int32_t line_height;
  int32_t pitch;
  int32_t first;
  int32_t shown;
};
ListView list_view(TTF_Font*, const ObjectNode*);

// The most lines of the list that fit wholly in its height, and the furthest first line.
int32_t list_lines_fitting(TTF_Font*, const ObjectNode*);
int32_t list_last_first_line(TTF_Font*, const ObjectNode*);
// The first line kept within 0 ... line count - lines that fit.
int32_t list_kept_first_line(TTF_Font*, const ObjectNode*, int32_t first);
// Scrolls no further than needed for `line` to be shown wholly.
void list_scroll_into_view(TTF_Font*, ObjectNode*, int32_t line);
// The line at `dy` pixels below the list's top edge, or -1 for the gaps, the edges' 5 pixels
// and below the last line shown.
int32_t list_line_at(TTF_Font*, const ObjectNode*, int32_t dy);
