// render/text.cpp: object texts and list lines, rendered anew every frame and copied as pixels.
#include "render/text.h"

#include <GL/gl.h>

#include "core/window.h"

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

Corner resolved_corner(const ObjectNode* node) {
  Corner corner{node->x, node->y};
  if (node->parent) {
    corner.x += node->parent->x;
    corner.y += node->parent->y;
  }
  return corner;
}

void draw_object_text(TextPass* pass, ObjectNode* node, uint16_t H) {
  const TextBlock* block = text_block(node);
  if (!block) return;
  const SDL_Color colour = {block->text_colour[0], block->text_colour[1], block->text_colour[2], 0};
  SDL_Surface* surface = make_text_surface(pass, block->text, colour);
  if (!surface) return;
  // The offsets move the aligned text right and down.
  const Corner corner = resolved_corner(node);
  const int32_t left =
      corner.x + aligned_start(block->h_align, node->width, surface->w) + block->text_dx;
  const int32_t top =
      corner.y + aligned_start(block->v_align, node->height, surface->h) + block->text_dy;
  blit_text(surface, left, H - top);
}

void draw_list_lines(TextPass* pass, ObjectNode* node, uint16_t H) {
  ListData* list = list_data(node);
  if (!list) return;
  const Corner corner = resolved_corner(node);
  constexpr SDL_Color black = {0, 0, 0, 0};
  for (int32_t i = 0; i < list->line_count; ++i) {
    SDL_Surface* surface = make_text_surface(pass, list->lines[i], black);
    if (!surface) continue;
    // Lines start 5 pixels in from the list's corner; each is its own height plus 5 below the last.
    blit_text(surface, corner.x + 5, H - corner.y - 5 - i * (surface->h + 5));
  }
}

void end_text_pass(TextPass* pass) {
  if (pass->surface) SDL_FreeSurface(pass->surface);
  pass->surface = nullptr;
}

SDL_Surface* make_text_surface(TextPass* pass, const char* text, SDL_Color colour) {
  // At most one text surface is alive: the last one goes before the next is rendered.
  if (pass->surface) SDL_FreeSurface(pass->surface);
  pass->surface = TTF_RenderUTF8_Blended(pass->font, text, colour);
  return pass->surface;
}

void blit_text(SDL_Surface* surface, int x, int y) {
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The surface's first row is its top: rows go downward from the anchor.
  glPixelZoom(1.0f, -1.0f);
  // glDrawPixels ignores the modelview: text is placed by window position. Without the entry
  // point, the raster position names the same pixel under the one-unit-per-pixel projection.
  if (ext_glWindowPos2iARB)
    ext_glWindowPos2iARB(x, y);
  else
    glRasterPos2i(x, y);
  // SDL_ttf's pixels are 32-bit values with alpha on top, then red, green and blue.
  glDrawPixels(surface->w, surface->h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, surface->pixels);
  glDisable(GL_BLEND);
}
