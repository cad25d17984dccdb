// render/pass_cache.h (internal): what the drawing pass keeps from frame to frame (rendered texts
// in a texture, reusable buffers), which belongs to the window's GL context.
#pragma once
#include <cstdint>

#include "render/draw_queue.h"
#include "objects/records.h"
#include "render/text_cache.h"

void render_cache_release();  // deletes its GL objects, so the context must still be current

// Bounds the text texture to width x height texels (0 for the usual bound) and empties the cache;
// for tests that make it evict, and make texts too wide for it.
void render_cache_bound(int32_t width, int32_t height);
// Draws every text whole, as SDL_ttf renders it, and empties the cache; for tests of the texts
// kept whole.
void render_cache_whole_texts(bool);
// Draws every text that glyphs can draw glyph by glyph, as a full texture leaves them, and empties
// the cache; for tests of the glyphs' placement.
void render_cache_glyph_pieces(bool);
// How many texts, since the cache was made, were drawn from glyphs, and how many were laid out
// and kept the whole-string path.
struct GlyphTextCounts {
  uint64_t drawn, whole;
};
GlyphTextCounts render_cache_glyph_counts();

struct PassCache {
  TextCache texts;  // the manager's font's
  // Each further font's texts, in a texture of their own; made when a text first needs them.
  TextCache* font_texts[FONT_HANDLES + 1];
  DrawQueue queue;
  Box last_window;
};
PassCache* pass_cache();  // made on first use, until it is released or forgotten
// The further font's texts, made as the manager's are bounded when there are none yet.
TextCache* pass_cache_font_texts(PassCache*, uint8_t handle);
