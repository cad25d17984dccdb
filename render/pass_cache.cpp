// render/pass_cache.cpp: the drawing pass's cache, made on first use and dropped with its context.
#include "render/pass_cache.h"

#include "render/draw_batches.h"

namespace {

// Null before first use and again after a release; pass_cache() makes a new one on demand.
PassCache* kept = nullptr;

// Every text cache, the manager's font's first.
template <class Visit>
void each_text_cache(PassCache* cache, Visit&& visit) {
  visit(&cache->texts);
  for (TextCache* texts : cache->font_texts)
    if (texts) visit(texts);
}

}  // namespace

void render_cache_release() {
  if (!kept) return;
  // The texts are cleared while their caches still exist. The further fonts' caches are held by
  // plain pointers, so deleting the PassCache alone would leak them.
  each_text_cache(kept, [](TextCache* texts) { text_cache_clear(texts); });
  for (TextCache*& texts : kept->font_texts) {
    delete texts;
    texts = nullptr;
  }
  queue_clear(&kept->queue);
  delete kept;
  kept = nullptr;
}

// Makes the cache if there is none, so a bound set before the first frame still holds.
void render_cache_bound(int32_t width, int32_t height) {
  PassCache* const cache = pass_cache();
  each_text_cache(cache, [&](TextCache* texts) {
    text_cache_clear(texts);
    texts->bound_width = width;
    texts->bound_height = height;
  });
}

void render_cache_whole_texts(bool whole) {
  PassCache* const cache = pass_cache();
  each_text_cache(cache, [&](TextCache* texts) {
    text_cache_clear(texts);
    texts->whole_only = whole;
  });
}

void render_cache_glyph_pieces(bool pieces) {
  PassCache* const cache = pass_cache();
  each_text_cache(cache, [&](TextCache* texts) {
    text_cache_clear(texts);
    texts->pieces_only = pieces;
  });
}

// Reads `kept` directly, so asking for counts never creates a cache; without one both are 0.
GlyphTextCounts render_cache_glyph_counts() {
  GlyphTextCounts counts = {0, 0};
  if (!kept) return counts;
  each_text_cache(kept, [&](TextCache* texts) {
    counts.drawn += texts->glyphs.drawn_texts;
    counts.whole += texts->glyphs.whole_texts;
  });
  return counts;
}

PassCache* pass_cache() {
  // The braces null the font_texts slots, which each_text_cache and pass_cache_font_texts test.
  if (!kept) kept = new PassCache{};
  return kept;
}

TextCache* pass_cache_font_texts(PassCache* cache, uint8_t handle) {
  // A reference to the slot, so the new cache is stored there; `handle` may be at most
  // FONT_HANDLES.
  TextCache*& texts = cache->font_texts[handle];
  if (!texts) {
    texts = new TextCache{};
    // Copies the settings from the manager's cache, so those made before this font was first used
    // apply to it too.
    texts->bound_width = cache->texts.bound_width;
    texts->bound_height = cache->texts.bound_height;
    texts->whole_only = cache->texts.whole_only;
    texts->pieces_only = cache->texts.pieces_only;
  }
  return texts;
}
