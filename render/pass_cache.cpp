// render/pass_cache.cpp: the drawing pass's cache, made on first use and dropped with its context.
#include "render/pass_cache.h"

#include "render/draw_batches.h"

namespace {

PassCache* kept = nullptr;

// Deletes the GL objects too while `context_alive`; otherwise they went with their context.
void drop_kept(bool context_alive) {
  if (!kept) return;
  text_cache_clear(&kept->texts, context_alive);
  queue_clear(&kept->queue, context_alive);
  delete kept;
  kept = nullptr;
}

}  // namespace

void render_cache_release() { drop_kept(true); }

void render_cache_forget() { drop_kept(false); }

void render_cache_bound(int32_t width, int32_t height) {
  PassCache* const cache = pass_cache();
  text_cache_clear(&cache->texts, true);
  cache->texts.bound_width = width;
  cache->texts.bound_height = height;
}

PassCache* pass_cache() {
  if (!kept) kept = new PassCache{};
  return kept;
}
