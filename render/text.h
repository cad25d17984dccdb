// render/text.h (internal): texts rendered by SDL_ttf and copied with glDrawPixels: every text of
// the reference pass, and those the drawing pass's text texture cannot hold (blit_text).
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>

#include "objects/records.h"

struct TextPass {
  TTF_Font* font;        // the object's, as the pass reaches it; borrowed
  SDL_Surface* surface;  // the one text surface alive in the pass, or null
};

// H is the window height: texts are placed against it in GL's bottom-up window coordinates.
void draw_object_text(TextPass*, ObjectNode*, uint16_t H);  // labels, buttons and panels
void draw_list_lines(TextPass*, ObjectNode*, uint16_t H);
void end_text_pass(TextPass*);  // releases the last surface

// Replaces the pass's surface with the text rendered anew; null for an empty text.
SDL_Surface* make_text_surface(TextPass*, const char* text, SDL_Color colour);
// Draws the surface with its top-left pixel at the window position (x, y), origin bottom-left.
void blit_text(SDL_Surface*, int x, int y);
