// ops/appearance.cpp: the setters. Each writes plain values; the next frame shows them.
#include "ops/appearance.h"

#include <cstdlib>
#include <cstring>

#include "objects/groups.h"

namespace {

// Copies at most 63 bytes, cut before a UTF-8 sequence that would not fit whole, so a cut
// text still renders.
void copy_text(char (&field)[TEXT_FIELD_SIZE], const char* text) {
  // Length counts bytes, not characters, so a text of three-byte characters reaches the limit
  // after 21 of them.
  size_t length = std::strlen(text);
  if (length >= TEXT_FIELD_SIZE) {
    // text[length] is now the first byte left out. If it continues a sequence, the loop steps back
    // to that sequence's lead byte, which is dropped too: 62 ASCII bytes and a three-byte
    // character start at length 63, find a continuation byte there, and stop at 62.
    length = TEXT_FIELD_SIZE - 1;
    while (length > 0 && (uint8_t(text[length]) & 0xC0) == 0x80) --length;
  }
  std::memcpy(field, text, length);
  field[length] = '\0';
}

// Offsets, alignment and list lines take object identifiers only: a group handle finds nothing.
ObjectNode* find_object(ObjectManager* objects, int32_t id) {
  // A group handle has its top bit set, so as int32_t it is negative: group 1 is 0x80010000.
  // Testing before the lookup also keeps such a call from counting as a change of what is drawn.
  return id > 0 ? objects_find(objects, id) : nullptr;
}

// with_button_looks over the targets, from their payloads: a group's members' nodes are not read.
template <class Look>
void each_button_looks(ObjectManager* objects, int32_t id, Look&& look) {
  // The kind decides the cast, so it must be tested before the payload is touched. `look` is
  // called with two unrelated record types, which is why callers pass generic lambdas that use
  // only field names both share.
  objects_for_each_payload(objects, id, [&](uint8_t kind, void* payload) {
    if (kind == KIND_BUTTON) look(*static_cast<ButtonData*>(payload));
    if (kind == KIND_ENTRY) look(*static_cast<EntryData*>(payload));
  });
}

// The member pointer picks which byte of StateBlock is written, so alpha and border share one
// loop. The order of `values` must follow STATE_NORMAL, STATE_HOVER, STATE_PRESSED, as the index
// is the state.
void set_state_bytes(ObjectManager* objects, int32_t id, uint8_t StateBlock::*field,
                     const uint8_t (&values)[3]) {
  each_button_looks(objects, id, [&](auto& looks) {
    for (int state = 0; state < 3; ++state) looks.states[state].*field = values[state];
  });
}

void set_face_byte(ObjectManager* objects, int32_t id, uint8_t StateBlock::*field, uint8_t value) {
  objects_for_each_target(objects, id, [&](ObjectNode* node) {
    if (PanelData* panel = panel_data(node)) panel->face.*field = value;
  });
}

// Unpacks the layout of pack_colour: 0xE0A040 gives red 0x40, green 0xA0 and blue 0xE0. The top
// byte is dropped.
void write_text_colour(TextBlock* block, uint32_t colour) {
  block->text_colour[0] = uint8_t(colour);
  block->text_colour[1] = uint8_t(colour >> 8);
  block->text_colour[2] = uint8_t(colour >> 16);
}

}  // namespace

void objects_set_text_offset(ObjectManager* objects, int32_t id, int16_t dx, int16_t dy) {
  // An unknown id needs no test of its own: text_block passes a null node through as null.
  if (TextBlock* block = text_block(find_object(objects, id))) {
    block->text_dx = dx;
    block->text_dy = dy;
  }
}

void objects_set_text_align(ObjectManager* objects, int32_t id, uint8_t h_align, uint8_t v_align) {
  if (TextBlock* block = text_block(find_object(objects, id))) {
    block->h_align = h_align;
    block->v_align = v_align;
  }
}

void objects_set_text(ObjectManager* objects, int32_t id, const char* text) {
  if (!text) return;
  objects_for_each_target(objects, id, [&](ObjectNode* node) {
    if (TextBlock* block = text_block(node)) {
      copy_text(block->text, text);
      // Measured on the stored copy, not on the argument, which may have been cut. That keeps the
      // caret at 63 or less and on a character boundary.
      if (EntryData* entry = entry_data(node)) {
        // An entry keeps its alignment; typing goes on at the end.
        entry->caret = uint8_t(std::strlen(block->text));
        // A high surrogate typed before the text was replaced must not pair with the next unit
        // typed.
        entry->surrogate = 0;
        // Leaves the lambda only: a group's remaining targets still get the text.
        return;
      }
      // Setting a text centres it: an alignment has to be chosen afterwards.
      block->h_align = 1;
      block->v_align = 1;
    }
  });
}

// The destination needs room for up to 64 bytes. An id with no text block gets the terminator
// alone, so the caller can read a string either way.
void objects_get_text(ObjectManager* objects, int32_t id, char* destination) {
  if (!destination) return;
  const TextBlock* block = text_block(find_object(objects, id));
  // The field always holds its terminator: the copy never reads past 64 bytes.
  std::memcpy(destination, block ? block->text : "", block ? std::strlen(block->text) + 1 : 1);
}

