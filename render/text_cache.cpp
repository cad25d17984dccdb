// render/text_cache.cpp: the texture of rendered texts, its shelves, growth and eviction.
#include "render/text_cache.h"

#include <GL/glext.h>  // GL 1.2 and later: Windows' GL/gl.h stops at 1.1

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kWidestTexture = 2048;
constexpr int32_t kFirstHeight = 256;
// The bound on the texture: 16 MiB of coverage, 8,192 rows at the full width.
constexpr int64_t kMostTexels = int64_t(16) << 20;
// Rows above the first shelf, holding the solid texels.
constexpr int32_t kReservedRows = 4;
// Shelves are made in steps of this many rows, and take texts up to one step shorter.
constexpr int32_t kShelfStep = 4;
// Texels composed in one pass at most; past them new texts are drawn from their glyphs until a
// later pass has room. Composed, 2,000 to 5,000 new texts a pass took 5 to 10 % less of the
// drawing thread than under a quarter of this bound, which left most of them drawn glyph by glyph;
// but composing and uploading more than the caches hold in every pass costs more than the quads.
constexpr int64_t kComposedPerPass = int64_t(1) << 23;
// Entries without texels are few; past this many they are all dropped and made again on demand.
constexpr uint32_t kMostLooseTexts = 4096;
constexpr uint32_t kNoShelf = UINT32_MAX;

// Client pixel storage as GL starts, but rows packed byte by byte; the application's returns at
// the end of the scope.
struct PackedRows {
  PackedRows() {
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    for (GLenum name : {GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_ROWS, GL_UNPACK_SKIP_PIXELS,
                        GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS, GL_PACK_SKIP_PIXELS})
      glPixelStorei(name, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
  }
  ~PackedRows() { glPopClientAttrib(); }
  PackedRows(const PackedRows&) = delete;
  PackedRows& operator=(const PackedRows&) = delete;
};

void make_texture(TextCache* cache) {
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  cache->width = std::min<int32_t>(cache->bound_width ? cache->bound_width : kWidestTexture, largest);
  cache->max_height = int32_t(std::min<int64_t>(largest, kMostTexels / cache->width));
  if (cache->bound_height) cache->max_height = std::min(cache->max_height, cache->bound_height);
  cache->height = std::min(kFirstHeight, cache->max_height);
  cache->next_shelf_y = kReservedRows;
  glGenTextures(1, &cache->texture);
  glBindTexture(GL_TEXTURE_2D, cache->texture);
  // Texts are sampled at texel centres, one texel per pixel.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const PackedRows packed;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, cache->width, cache->height, 0, GL_ALPHA,
               GL_UNSIGNED_BYTE, nullptr);
  const std::vector<uint8_t> solid(size_t(kReservedRows) * kReservedRows, 0xFF);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kReservedRows, kReservedRows, GL_ALPHA,
                  GL_UNSIGNED_BYTE, solid.data());
}

// Taller, keeping every texel where it is: the texts already queued still point at theirs.
void grow_texture(TextCache* cache, int32_t rows_needed) {
  int32_t height = cache->height;
  while (height < rows_needed) height = std::min(height * 2, cache->max_height);
  std::vector<uint8_t> texels(size_t(cache->width) * size_t(cache->height));
  const PackedRows packed;
  glBindTexture(GL_TEXTURE_2D, cache->texture);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, texels.data());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, cache->width, height, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
               nullptr);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, cache->width, cache->height, GL_ALPHA,
                  GL_UNSIGNED_BYTE, texels.data());
  cache->height = height;
}

void forget_texts(TextCache* cache) {
  text_table_clear(&cache->texts);
  cache->shelves.clear();
  cache->loose_texts = 0;
  cache->next_shelf_y = kReservedRows;
  cache->pending.clear();
  cache->pending_texels.clear();
  cache->last_shelf.clear();
  glyph_store_clear(&cache->glyphs);
}

void evict_shelf(TextCache* cache, Shelf* shelf) {
  for (CachedText* text = shelf->texts; text;) {
    CachedText* next = text->next_on_shelf;
    text_table_remove(&cache->texts, text->entry);
    text = next;
  }
  shelf->texts = nullptr;
  shelf->used = 0;
}

