// render/pass_cache.cpp: the drawing pass's cache, made on first use and dropped with its context.
#include "render/pass_cache.h"

#include "render/draw_batches.h"

namespace {

PassCache* kept = nullptr;

}  // namespace

void render_cache_release() {
  if (!kept) return;
  text_cache_clear(&kept->texts, true);
  queue_clear(&kept->queue, true);
  delete kept;
  kept = nullptr;
}

void render_cache_bound(int32_t width, int32_t height) {
  PassCache* const cache = pass_cache();
  text_cache_clear(&cache->texts, true);
  cache->texts.bound_width = width;
  cache->texts.bound_height = height;
}

void render_cache_whole_texts(bool whole) {
  PassCache* const cache = pass_cache();
  text_cache_clear(&cache->texts, true);
  cache->texts.whole_only = whole;
}

GlyphTextCounts render_cache_glyph_counts() {
  if (!kept) return {0, 0};
  return {kept->texts.glyphs.drawn_texts, kept->texts.glyphs.whole_texts};
}

PassCache* pass_cache() {
  if (!kept) kept = new PassCache{};
  return kept;
}
