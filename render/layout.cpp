// render/layout.cpp: object edges and text anchors.
#include "render/layout.h"

#include <SDL.h>

#include <algorithm>

namespace {

// Limits `clip` to the node's rectangle, pixels x ... x + width - 1 and y ... y + height - 1.
void clip_to(ClipRect* clip, const ObjectNode* node, uint16_t H) {
  const Edges edges = edges_of(node, H);
  // An `on` of false means no limit yet, so the first rectangle is taken whole instead of being
  // intersected with the zeros.
  if (!clip->on) {
    *clip = {true, edges.left, edges.bottom, edges.right, edges.top};
    return;
  }
  // Keeps the overlap of both rectangles. When they don't meet, the ends cross: 0 to 50 against 80
  // to 120 gives x0 = 80, x1 = 50, so a user of the clip must treat a negative size as empty.
  clip->x0 = std::max(clip->x0, edges.left);
  clip->y0 = std::max(clip->y0, edges.bottom);
  clip->x1 = std::min(clip->x1, edges.right);
  clip->y1 = std::min(clip->y1, edges.top);
}

}  // namespace

WindowSize window_size() {
  const SDL_Surface* const screen = SDL_GetVideoSurface();
  return {screen->w, uint16_t(screen->h)};
}

Edges edges_of(const ObjectNode* node, uint16_t H) {
  const Corner corner = tree_corner(node);
  // Flips y, since the corner counts down from the window's top. With H = 600, y = 580 and height
  // 40, top is 20 and bottom is -20.
  return {corner.x, corner.x + node->width, H - corner.y, H - corner.y - node->height};
}

ClipRect face_clip(const ObjectNode* node, uint16_t H) {
  ClipRect clip = {false, 0, 0, 0, 0};
  if (node->parent && node->parent->clip) clip_to(&clip, node->parent, H);
  return clip;
}

ClipRect text_clip(const ObjectNode* node, uint16_t H) {
  ClipRect clip = face_clip(node, H);
  // Starting from the face's clip keeps the text inside a clipping parent as well as its own
  // rectangle.
  if (node->clip || list_scrolls(node) || node->kind == KIND_ENTRY) clip_to(&clip, node, H);
  return clip;
}

Anchor object_text_anchor(const ObjectNode* node, const TextBlock* block, int32_t w, int32_t h,
                          uint16_t H) {
  // The offsets move the aligned text right and down.
  const Corner corner = tree_corner(node);
  const int32_t left = corner.x + aligned_start(block->h_align, node->width, w) + block->text_dx;
  const int32_t top = corner.y + aligned_start(block->v_align, node->height, h) + block->text_dy;
  return {left, H - top};
}

// Only the vertical place follows the block's alignment; the horizontal one comes from the view,
// which scrolls the text.
Anchor entry_text_anchor(const ObjectNode* node, const EntryView& view, int32_t h, uint16_t H) {
  const Corner corner = tree_corner(node);
  const TextBlock& block = static_cast<const EntryData*>(node->payload)->text_block;
  const int32_t top = corner.y + aligned_start(block.v_align, node->height, h) + block.text_dy;
  return {corner.x + view.text_x, H - top};
}

Edges entry_caret_edges(const ObjectNode* node, const EntryView& view, uint16_t H) {
  const Corner corner = tree_corner(node);
  const int32_t left = corner.x + view.caret_x, top = H - corner.y - view.caret_y;
  return {left, left + 1, top, top - view.caret_h};
}

Anchor list_line_anchor(const ObjectNode* node, int32_t line, int32_t h, uint16_t H) {
  // Lines start 5 pixels in from the list's corner; each is its own height plus 5 below the last.
  const Corner corner = tree_corner(node);
  return {corner.x + 5, H - corner.y - 5 - line * (h + 5)};
}

Anchor list_row_anchor(const ObjectNode* node, int32_t row, const ListView& view, uint16_t H) {
  const Corner corner = tree_corner(node);
  // `row` counts from the first line shown, not from the list's first line, and every row steps by
  // the same pitch.
  return {corner.x + 5, H - corner.y - 5 - row * view.pitch};
}

Edges list_band_edges(const ObjectNode* node, int32_t row, const ListView& view, uint16_t H) {
  const Corner corner = tree_corner(node);
  // Must stay the same height as in list_row_anchor, or the band and its text drift apart.
  const int32_t top = H - corner.y - 5 - row * view.pitch;
  return {corner.x, corner.x + node->width, top, top - view.line_height};
}