void drop_loose_texts(TextCache* cache) {
  TextTable* table = &cache->texts;
  for (uint32_t number = 0; number < table->entries.size(); ++number)
    if (table->entries[number].live && table->entries[number].kept.shelf == kNoShelf)
      text_table_remove(table, number);
  cache->loose_texts = 0;
}

int32_t shelf_height_for(int32_t h) { return (h + kShelfStep - 1) / kShelfStep * kShelfStep; }

// A shelf of texts takes more only in a pass that drew it: texts that go on being drawn would keep
// the others beside them from ever growing stale, and the shelf from being emptied.
bool shelf_takes(const Shelf& shelf, int32_t width, int32_t w, int32_t h, bool pinned,
                 uint32_t pass) {
  return shelf.pinned == pinned && (pinned || shelf.last_pass == pass) && shelf.height >= h &&
         shelf.height < shelf_height_for(h) + kShelfStep && width - shelf.used >= w;
}

// What a full texture may let go of to make room.
enum class Evict : uint8_t {
  any,    // the least recently used shelf of texts, drawn first if the queue holds its texels
  stale,  // only a shelf of texts that neither this pass nor the last one drew
};

uint32_t shelf_for(TextCache* cache, int32_t w, int32_t h, bool pinned, Evict evict,
                   FlushQueued flush);

// The shelf that takes a w x h part, made room for when needed; kNoShelf when nothing can hold it.
uint32_t find_shelf(TextCache* cache, int32_t w, int32_t h, bool pinned, Evict evict,
                    FlushQueued flush) {
  const int32_t height = shelf_height_for(h);
  if (w > cache->width || height > cache->max_height - kReservedRows) return kNoShelf;
  // One walk finds both a shelf that takes it and, for when the texture is full, the least
  // recently used shelf that is tall enough.
  Shelf* oldest = nullptr;
  for (uint32_t i = 0; i < cache->shelves.size(); ++i) {
    Shelf& shelf = cache->shelves[i];
    if (shelf_takes(shelf, cache->width, w, h, pinned, cache->pass)) return i;
    if (!shelf.pinned && shelf.rows >= height && (!oldest || shelf.last_pass < oldest->last_pass))
      oldest = &shelf;
  }

  if (cache->next_shelf_y + height > cache->height &&
      cache->next_shelf_y + height <= cache->max_height)
    grow_texture(cache, cache->next_shelf_y + height);
  if (cache->next_shelf_y + height <= cache->height) {
    cache->shelves.push_back({cache->next_shelf_y, height, height, 0, 0, nullptr, pinned});
    cache->next_shelf_y += height;
    return uint32_t(cache->shelves.size() - 1);
  }

  // Full: the least recently used shelf that is tall enough is emptied. Its texels may still be
  // waiting in the queue, which is drawn first.
  // Emptied, it takes texts of this one's height from then on.
  if (evict == Evict::stale) {
    if (!oldest || oldest->last_pass + 1 >= cache->pass) return kNoShelf;
    evict_shelf(cache, oldest);
    oldest->height = height;
    oldest->pinned = pinned;
    return uint32_t(oldest - cache->shelves.data());
  }
  if (oldest) {
    if (oldest->last_pass == cache->pass) flush.flush(flush.context);
    evict_shelf(cache, oldest);
    oldest->height = height;
    oldest->pinned = pinned;
    return uint32_t(oldest - cache->shelves.data());
  }
  // Every shelf is too short for it: start again with an empty texture, though not for a glyph,
  // which would let go of the glyphs of the text being laid out.
  if (pinned) return kNoShelf;
  flush.flush(flush.context);
  drop_loose_texts(cache);
  forget_texts(cache);
  return shelf_for(cache, w, h, pinned, evict, flush);
}

