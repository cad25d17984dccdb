// render/looks.h: which of its looks and what text colour an object is drawn in, shared by both
// drawing passes.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "objects/records.h"

// The state block a button is drawn with: a disabled object's is its normal one, and a checked
// button's normal look is its pressed look.
inline uint8_t look_state(ObjectNode* node) {
  const ButtonData* button = button_data(node);
  const uint8_t state = node->enabled ? node->state : STATE_NORMAL;
  return button && button->checked && state == STATE_NORMAL ? STATE_PRESSED : state;
}

// The state block a button or entry is drawn with; null for other kinds.
inline const StateBlock* state_look(ObjectNode* node) {
  const StateBlock* look = nullptr;
  with_button_looks(node, [&](const auto& looks) { look = &looks.states[look_state(node)]; });
  return look;
}

inline SDL_Color unpacked(uint32_t colour) {
  return {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), 0};
}

// A disabled object's text takes the disabled colour; a button's or entry's follows the look it
// shows.
inline SDL_Color text_colour_of(ObjectNode* node) {
  if (!node->enabled) return unpacked(node->disabled_text_colour);
  if (const ListData* list = list_data(node)) return unpacked(list->text_colour);
  uint32_t hover = 0, pressed = 0;
  if (with_button_looks(node, [&](const auto& looks) {
        hover = looks.hover_text_colour;
        pressed = looks.pressed_text_colour;
      })) {
    const uint8_t state = look_state(node);
    if (state == STATE_HOVER) return unpacked(hover);
    if (state == STATE_PRESSED) return unpacked(pressed);
  }
  const TextBlock* block = text_block(node);
  return block ? SDL_Color{block->text_colour[0], block->text_colour[1], block->text_colour[2], 0}
               : SDL_Color{0, 0, 0, 0};
}

inline uint32_t border_colour_of(ObjectNode* node) {
  uint32_t colour = 0;
  if (with_button_looks(node, [&](const auto& looks) { colour = looks.border_colour; }))
    return colour;
  if (const PanelData* panel = panel_data(node)) return panel->border_colour;
  return 0;
}
