// objects/list_view.cpp: the geometry of a list's lines.
#include "objects/list_view.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace {

// Every line renders in the manager's font at its height; an empty line, which renders nothing,
// takes the same height.
int32_t line_height(TTF_Font* font) {
  return font ? TTF_FontHeight(font) : 0;
}

// The payload is read as a ListData only after the kind says so; callers get null for other kinds
// and must check it.
const ListData* list_of(const ObjectNode* node) {
  return node->kind == KIND_LIST ? static_cast<const ListData*>(node->payload) : nullptr;
}

}  // namespace

int32_t list_selected(const ListData* list) { return list->has_selection ? list->selected : -1; }

// A negative line clears the selection through the flag, since the stored byte cannot hold -1;
// list_selected turns the flag back into -1.
void list_select(ListData* list, int32_t line) {
  list->has_selection = line >= 0;
  list->selected = uint8_t(line >= 0 ? line : 0);
}

uint32_t list_band_colour(const ListData* list) {
  return list->selection_coloured ? list->selection_colour : DEFAULT_SELECTION_COLOUR;
}

bool list_scrolls(const ObjectNode* node) {
  const ListData* list = list_of(node);
  return list && (list->selectable || list->scroll_set || node->clip);
}

// A line needs 5 pixels above it, but the gap below the last one may be cut off. With h 15 and
// height 100, room is 80 and 80 / 20 + 1 gives 5 lines; height 99 gives 4. Negative room is caught
// first because division rounds toward zero and would report one line.
int32_t list_lines_fitting(TTF_Font* font, const ObjectNode* node) {
  const int32_t h = line_height(font);
  const int32_t room = int32_t(node->height) - 5 - h;
  return room < 0 ? 0 : room / (h + 5) + 1;
}

int32_t list_last_first_line(TTF_Font* font, const ObjectNode* node) {
  const ListData* list = list_of(node);
  if (!list) return 0;
  return std::max(0, int32_t(list->line_count) - list_lines_fitting(font, node));
}

int32_t list_kept_first_line(TTF_Font* font, const ObjectNode* node, int32_t first) {
  return std::clamp(first, 0, list_last_first_line(font, node));
}

ListView list_view(TTF_Font* font, const ObjectNode* node) {
  const ListData* list = list_of(node);
  const int32_t h = line_height(font);
  ListView view = {h, h + 5, 0, list ? list->line_count : 0};
  if (!list || !list_scrolls(node)) return view;
  // Lines added or the list shrunk since the scroll was set: it is kept within bounds on use.
  view.first = list_kept_first_line(font, node, list->first_line);
  // Fewer lines than fit may remain: 3 lines where 5 fit show 3.
  view.shown = std::min(list_lines_fitting(font, node), int32_t(list->line_count) - view.first);
  return view;
}

void list_scroll_into_view(TTF_Font* font, ObjectNode* node, int32_t line) {
  ListData* list = list_data(node);
  if (!list || !list_scrolls(node) || line < 0) return;
  // At least one, or a list too low for a whole line would get a first line past the one asked
  // for.
  const int32_t fitting = std::max(1, list_lines_fitting(font, node));
  int32_t first = list_kept_first_line(font, node, list->first_line);
  if (line < first) first = line;
  if (line >= first + fitting) first = line - fitting + 1;
  list->first_line = uint8_t(list_kept_first_line(font, node, first));
}

int32_t list_line_at(TTF_Font* font, const ObjectNode* node, int32_t dy) {
  const ListView view = list_view(font, node);
  const int32_t below_top = dy - 5;
  // Without this, dy 2 would give -3, which divides to 0 and would pick the first line.
  if (below_top < 0) return -1;
  const int32_t k = below_top / view.pitch;
  // With h 15 and pitch 20, dy 27 is 22 below the top: line k = 1, 2 pixels in. At dy 22 the
  // remainder 17 falls in the gap.
  if (below_top % view.pitch >= view.line_height || k >= view.shown) return -1;
  return view.first + k;
}