// find_shelf, tried first on the shelf that took the last part of the same kind: texts drawn one
// after another mostly share a height, and a texture full of shelves is not walked for each.
uint32_t shelf_for(TextCache* cache, int32_t w, int32_t h, bool pinned, Evict evict,
                   FlushQueued flush) {
  const size_t kind = size_t(shelf_height_for(h) / kShelfStep) * 2 + pinned;
  if (kind < cache->last_shelf.size()) {
    const uint32_t last = cache->last_shelf[kind];
    if (last < cache->shelves.size() &&
        shelf_takes(cache->shelves[last], cache->width, w, h, pinned, cache->pass))
      return last;
  }
  const uint32_t found = find_shelf(cache, w, h, pinned, evict, flush);
  if (found == kNoShelf) return found;
  if (kind >= cache->last_shelf.size()) cache->last_shelf.resize(kind + 1, kNoShelf);
  cache->last_shelf[kind] = found;
  return found;
}

// The part of the surface that changes pixels, when every texel carries the text's own colour and
// the coverage alone varies, as SDL_ttf renders it; false when it is not so.
bool find_ink(SDL_Surface* surface, SDL_Color colour, CachedText* text) {
  const SDL_PixelFormat* format = surface->format;
  if (format->BytesPerPixel != 4 || !format->Amask) return false;
  const uint32_t rgb = SDL_MapRGBA(surface->format, colour.r, colour.g, colour.b, 0) & ~format->Amask;
  int32_t left = surface->w, right = -1, top = surface->h, bottom = -1;
  for (int32_t y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                        size_t(y) * surface->pitch);
    for (int32_t x = 0; x < surface->w; ++x) {
      if ((row[x] & ~format->Amask) != rgb) return false;
      if (!(row[x] & format->Amask)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  text->ink_x = right < 0 ? 0 : left;
  text->ink_y = right < 0 ? 0 : top;
  text->ink_w = right < 0 ? 0 : right - left + 1;
  text->ink_h = right < 0 ? 0 : bottom - top + 1;
  return true;
}

void upload_texels(TextCache* cache, int32_t x, int32_t y, int32_t w, int32_t h,
                   const uint8_t* texels) {
  const PackedRows packed;
  glBindTexture(GL_TEXTURE_2D, cache->texture);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_ALPHA, GL_UNSIGNED_BYTE, texels);
}

void upload_ink(TextCache* cache, SDL_Surface* surface, const CachedText& text) {
  const uint32_t alpha_mask = surface->format->Amask;
  const uint8_t alpha_shift = surface->format->Ashift;
  cache->staging.resize(size_t(text.ink_w) * size_t(text.ink_h));
  uint8_t* out = cache->staging.data();
  for (int32_t y = text.ink_y; y < text.ink_y + text.ink_h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                        size_t(y) * surface->pitch);
    for (int32_t x = text.ink_x; x < text.ink_x + text.ink_w; ++x)
      *out++ = uint8_t((row[x] & alpha_mask) >> alpha_shift);
  }
  upload_texels(cache, text.atlas_x, text.atlas_y, text.ink_w, text.ink_h, cache->staging.data());
}

// What SDL_ttf renders differently from the same font and text; set through SDL_ttf on the
// font itself, so read at every pass.
uint64_t look_of(TTF_Font* font) {
  return uint64_t(uint8_t(TTF_GetFontStyle(font))) | uint64_t(uint8_t(TTF_GetFontHinting(font))) << 8 |
         uint64_t(TTF_GetFontKerning(font) != 0) << 16 | uint64_t(uint32_t(TTF_GetFontOutline(font))) << 32;
}

