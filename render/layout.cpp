// render/layout.cpp: object edges and text anchors.
#include "render/layout.h"

#include <SDL.h>

namespace {

// Where a text `size` long starts within an object's `extent`: at its start, centred, or at its
// end. Alignment values above 2 place it at the start.
int32_t aligned_start(uint8_t align, int32_t extent, int32_t size) {
  switch (align) {
    case 1: return extent / 2 - size / 2;
    case 2: return extent - size;
    default: return 0;
  }
}

}  // namespace

WindowSize window_size() {
  const SDL_Surface* const screen = SDL_GetVideoSurface();
  return {screen->w, uint16_t(screen->h)};
}

Edges edges_of(const ObjectNode* node, uint16_t H) {
  const Corner corner = tree_corner(node);
  return {corner.x, corner.x + node->width, H - corner.y, H - corner.y - node->height};
}

Anchor object_text_anchor(const ObjectNode* node, const TextBlock* block, int32_t w, int32_t h,
                          uint16_t H) {
  // The offsets move the aligned text right and down.
  const Corner corner = tree_corner(node);
  const int32_t left = corner.x + aligned_start(block->h_align, node->width, w) + block->text_dx;
  const int32_t top = corner.y + aligned_start(block->v_align, node->height, h) + block->text_dy;
  return {left, H - top};
}

Anchor list_line_anchor(const ObjectNode* node, int32_t line, int32_t h, uint16_t H) {
  // Lines start 5 pixels in from the list's corner; each is its own height plus 5 below the last.
  const Corner corner = tree_corner(node);
  return {corner.x + 5, H - corner.y - 5 - line * (h + 5)};
}
