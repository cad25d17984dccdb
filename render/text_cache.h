// render/text_cache.h (internal): texts kept as their coverage in one alpha-only texture, packed
// on shelves, bounded in size and evicted a shelf at a time, least recently used first: a text
// is composed from its glyphs (which the texture keeps too, on shelves of their own that are
// never evicted) and kept whole the first time it is drawn, and its texels go to the texture with
// those of its neighbours on the shelf before the pass draws; a text that glyphs cannot draw is
// rendered by SDL_ttf once per (font, look, text, colour). The whole cache goes when the font
// changes.
#pragma once
#include <GL/gl.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <vector>

#include "render/glyph_text.h"
#include "render/text_table.h"

struct Shelf {
  int32_t y, rows;  // the rows it holds
  int32_t height;   // the texts it takes: this tall, or up to one step shorter
  int32_t used;     // texels taken from the left
  uint32_t last_pass;
  CachedText* texts;
  bool pinned;  // holds glyphs, which stay until the texture is emptied
};

struct TextCache {
  uint32_t font_serial;  // the font the texts were rendered in; 0 before the first pass
  GLuint texture;        // 0 until the first pass
  int32_t width, height, max_height;
  int32_t bound_width, bound_height;  // for tests; 0 for the usual bound
  bool whole_only;                    // for tests: no text is drawn from glyphs
  bool pieces_only;                   // for tests: no text drawn from glyphs is kept whole
  int32_t next_shelf_y;
  uint32_t pass;  // counts passes, so shelves tell which were used in this one
  uint32_t loose_texts;  // entries of the none and pixels forms, which hold no texels
  std::vector<Shelf> shelves;
  TextTable texts;
  std::vector<uint8_t> staging;  // coverage on its way to the texture
  // Texts composed since the last upload: their texels, each text's rows packed to its width,
  // and where they go, in the order they were placed, so neighbours on a shelf go up together.
  struct Pending {
    int32_t atlas_x, atlas_y, w, h;
    size_t offset;
  };
  std::vector<Pending> pending;
  std::vector<uint8_t> pending_texels;
  // By shelf height and pinning, the shelf that took the last part of that kind: it has room for
  // the next one most often.
  std::vector<uint32_t> last_shelf;
  uint32_t full_in_pass;  // no room was left for keeping texts whole in this pass
  uint32_t composed_pass;   // the pass composed_texels counts in
  int64_t composed_texels;  // composed in that pass
  uint64_t look;          // the font's, as this pass draws with it
  GlyphStore glyphs;
};

// What the cache asks of the drawing queue before it evicts a text this pass has queued.
struct FlushQueued {
  void (*flush)(void* context);
  void* context;
};

// Texels of full coverage that plain fills are drawn from, so they share the texts' batches.
inline constexpr int32_t kSolidTexelX = 1;
inline constexpr int32_t kSolidTexelY = 1;

// Needs the GL context: makes the texture on first use, drops everything when the font changed,
// and reads the font's look.
void text_cache_begin_pass(TextCache*, uint32_t font_serial, TTF_Font*);
// A text in its colour as this pass looks for it, hashed once for the lookup and the entry a
// miss leads to.
struct TextQuery {
  const char* text;
  SDL_Color colour;
  TextKeyView key;
  uint64_t hash;
};
TextQuery text_cache_query(const TextCache*, const char* text, SDL_Color);
// The text as kept, or null when it is not.
const CachedText* text_cache_lookup(TextCache*, const TextQuery&);
// A text the lookup did not find, rendered whole by SDL_ttf and kept; never null. An empty text
// in a font without outline needs no lookup: it has no surface.
const CachedText* text_cache_render(TextCache*, TTF_Font*, const TextQuery&, FlushQueued);
// A text the lookup did not find, laid out from glyphs: kept whole when there is room without
// evicting what the last two passes drew; null when it is drawn from its glyphs. Its texels
// reach the texture at the next text_cache_upload.
const CachedText* text_cache_keep_composed(TextCache*, const TextQuery&, const GlyphText&,
                                           FlushQueued);
// Sends the texels of the texts composed since the last call to the texture: before anything
// queued is drawn.
void text_cache_upload(TextCache*);
// Room for w x h texels, which `texels` (w a row) fill; false when there is none. Pinned room
// holds glyphs, which only emptying the whole texture lets go.
bool text_cache_store_texels(TextCache*, int32_t w, int32_t h, const uint8_t* texels, bool pinned,
                             FlushQueued, int32_t* atlas_x, int32_t* atlas_y);
// Forgets every text and deletes the texture, so the context must be current.
void text_cache_clear(TextCache*);
