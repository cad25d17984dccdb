// render/glyph_text.cpp: glyphs taken from SDL_ttf once, and texts laid out from them as
// TTF_RenderUTF8_Blended lays them out: first its TTF_SizeUNICODE, then its glyph loop.
#include "render/glyph_text.h"

#include <algorithm>
#include <cstring>

#include "objects/entry_view.h"
#include "render/text_cache.h"

namespace {

constexpr int kLineStyles = TTF_STYLE_UNDERLINE | TTF_STYLE_STRIKETHROUGH;
// The BOMs SDL_ttf's loops act on: they switch byte order mid-string.
constexpr uint16_t kBomNative = 0xFEFF;
constexpr uint16_t kBomSwapped = 0xFFFE;

// The placement followed here is that of SDL_ttf 2.0.11; another release keeps every text whole.
bool placed_as_linked() {
  static const bool same = [] {
    const SDL_version* linked = TTF_Linked_Version();
    return linked->major == 2 && linked->minor == 0 && linked->patch == 11;
  }();
  return same;
}

// Styles that change glyphs, and the hinting: the rest only places them.
uint32_t glyph_key(uint16_t ch, const FontVariant& variant) {
  return uint32_t(ch) | uint32_t(variant.style & (TTF_STYLE_BOLD | TTF_STYLE_ITALIC)) << 16 |
         uint32_t(variant.hinting & 0xFF) << 20;
}

// The font as TTF_RenderGlyph_Blended sees it with another style, which SDL_ttf takes without
// dropping its glyphs when only the line styles differ; the style comes back at the end.
class StyleFor {
 public:
  StyleFor(TTF_Font* font, int style) : font_(font), kept_(TTF_GetFontStyle(font)) {
    if (style != kept_) TTF_SetFontStyle(font, style);
  }
  ~StyleFor() {
    if (TTF_GetFontStyle(font_) != kept_) TTF_SetFontStyle(font_, kept_);
  }
  StyleFor(const StyleFor&) = delete;
  StyleFor& operator=(const StyleFor&) = delete;

 private:
  TTF_Font* font_;
  int kept_;
};

uint8_t alpha_at(const SDL_Surface* surface, int32_t x, int32_t y) {
  const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                      size_t(y) * size_t(surface->pitch));
  return uint8_t((row[x] & surface->format->Amask) >> surface->format->Ashift);
}

bool is_argb(const SDL_Surface* surface) {
  return surface->format->BytesPerPixel == 4 && surface->format->Amask;
}

// The rows SDL_ttf fills for an underline: those of full coverage across a space underlined.
void measure_lines(GlyphStore* store, TTF_Font* font) {
  store->lines = -1;
  SDL_Surface* surface = nullptr;
  {
    const StyleFor underlined(
        font, (store->variant.style | TTF_STYLE_UNDERLINE) & ~TTF_STYLE_STRIKETHROUGH);
    surface = TTF_RenderUTF8_Blended(font, " ", SDL_Color{0, 0, 0, 0});
  }
  if (!surface) return;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  int32_t first = -1, rows = 0;
  if (is_argb(surface))
    for (int32_t y = 0; y < surface->h; ++y) {
      bool full = true;
      for (int32_t x = 0; x < surface->w && full; ++x) full = alpha_at(surface, x, y) == 0xFF;
      if (full && (first < 0 || first + rows == y)) {
        if (first < 0) first = y;
        ++rows;
      }
    }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  // A line from the first row may have been pulled up to it: where it would start is unknown.
  if (first <= 0 || !rows) return;
  store->underline_y = first;
  store->line_height = rows;
  store->underline_bottom = first + rows;
  store->lines = 1;
}

// The font's settings, read once a pass; what was measured for other ones is measured again.
void check_font(TextCache* cache, TTF_Font* font) {
  GlyphStore* store = &cache->glyphs;
  if (store->checked_pass == cache->pass && cache->pass) return;
  store->checked_pass = cache->pass;
  const FontVariant variant = {TTF_GetFontStyle(font), TTF_GetFontOutline(font),
                               TTF_GetFontHinting(font), TTF_GetFontKerning(font)};
  if (!(variant == store->variant)) {
    store->variant = variant;
    store->overhang = -1;
    store->lines = 0;
  }
  store->ascent = TTF_FontAscent(font);
  store->height = TTF_FontHeight(font);
  if (store->overhang < 0 && !(variant.style & TTF_STYLE_BOLD)) store->overhang = 0;
}

int32_t kerning(GlyphStore* store, TTF_Font* font, uint32_t prev, uint32_t index) {
  const uint64_t pair = (uint64_t(prev) << 32 | index) | uint64_t(1) << 63;
  GlyphStore::Kerning& slot = store->kerning[(pair * 0x9E3779B97F4A7C15u) >> 52];
  if (slot.pair != pair) slot = {pair, TTF_GetFontKerningSize(font, int(prev), int(index))};
  return slot.delta;
}

