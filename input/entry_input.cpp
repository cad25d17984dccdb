// input/entry_input.cpp: an entry's typing, editing keys and submit, and the caret a press places.
#include "input/entry_input.h"

#include <algorithm>
#include <cstring>

#include "input/pointer.h"
#include "objects/entry_view.h"
#include "objects/tree.h"

namespace {

bool high_surrogate(uint16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool low_surrogate(uint16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

// Last of the change's steps: on_change may set the text, move focus or remove the entry.
void report(ObjectManager* objects, ObjectNode* node, int code, Callback slot) {
  objects->current_id = node->id;
  push_user_event(node, code);
  if (node->has_callbacks && slot) slot();
}

void changed(ObjectManager* objects, ObjectNode* node) {
  ++objects->draw_changes;
  report(objects, node, USER_EVENT_CHANGE, entry_data(node)->on_change);
}

void insert(ObjectManager* objects, ObjectNode* node, uint32_t code) {
  EntryData* const entry = entry_data(node);
  char* const text = entry->text_block.text;
  char bytes[4];
  const size_t count = utf8_encode(code, bytes);
  const size_t length = std::strlen(text);
  if (length + count > TEXT_FIELD_SIZE - 1) return;
  std::memmove(text + entry->caret + count, text + entry->caret, length - entry->caret + 1);
  std::memcpy(text + entry->caret, bytes, count);
  entry->caret = uint8_t(entry->caret + count);
  changed(objects, node);
}

// Removes the character between two boundaries, the caret left at the first.
void remove_between(ObjectManager* objects, ObjectNode* node, size_t from, size_t to) {
  EntryData* const entry = entry_data(node);
  if (from == to) return;
  char* const text = entry->text_block.text;
  std::memmove(text + from, text + to, std::strlen(text) - to + 1);
  entry->caret = uint8_t(from);
  changed(objects, node);
}

void move_caret(ObjectManager* objects, EntryData* entry, size_t to) {
  if (entry->caret == to) return;
  entry->caret = uint8_t(to);
  ++objects->draw_changes;
}

// A UTF-16 unit as SDL 1.2 hands it over: a high surrogate waits for the low one of its pair.
void type(ObjectManager* objects, ObjectNode* node, uint16_t unit) {
  EntryData* const entry = entry_data(node);
  if (unit == 0) return;  // no character: Shift and the like
  const uint16_t high = entry->surrogate;
  entry->surrogate = 0;
  if (high_surrogate(unit)) {
    entry->surrogate = unit;
    return;
  }
  if (low_surrogate(unit)) {
    if (high) insert(objects, node, 0x10000 + (uint32_t(high - 0xD800) << 10) + (unit - 0xDC00));
    return;
  }
  if (unit >= 32 && unit != 127) insert(objects, node, unit);
}

}  // namespace

bool entry_took_key(ObjectManager* objects, ObjectNode* node, const SDL_KeyboardEvent* event) {
  EntryData* const entry = entry_data(node);
  if (!entry) return false;
  switch (event->keysym.sym) {
    case SDLK_TAB:
    case SDLK_UP:
    case SDLK_DOWN:
    case SDLK_ESCAPE: return false;
    default: break;
  }
  if (event->type != SDL_KEYDOWN) return true;
  const char* const text = entry->text_block.text;
  // The record is the application's too: a text written into it shorter than the caret puts the
  // caret at its end.
  const size_t caret = std::min(size_t(entry->caret), std::strlen(text));
  entry->caret = uint8_t(caret);
  switch (event->keysym.sym) {
    case SDLK_BACKSPACE:
    case SDLK_DELETE:
    case SDLK_LEFT:
    case SDLK_RIGHT:
    case SDLK_HOME:
    case SDLK_END:
    case SDLK_RETURN:
    case SDLK_KP_ENTER: entry->surrogate = 0; break;
    default: type(objects, node, event->keysym.unicode); return true;
  }
  switch (event->keysym.sym) {
    case SDLK_BACKSPACE: remove_between(objects, node, utf8_previous(text, caret), caret); break;
    case SDLK_DELETE: remove_between(objects, node, caret, utf8_next(text, caret)); break;
    case SDLK_LEFT: move_caret(objects, entry, utf8_previous(text, caret)); break;
    case SDLK_RIGHT: move_caret(objects, entry, utf8_next(text, caret)); break;
    case SDLK_HOME: move_caret(objects, entry, 0); break;
    case SDLK_END: move_caret(objects, entry, std::strlen(text)); break;
    default: report(objects, node, USER_EVENT_SUBMIT, entry->on_submit); break;
  }
  return true;
}

void entry_pressed(ObjectManager* objects, ObjectNode* node, uint32_t id, uint16_t x) {
  // The press's callback may have removed the entry, or reused its node for another object.
  if (node->id != id || !entry_data(node)) return;
  const uint8_t caret =
      entry_caret_at(object_font(objects, node), node, int32_t(x) - tree_corner(node).x);
  move_caret(objects, entry_data(node), caret);
}
