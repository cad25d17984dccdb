// input/list_input.cpp: lines picked by the pointer or moved to by keys, lists scrolled by the wheel.
#include "input/list_input.h"

#include <SDL.h>

#include "input/pointer.h"
#include "objects/list_view.h"
#include "objects/tree.h"

namespace {

// The callback runs last: it finds the selection, the view and current_id already updated, and
// nothing here touches the node after it returns.
void select_and_report(ObjectManager* objects, ObjectNode* node, int32_t line) {
  ListData* list = list_data(node);
  list_select(list, line);
  list_scroll_into_view(object_font(objects, node), node, line);
  objects->current_id = node->id;
  push_user_event(node, USER_EVENT_SELECT);
  if (node->has_callbacks && list->on_select) list->on_select();
}

}  // namespace

bool objects_move_selection(ObjectManager* objects, ObjectNode* node, uint8_t move) {
  const ListData* list = list_data(node);
  if (!list || !list->selectable || !list->line_count) return false;
  const int32_t last = list->line_count - 1;
  const int32_t from = list_selected(list);
  int32_t to;
  switch (move) {
    // A negative `from` means no line is selected. With three lines, down from 2 gives 3, past
    // `last`, and is refused below instead of wrapping.
    case SELECTION_UP: to = from < 0 ? 0 : from - 1; break;
    case SELECTION_DOWN: to = from < 0 ? 0 : from + 1; break;
    case SELECTION_FIRST: to = 0; break;
    case SELECTION_LAST: to = last; break;
    default: return false;
  }
  if (to < 0 || to > last || to == from) return false;
  ++objects->draw_changes;
  select_and_report(objects, node, to);
  return true;
}

void list_pressed(ObjectManager* objects, ObjectNode* node, uint32_t id, uint16_t y) {
  // The press's callback may have removed the list, or reused its node for another object.
  if (node->id != id) return;
  const ListData* list = list_data(node);
  if (!list || !list->selectable) return;
  TTF_Font* const font = object_font(objects, node);
  const int32_t line = list_line_at(font, node, int32_t(y) - tree_corner(node).y);
  // A negative line is no line and is ignored. Unlike a key move, a press on the line already
  // selected is reported again.
  if (line >= 0) select_and_report(objects, node, line);
}

bool list_took_wheel(ObjectManager* objects, ObjectNode* node, bool over, uint8_t button,
                     uint8_t type) {
  if ((button != SDL_BUTTON_WHEELUP && button != SDL_BUTTON_WHEELDOWN) || !over ||
      !list_scrolls(node))
    return false;
  // Only the down scrolls, but the up is claimed too, so on_button returns before it changes the
  // list's state or runs its callbacks.
  if (type == SDL_MOUSEBUTTONDOWN) {
    ListData* list = list_data(node);
    const int32_t step = button == SDL_BUTTON_WHEELDOWN ? 1 : -1;
    TTF_Font* const font = object_font(objects, node);
    // Steps from the first line the view gives, not the stored one. At the top, up makes this -1,
    // so it goes through list_kept_first_line before being narrowed to eight bits.
    const int32_t first = list_view(font, node).first + step;
    list->first_line = uint8_t(list_kept_first_line(font, node, first));
  }
  return true;
}