// A new entry's form and texels, from the surface SDL_ttf renders for it.
CachedText render_text(TextCache* cache, TTF_Font* font, const char* text, SDL_Color colour,
                       FlushQueued flush) {
  CachedText entry{TextForm::none, 0, 0, 0, 0, 0, 0, 0, 0, kNoShelf, nullptr, 0};
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text, colour);
  if (!surface) return entry;
  entry.w = surface->w;
  entry.h = surface->h;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  entry.form = find_ink(surface, colour, &entry) ? TextForm::atlas : TextForm::pixels;
  if (entry.form == TextForm::atlas && entry.ink_w > 0) {
    entry.shelf = shelf_for(cache, entry.ink_w, entry.ink_h, false, Evict::any, flush);
    if (entry.shelf == kNoShelf) {
      entry.form = TextForm::pixels;
    } else {
      Shelf& shelf = cache->shelves[entry.shelf];
      entry.atlas_x = shelf.used;
      entry.atlas_y = shelf.y;
      shelf.used += entry.ink_w;
      upload_ink(cache, surface, entry);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return entry;
}

// A new entry in the cache, on its shelf's list when it has one.
const CachedText* add_entry(TextCache* cache, const TextQuery& query, const CachedText& entry) {
  const uint32_t number = text_table_add(&cache->texts, query.key, query.hash);
  CachedText& made = cache->texts.entries[number].kept;
  made = entry;
  made.entry = number;
  if (made.shelf == kNoShelf) {
    ++cache->loose_texts;
  } else {
    Shelf& shelf = cache->shelves[made.shelf];
    made.next_on_shelf = shelf.texts;
    shelf.texts = &made;
    shelf.last_pass = cache->pass;
  }
  return &made;
}

uint32_t pack(SDL_Color colour) {
  return uint32_t(colour.r) | uint32_t(colour.g) << 8 | uint32_t(colour.b) << 16;
}

// The box of the text's pieces and lines: what it may cover. Texels of no coverage within it
// leave what is under them, as those of a glyph's own box do.
InkBox composed_box(const GlyphText& laid) {
  int32_t x0 = laid.w, y0 = laid.h, x1 = 0, y1 = 0;
  const auto take = [&](int32_t x, int32_t y, int32_t w, int32_t h) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x + w);
    y1 = std::max(y1, y + h);
  };
  for (uint32_t i = 0; i < laid.count; ++i)
    take(laid.pieces[i].x, laid.pieces[i].y, laid.pieces[i].w, laid.pieces[i].h);
  for (int line = 0; line < 2; ++line)
    if (laid.line_rows[line]) take(0, laid.line_y[line], laid.w, laid.line_rows[line]);
  if (x0 >= x1 || y0 >= y1) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void text_cache_begin_pass(TextCache* cache, uint32_t font_serial, TTF_Font* font) {
  ++cache->pass;
  if (cache->font_serial != font_serial) {
    // Released whole: the texts of another font will not be drawn again.
    text_cache_clear(cache);
    cache->font_serial = font_serial;
  }
  if (!cache->texture) make_texture(cache);
  // The application sets the font's look between passes, never within one.
  cache->look = look_of(font);
}

TextQuery text_cache_query(const TextCache* cache, const char* text, SDL_Color colour) {
  TextQuery query = {text, colour, {text, pack(colour), cache->look}, 0};
  query.hash = text_table_hash(query.key);
  return query;
}

const CachedText* text_cache_lookup(TextCache* cache, const TextQuery& query) {
  TextEntry* found = text_table_find(&cache->texts, query.key, query.hash);
  if (!found) return nullptr;
  if (found->kept.shelf != kNoShelf) cache->shelves[found->kept.shelf].last_pass = cache->pass;
  return &found->kept;
}

const CachedText* text_cache_render(TextCache* cache, TTF_Font* font, const TextQuery& query,
                                    FlushQueued flush) {
  if (cache->loose_texts >= kMostLooseTexts) drop_loose_texts(cache);
  return add_entry(cache, query, render_text(cache, font, query.text, query.colour, flush));
}