GlyphLayout place(GlyphStore* store, TTF_Font* font, const Glyph* const* glyphs, size_t count,
                  GlyphText* out);

// Whether SDL_ttf renders the glyph alone as `place` says it does: a font or a build whose
// glyphs sit elsewhere, or whose surfaces hold other colours where there is no coverage, keeps
// every text with the glyph on the whole-string path.
bool renders_as_placed(TextCache* cache, TTF_Font* font, uint16_t ch, const Glyph* glyph) {
  GlyphStore* store = &cache->glyphs;
  GlyphText laid{};
  const GlyphLayout layout = place(store, font, &glyph, 1, &laid);
  // Reaching past its own surface, it shows nothing about how it sits among others.
  if (layout == GlyphLayout::whole) return true;
  char text[4] = {};
  utf8_encode(ch, text);
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text, SDL_Color{0, 0, 0, 0});
  if (!surface) return layout == GlyphLayout::none;
  bool same = layout == GlyphLayout::drawn && is_argb(surface) && surface->w == laid.w &&
              surface->h == laid.h;
  if (same) {
    std::vector<uint8_t> coverage(size_t(laid.w) * size_t(laid.h) + kComposeSlack, 0);
    glyph_text_compose(laid, coverage.data(), {0, 0, laid.w, laid.h});
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    for (int32_t y = 0; y < laid.h && same; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(
          static_cast<const uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch));
      for (int32_t x = 0; x < laid.w && same; ++x)
        same = (row[x] & ~surface->format->Amask) == 0 &&
               alpha_at(surface, x, y) == coverage[size_t(y) * size_t(laid.w) + size_t(x)];
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  }
  SDL_FreeSurface(surface);
  return same;
}