void objects_add_list_line(ObjectManager* objects, int32_t id, const char* text) {
  ListData* list = text ? list_data(find_object(objects, id)) : nullptr;
  // line_count is 8 bits wide: a 256th line is refused rather than wrapping the count.
  if (!list || list->line_count == UINT8_MAX) return;
  const size_t count = size_t(list->line_count) + 1;
  // With no lines yet this is a plain allocation. On failure the old block is still valid and
  // still owned by the list, so the result is kept apart until it is tested.
  void* grown = std::realloc(list->lines, count * TEXT_FIELD_SIZE);
  if (!grown) return;
  list->lines = static_cast<char(*)[TEXT_FIELD_SIZE]>(grown);
  copy_text(list->lines[count - 1], text);
  // Raised only once the slot is filled, so the count never covers an unwritten line.
  list->line_count = uint8_t(count);
}

void objects_set_translucent(ObjectManager* objects, int32_t id, uint8_t translucent) {
  objects_for_each_target(objects, id, [&](ObjectNode* node) { node->translucent = translucent; });
}

void objects_set_state_alphas(ObjectManager* objects, int32_t id, uint8_t normal, uint8_t hover,
                              uint8_t pressed) {
  set_state_bytes(objects, id, &StateBlock::alpha, {normal, hover, pressed});
}

void objects_set_panel_alpha(ObjectManager* objects, int32_t id, uint8_t alpha) {
  set_face_byte(objects, id, &StateBlock::alpha, alpha);
}

void objects_hide_object(ObjectManager* objects, int32_t id) {
  objects_set_visible(objects, id, 0);
}

void objects_show_object(ObjectManager* objects, int32_t id) {
  objects_set_visible(objects, id, 1);
}

void objects_set_visible(ObjectManager* objects, int32_t id, uint8_t visible) {
  objects_for_each_target(objects, id, [&](ObjectNode* node) {
    // Stored as 0 or 1 whatever nonzero value came in.
    node->visible = visible ? 1 : 0;
    const ObjectNode* const focus = objects->focus;
    // A child is shown only under a visible parent, so hiding a panel also ends the focus of a
    // child in it. With one level of children, looking at the direct parent is enough. Showing the
    // object again does not give focus back.
    if (!visible && focus && (focus == node || focus->parent == node)) objects_drop_focus(objects);
  });
}

void objects_set_state_borders(ObjectManager* objects, int32_t id, uint8_t normal, uint8_t hover,
                               uint8_t pressed) {
  set_state_bytes(objects, id, &StateBlock::border, {normal, hover, pressed});
}

void objects_set_panel_border(ObjectManager* objects, int32_t id, uint8_t border) {
  set_face_byte(objects, id, &StateBlock::border, border);
}

void objects_set_fill_colour(ObjectManager* objects, int32_t id, uint32_t colour) {
  objects_for_each_target(objects, id, [&](ObjectNode* node) {
    // Buttons have no single fill: their colours are per state.
    if (LabelData* label = label_data(node)) label->text_block.fill_colour = colour;
    if (PanelData* panel = panel_data(node)) panel->face.colour = colour;
    if (ListData* list = list_data(node)) list->colour = colour;
  });
}

void objects_set_state_colours(ObjectManager* objects, int32_t id, uint32_t normal, uint32_t hover,
                               uint32_t pressed) {
  each_button_looks(objects, id, [&](auto& looks) {
    looks.states[STATE_NORMAL].colour = normal;
    looks.states[STATE_HOVER].colour = hover;
    looks.states[STATE_PRESSED].colour = pressed;
  });
}

// One colour for every state: hover and pressed colours set earlier are overwritten, while the
// disabled colour stays.
void objects_set_text_colour(ObjectManager* objects, int32_t id, uint32_t colour) {
  objects_for_each_target(objects, id, [&](ObjectNode* node) {
    if (TextBlock* block = text_block(node)) write_text_colour(block, colour);
    with_button_looks(node, [&](auto& looks) {
      looks.hover_text_colour = looks.pressed_text_colour = colour;
    });
    // Lists have no text block, so their colour is kept packed in their own record.
    if (ListData* list = list_data(node)) list->text_colour = colour;
  });
}

void objects_set_state_text_colours(ObjectManager* objects, int32_t id, uint32_t normal,
                                    uint32_t hover, uint32_t pressed) {
  each_button_looks(objects, id, [&](auto& looks) {
    // The normal colour lives in the text block as three bytes; the other two stay packed.
    write_text_colour(&looks.text_block, normal);
    looks.hover_text_colour = hover;
    looks.pressed_text_colour = pressed;
  });
}

void objects_set_border_colour(ObjectManager* objects, int32_t id, uint32_t colour) {
  objects_for_each_target(objects, id, [&](ObjectNode* node) {
    // The colour is shared by all three states, though each state has its own border width.
    with_button_looks(node, [&](auto& looks) { looks.border_colour = colour; });
    if (PanelData* panel = panel_data(node)) panel->border_colour = colour;
  });
}

void objects_set_disabled_text_colour(ObjectManager* objects, int32_t id, uint32_t colour) {
  objects_for_each_target(objects, id, [&](ObjectNode* node) {
    // The colour sits in the node, not the payload, so the kind is checked only to skip objects
    // that draw no text. Lists need their own test because text_block gives null for them.
    if (text_block(node) || list_data(node)) node->disabled_text_colour = colour;
  });
}
