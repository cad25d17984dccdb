// ops/list_choice.cpp: the setters and getters of picking and scrolling lists.
#include "ops/list_choice.h"

#include <algorithm>
#include <cstdlib>

#include "objects/groups.h"
#include "objects/list_view.h"
#include "objects/tree.h"

namespace {

// *node is written even when the result is null, and may then hold a node of another kind, so
// callers test the returned list rather than the node.
ListData* find_list(ObjectManager* objects, int32_t id, ObjectNode** node) {
  *node = objects_find(objects, id);
  return list_data(*node);
}

}  // namespace

// A selectable list takes focus as a focusable button does, and lets it go when it stops being one.
void objects_set_list_selectable(ObjectManager* objects, int32_t id, uint8_t on) {
  objects_for_each_target(objects, id, [&](ObjectNode* node) {
    ListData* list = list_data(node);
    if (!list) return;
    list->selectable = on ? 1 : 0;
    node->focusable = list->selectable;
    // Only raised here, never lowered: other objects may still take focus after this list stops.
    if (on) objects->focus_in_use = 1;
    if (!on && objects->focus == node) objects_drop_focus(objects);
  });
}

void objects_set_selected_line(ObjectManager* objects, int32_t id, int line) {
  ObjectNode* node;
  ListData* list = find_list(objects, id, &node);
  // With 3 lines, -1 to 2 pass; an empty list accepts -1 alone.
  if (!list || line < -1 || line >= list->line_count) return;
  list_select(list, line);
  list_scroll_into_view(object_font(objects, node), node, line);
}

int objects_get_selected_line(ObjectManager* objects, int32_t id) {
  ObjectNode* node;
  const ListData* list = find_list(objects, id, &node);
  return list ? list_selected(list) : -1;
}

void objects_set_selection_colour(ObjectManager* objects, int32_t id, uint32_t colour) {
  objects_for_each_target(objects, id, [&](ObjectNode* node) {
    if (ListData* list = list_data(node)) {
      list->selection_colour = colour;
      // Marks the colour as given, so no value, 0 included, has to stand for unset.
      list->selection_coloured = 1;
    }
  });
}

void objects_set_list_scroll(ObjectManager* objects, int32_t id, int first_line) {
  ObjectNode* node;
  ListData* list = find_list(objects, id, &node);
  if (!list) return;
  list->scroll_set = 1;
  TTF_Font* const font = object_font(objects, node);
  // Ten lines with four fitting keep a request for 9 at 6. A list holds at most 255 lines, so the
  // cast loses nothing.
  list->first_line = uint8_t(list_kept_first_line(font, node, first_line));
}

int objects_get_list_scroll(ObjectManager* objects, int32_t id) {
  ObjectNode* node;
  if (!find_list(objects, id, &node)) return 0;
  // Answers from the computed view, not from the stored first_line.
  return list_view(object_font(objects, node), node).first;
}

void objects_clear_list(ObjectManager* objects, int32_t id) {
  ObjectNode* node;
  ListData* list = find_list(objects, id, &node);
  if (!list) return;
  // Freeing null does nothing, so clearing an already empty list is harmless.
  std::free(list->lines);
  list->lines = nullptr;
  list->line_count = 0;
  list_select(list, -1);
  // selectable and scroll_set stay as they were, so a refilled list still picks and scrolls.
  list->first_line = 0;
}