// The glyph's figures and pixmap from SDL_ttf, its inked part in the texture.
Glyph take_glyph(TextCache* cache, TTF_Font* font, uint16_t ch, FlushQueued flush) {
  GlyphStore* store = &cache->glyphs;
  Glyph glyph{};
  const int style = store->variant.style;
  if (TTF_GlyphMetrics(font, ch, &glyph.minx, &glyph.maxx, &glyph.miny, &glyph.maxy,
                       &glyph.advance) != 0)
    return glyph;
  glyph.index = uint32_t(TTF_GlyphIsProvided(font, ch));
  if (store->overhang < 0) {
    // Bold steps each glyph by its overhang, which SDL_ttf does not tell: the advance without it.
    int plain = 0;
    {
      const StyleFor unbold(font, style & ~TTF_STYLE_BOLD);
      if (TTF_GlyphMetrics(font, ch, nullptr, nullptr, nullptr, nullptr, &plain) != 0) return glyph;
    }
    store->overhang = glyph.advance - plain;
  }
  SDL_Surface* surface = nullptr;
  {
    const StyleFor no_lines(font, style & ~kLineStyles);
    surface = TTF_RenderGlyph_Blended(font, ch, SDL_Color{0, 0, 0, 0});
  }
  if (!surface) return glyph;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  // SDL_ttf copies no more columns than the glyph's box is wide, the overhang counted once.
  const int32_t box = glyph.maxx - store->overhang - glyph.minx;
  const int32_t columns = std::max(0, std::min(surface->w, box));
  const bool argb = is_argb(surface);
  const InkBox ink =
      argb ? ink_box(columns, surface->h,
                     [surface](int32_t x, int32_t y) { return alpha_at(surface, x, y); })
           : InkBox{0, 0, 0, 0};
  if (ink.w) {
    glyph.ink_x = ink.x;
    glyph.ink_y = ink.y;
    glyph.ink_w = ink.w;
    glyph.ink_h = ink.h;
    glyph.coverage = uint32_t(store->coverage.size());
    const int32_t stride = coverage_stride(ink.w);
    store->coverage.resize(store->coverage.size() + size_t(stride) * size_t(ink.h), 0);
    uint8_t* row = store->coverage.data() + glyph.coverage;
    for (int32_t y = ink.y; y < ink.y + ink.h; ++y, row += stride)
      for (int32_t x = 0; x < ink.w; ++x) row[x] = alpha_at(surface, ink.x + x, y);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  if (!argb) return glyph;
  if (glyph.ink_w) {
    std::vector<uint8_t> packed(size_t(glyph.ink_w) * size_t(glyph.ink_h));
    for (int32_t y = 0; y < glyph.ink_h; ++y)
      std::memcpy(packed.data() + size_t(y) * size_t(glyph.ink_w),
                  store->coverage.data() + glyph.coverage +
                      size_t(y) * size_t(coverage_stride(glyph.ink_w)),
                  size_t(glyph.ink_w));
    if (!text_cache_store_texels(cache, glyph.ink_w, glyph.ink_h, packed.data(), true, flush,
                                 &glyph.atlas_x, &glyph.atlas_y))
      return glyph;
  }
  glyph.usable = renders_as_placed(cache, font, ch, &glyph);
  return glyph;
}

const Glyph* find_glyph(TextCache* cache, TTF_Font* font, uint16_t ch, FlushQueued flush) {
  GlyphStore* store = &cache->glyphs;
  const uint32_t key = glyph_key(ch, store->variant);
  GlyphStore::Recent& recent = store->recent[(key * 2654435761u) >> 22];
  if (recent.glyph && recent.key == key) return recent.glyph;
  auto found = store->glyphs.find(key);
  if (found == store->glyphs.end())
    found = store->glyphs.emplace(key, take_glyph(cache, font, ch, flush)).first;
  recent = {key, &found->second};
  return &found->second;
}

// Whether two pieces both cover some pixel, which SDL_ttf would OR.
bool cover_together(const GlyphPiece& a, const GlyphPiece& b) {
  const int32_t x0 = std::max(a.x, b.x), x1 = std::min(a.x + a.w, b.x + b.w);
  const int32_t y0 = std::max(a.y, b.y), y1 = std::min(a.y + a.h, b.y + b.h);
  for (int32_t y = y0; y < y1; ++y)
    for (int32_t x = x0; x < x1; ++x)
      if (a.coverage[(y - a.y) * a.stride + (x - a.x)] &&
          b.coverage[(y - b.y) * b.stride + (x - b.x)])
        return true;
  return false;
}

// TTF_SizeUNICODE, then the glyph loop of TTF_RenderUNICODE_Blended, over the glyphs.
GlyphLayout place(GlyphStore* store, TTF_Font* font, const Glyph* const* glyphs, size_t count,
                  GlyphText* out) {
  const FontVariant& variant = store->variant;
  const bool kern = variant.kerning != 0;
  int32_t x = 0, minx = 0, maxx = 0, miny = 0;
  uint32_t prev = 0;
  // Where each glyph starts, kerned, for the glyph loop, which steps as the sizing loop does.
  store->starts.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const Glyph& glyph = *glyphs[i];
    if (kern && prev && glyph.index) x += kerning(store, font, prev, glyph.index);
    store->starts[i] = x;
    minx = std::min(minx, x + glyph.minx);
    maxx = std::max(maxx, x + std::max(glyph.advance, glyph.maxx));
    x += glyph.advance;
    miny = std::min(miny, glyph.miny);
    prev = glyph.index;
  }
  out->w = maxx - minx;
  out->h = std::max(store->ascent - miny, store->height);
  const bool underline = variant.style & TTF_STYLE_UNDERLINE;
  if (underline) out->h = std::max(out->h, store->underline_bottom);
  if (!out->w) return GlyphLayout::none;

  store->pieces.clear();
  int32_t reach = INT32_MIN;
  // The glyph loop moves the whole string right by a first glyph's negative left bearing.
  const int32_t shift = glyphs[0]->minx < 0 ? -glyphs[0]->minx : 0;
  for (size_t i = 0; i < count; ++i) {
    const Glyph& glyph = *glyphs[i];
    const int32_t gx = store->starts[i] + shift + glyph.minx + glyph.ink_x;
    const int32_t gy = store->ascent - glyph.maxy + glyph.ink_y;
    // Rows above and below the surface are skipped; columns past its sides wrap into the rows
    // next to theirs.
    const int32_t first = std::max(0, -gy), last = std::min(glyph.ink_h, out->h - gy);
    if (!glyph.ink_w || first >= last) continue;
    if (gx < 0 || gx + glyph.ink_w > out->w) return GlyphLayout::whole;
    const GlyphPiece piece = {gx,
                              gy + first,
                              glyph.ink_w,
                              last - first,
                              glyph.atlas_x,
                              glyph.atlas_y + first,
                              store->coverage.data() + glyph.coverage +
                                  size_t(first) * size_t(coverage_stride(glyph.ink_w)),
                              coverage_stride(glyph.ink_w)};
    if (piece.x < reach)
      for (const GlyphPiece& other : store->pieces)
        if (cover_together(piece, other)) return GlyphLayout::whole;
    reach = std::max(reach, piece.x + piece.w);
    store->pieces.push_back(piece);
  }
  out->pieces = store->pieces.data();
  out->count = uint32_t(store->pieces.size());
  const int32_t line_y[2] = {store->underline_y, store->height / 2};
  const bool line_set[2] = {underline, (variant.style & TTF_STYLE_STRIKETHROUGH) != 0};
  for (int line = 0; line < 2; ++line) {
    out->line_y[line] = line_y[line];
    out->line_rows[line] =
        line_set[line] ? std::max(0, std::min(store->line_height, out->h - line_y[line])) : 0;
  }
  return GlyphLayout::drawn;
}

}  // namespace