const CachedText* text_cache_keep_composed(TextCache* cache, const TextQuery& query,
                                           const GlyphText& laid, FlushQueued flush) {
  if (cache->full_in_pass == cache->pass || cache->pieces_only) return nullptr;
  CachedText entry{TextForm::atlas, laid.w, laid.h, 0, 0, 0, 0, 0, 0, kNoShelf, nullptr, 0};
  const InkBox ink = composed_box(laid);
  if (ink.w) {
    entry.ink_x = ink.x;
    entry.ink_y = ink.y;
    entry.ink_w = ink.w;
    entry.ink_h = ink.h;
    // One too large for any shelf does not tell that the texture is full.
    if (entry.ink_w > cache->width ||
        shelf_height_for(entry.ink_h) > cache->max_height - kReservedRows)
      return nullptr;
    if (cache->composed_pass != cache->pass) {
      cache->composed_pass = cache->pass;
      cache->composed_texels = 0;
    }
    if (cache->composed_texels + int64_t(ink.w) * ink.h > kComposedPerPass) return nullptr;
    cache->composed_texels += int64_t(ink.w) * ink.h;
    entry.shelf = shelf_for(cache, entry.ink_w, entry.ink_h, false, Evict::stale, flush);
    if (entry.shelf == kNoShelf) {
      cache->full_in_pass = cache->pass;
      return nullptr;
    }
    Shelf& shelf = cache->shelves[entry.shelf];
    entry.atlas_x = shelf.used;
    entry.atlas_y = shelf.y;
    shelf.used += entry.ink_w;
    const size_t offset = cache->pending_texels.size();
    const size_t size = size_t(ink.w) * size_t(ink.h);
    cache->pending_texels.resize(offset + size + kComposeSlack);
    glyph_text_compose(laid, cache->pending_texels.data() + offset, ink);
    cache->pending_texels.resize(offset + size);
    cache->pending.push_back({entry.atlas_x, entry.atlas_y, ink.w, ink.h, offset});
  } else if (cache->loose_texts >= kMostLooseTexts) {
    return nullptr;
  }
  return add_entry(cache, query, entry);
}

void text_cache_upload(TextCache* cache) {
  if (cache->pending.empty()) return;
  const PackedRows packed;
  glBindTexture(GL_TEXTURE_2D, cache->texture);
  const std::vector<TextCache::Pending>& pending = cache->pending;
  for (size_t first = 0, last = 0; first < pending.size(); first = last) {
    // Texts side by side on one shelf go up as one block as tall as the tallest; the rows under
    // the others belong to their columns of the shelf, which nothing else uses.
    int32_t h = pending[first].h;
    for (last = first + 1; last < pending.size() && pending[last].atlas_y == pending[first].atlas_y &&
                           pending[last].atlas_x == pending[last - 1].atlas_x + pending[last - 1].w;
         ++last)
      h = std::max(h, pending[last].h);
    const int32_t x0 = pending[first].atlas_x;
    const int32_t w = pending[last - 1].atlas_x + pending[last - 1].w - x0;
    const uint8_t* texels = cache->pending_texels.data() + pending[first].offset;
    if (last - first > 1) {
      cache->staging.resize(size_t(w) * size_t(h));
      for (size_t i = first; i < last; ++i) {
        const TextCache::Pending& text = pending[i];
        const uint8_t* from = cache->pending_texels.data() + text.offset;
        uint8_t* to = cache->staging.data() + size_t(text.atlas_x - x0);
        for (int32_t y = 0; y < h; ++y, to += w)
          if (y < text.h)
            std::memcpy(to, from + size_t(y) * size_t(text.w), size_t(text.w));
          else
            std::memset(to, 0, size_t(text.w));
      }
      texels = cache->staging.data();
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, x0, pending[first].atlas_y, w, h, GL_ALPHA, GL_UNSIGNED_BYTE,
                    texels);
  }
  cache->pending.clear();
  cache->pending_texels.clear();
}

bool text_cache_store_texels(TextCache* cache, int32_t w, int32_t h, const uint8_t* texels,
                             bool pinned, FlushQueued flush, int32_t* atlas_x, int32_t* atlas_y) {
  const uint32_t index = shelf_for(cache, w, h, pinned, Evict::any, flush);
  if (index == kNoShelf) return false;
  Shelf& shelf = cache->shelves[index];
  *atlas_x = shelf.used;
  *atlas_y = shelf.y;
  shelf.used += w;
  upload_texels(cache, *atlas_x, *atlas_y, w, h, texels);
  return true;
}

void text_cache_clear(TextCache* cache) {
  forget_texts(cache);
  if (cache->texture) glDeleteTextures(1, &cache->texture);
  cache->texture = 0;
  cache->font_serial = 0;
}
