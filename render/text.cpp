// render/text.cpp: object texts and list lines, rendered anew every frame and copied as pixels.
#include "render/text.h"

#include <GL/gl.h>

#include "platform/gl_extensions.h"
#include "render/gl_facts.h"
#include "render/layout.h"
#include "render/looks.h"

void draw_object_text(TextPass* pass, ObjectNode* node, uint16_t H) {
  const TextBlock* block = text_block(node);
  if (!block) return;
  SDL_Surface* surface = make_text_surface(pass, block->text, text_colour_of(node));
  if (!surface) return;
  const Anchor anchor = object_text_anchor(node, block, surface->w, surface->h, H);
  blit_text(surface, anchor.x, anchor.y);
}

void draw_list_lines(TextPass* pass, ObjectNode* node, uint16_t H) {
  ListData* list = list_data(node);
  if (!list) return;
  const SDL_Color colour = text_colour_of(node);
  for (int32_t i = 0; i < list->line_count; ++i) {
    SDL_Surface* surface = make_text_surface(pass, list->lines[i], colour);
    if (!surface) continue;
    const Anchor anchor = list_line_anchor(node, i, surface->h, H);
    blit_text(surface, anchor.x, anchor.y);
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
  set_blend(kBlendTextPixels);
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