void glyph_store_clear(GlyphStore* store) {
  store->glyphs.clear();
  store->coverage.clear();
  std::fill(std::begin(store->recent), std::end(store->recent), GlyphStore::Recent{});
  std::fill(std::begin(store->kerning), std::end(store->kerning), GlyphStore::Kerning{});
  store->checked_pass = 0;
  store->overhang = -1;
  store->lines = 0;
}

GlyphLayout glyph_text_lay_out(TextCache* cache, TTF_Font* font, const char* text,
                               FlushQueued flush, GlyphText* out) {
  GlyphStore* store = &cache->glyphs;
  check_font(cache, font);
  const FontVariant& variant = store->variant;
  if (cache->whole_only || !placed_as_linked()) return GlyphLayout::whole;
  if (variant.outline > 0) {
    ++store->whole_texts;
    return GlyphLayout::whole;
  }
  if ((variant.style & kLineStyles) && !store->lines) measure_lines(store, font);
  if ((variant.style & kLineStyles) && store->lines < 0) return GlyphLayout::whole;

  // SDL_ttf's reading of UTF-8: no check of the bytes after the first, 16 bits kept.
  store->line.clear();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const size_t length = std::strlen(text);
  for (size_t i = 0; i < length; ++i) {
    uint16_t ch = bytes[i];
    const size_t more = ch >= 0xF0 ? 3 : ch >= 0xE0 ? 2 : ch >= 0xC0 ? 1 : 0;
    // It would read past the string's end.
    if (more && i + more >= length) {
      ++store->whole_texts;
      return GlyphLayout::whole;
    }
    if (more == 3) {
      ch = uint16_t((bytes[i + 1] & 0x3F) << 12 | (bytes[i + 2] & 0x3F) << 6 |
                    (bytes[i + 3] & 0x3F));
    } else if (more == 2) {
      ch = uint16_t((bytes[i] & 0x0F) << 12 | (bytes[i + 1] & 0x3F) << 6 | (bytes[i + 2] & 0x3F));
    } else if (more == 1) {
      ch = uint16_t((bytes[i] & 0x1F) << 6 | (bytes[i + 1] & 0x3F));
    }
    i += more;
    // A character of 0 ends the text for SDL_ttf.
    if (!ch) break;
    const Glyph* glyph =
        ch == kBomNative || ch == kBomSwapped ? nullptr : find_glyph(cache, font, ch, flush);
    if (!glyph || !glyph->usable) {
      ++store->whole_texts;
      return GlyphLayout::whole;
    }
    store->line.push_back(glyph);
  }
  const GlyphLayout layout = place(store, font, store->line.data(), store->line.size(), out);
  if (layout == GlyphLayout::whole) ++store->whole_texts;
  if (layout == GlyphLayout::drawn) ++store->drawn_texts;
  return layout;
}

void glyph_text_compose(const GlyphText& laid, uint8_t* coverage, InkBox area) {
  const size_t stride = size_t(area.w);
  // ORed in, as SDL_ttf writes glyphs.
  for (uint32_t i = 0; i < laid.count; ++i) {
    // Copied out: the writes below could alias the piece, and it would be read again every row.
    const GlyphPiece piece = laid.pieces[i];
    uint8_t* to = coverage + size_t(piece.y - area.y) * stride + size_t(piece.x - area.x);
    const uint8_t* from = piece.coverage;
    const size_t from_stride = size_t(piece.stride);
    // Sixteen columns at a time, down the rows: past the piece's width its rows hold zeros, which
    // change nothing.
    for (int32_t x = 0; x < piece.w; x += 16) {
      uint8_t* out = to + x;
      const uint8_t* in = from + x;
      for (int32_t y = 0; y < piece.h; ++y, out += stride, in += from_stride) {
        uint64_t have[2], taken[2];
        std::memcpy(have, out, 16);
        std::memcpy(taken, in, 16);
        have[0] |= taken[0];
        have[1] |= taken[1];
        std::memcpy(out, have, 16);
      }
    }
  }
  for (int line = 0; line < 2; ++line)
    if (laid.line_rows[line])
      std::memset(coverage + size_t(laid.line_y[line] - area.y) * stride, 0xFF,
                  size_t(laid.line_rows[line]) * stride);
}
