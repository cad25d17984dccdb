// objects/looks.cpp: copying looks field by field between records that both kinds have.
#include "objects/looks.h"

#include "objects/groups.h"

namespace {

// A face's looks; the image (texture and its placement) is not one.
void copy_face(StateBlock* to, const StateBlock& from) {
  to->border = from.border;
  to->colour = from.colour;
  to->alpha = from.alpha;
}

void copy_text_looks(TextBlock* to, const TextBlock& from) {
  to->h_align = from.h_align;
  to->v_align = from.v_align;
  to->text_dx = from.text_dx;
  to->text_dy = from.text_dy;
}

bool has_text(uint8_t kind) { return kind <= KIND_ENTRY; }

// The one text colour of a label, panel or list; a button's or entry's normal one.
uint32_t text_colour(ObjectNode* node) {
  if (ListData* list = list_data(node)) return list->text_colour;
  const TextBlock* block = text_block(node);
  return pack_colour(block->text_colour[0], block->text_colour[1], block->text_colour[2]);
}

void set_one_text_colour(ObjectNode* node, uint32_t colour) {
  if (ListData* list = list_data(node)) {
    list->text_colour = colour;
    return;
  }
  TextBlock* block = text_block(node);
  for (int i = 0; i < 3; ++i) block->text_colour[i] = uint8_t(colour >> (8 * i));
}

// The hover and pressed text colours of a button or entry; null for other kinds.
struct StateTextColours {
  uint32_t *hover = nullptr, *pressed = nullptr;
};
StateTextColours state_text_colours(ObjectNode* node) {
  StateTextColours colours;
  with_button_looks(node, [&](auto& looks) {
    colours = {&looks.hover_text_colour, &looks.pressed_text_colour};
  });
  return colours;
}

// Text colours map between kinds: one colour gives a button or entry all three, a button's or
// entry's normal one gives the one colour.
void copy_text_colours(ObjectNode* to, ObjectNode* from) {
  set_one_text_colour(to, text_colour(from));
  const StateTextColours target = state_text_colours(to);
  if (!target.hover) return;
  const StateTextColours source = state_text_colours(from);
  *target.hover = source.hover ? *source.hover : text_colour(from);
  *target.pressed = source.pressed ? *source.pressed : text_colour(from);
}

// The three state blocks of a button or entry; null for other kinds.
StateBlock* state_blocks(ObjectNode* node) {
  StateBlock* states = nullptr;
  with_button_looks(node, [&](auto& looks) { states = looks.states; });
  return states;
}

// Buttons, panels and entries draw outlines.
uint32_t* border_colour(ObjectNode* node) {
  uint32_t* colour = nullptr;
  if (with_button_looks(node, [&](auto& looks) { colour = &looks.border_colour; })) return colour;
  if (PanelData* panel = panel_data(node)) return &panel->border_colour;
  return nullptr;
}

void copy_node_looks(ObjectNode* to, ObjectNode* from) {
  if (to == from) return;
  to->translucent = from->translucent;
  to->clip = from->clip;
  if (has_text(to->kind) && has_text(from->kind)) {
    to->font = from->font;
    to->disabled_text_colour = from->disabled_text_colour;
    copy_text_colours(to, from);
  }
  if (uint32_t* colour = border_colour(to))
    if (const uint32_t* other = border_colour(from)) *colour = *other;

  if (TextBlock* text = text_block(to))
    if (const TextBlock* source = text_block(from)) {
      copy_text_looks(text, *source);
      if (to->kind == KIND_LABEL && from->kind == KIND_LABEL)
        text->fill_colour = source->fill_colour;
    }
  if (StateBlock* states = state_blocks(to))
    if (const StateBlock* other = state_blocks(from))
      for (int state = 0; state < 3; ++state) copy_face(&states[state], other[state]);
  if (PanelData* panel = panel_data(to))
    if (const PanelData* other = panel_data(from)) copy_face(&panel->face, other->face);
  if (ListData* list = list_data(to))
    if (const ListData* other = list_data(from)) {
      list->colour = other->colour;
      list->selection_colour = other->selection_colour;
      list->selection_coloured = other->selection_coloured;
    }
}

}  // namespace

void objects_copy_looks(ObjectManager* objects, int32_t id, int32_t source) {
  if (source <= 0) return;
  objects_for_each_target(objects, id, [&](ObjectNode* node) {
    if (ObjectNode* from = objects_find(objects, source)) copy_node_looks(node, from);
  });
}

void objects_set_prototype(ObjectManager* objects, uint8_t kind, int32_t source) {
  objects->prototypes[kind] = source;
}

void objects_apply_prototype(ObjectManager* objects, ObjectNode* node) {
  int32_t& source = objects->prototypes[node->kind];
  if (!source) return;
  ObjectNode* from = source > 0 ? objects_find(objects, source) : nullptr;
  // Identifiers are never given twice: a source that is gone ends the prototype for good.
  if (!from) {
    source = 0;
    return;
  }
  copy_node_looks(node, from);
}
