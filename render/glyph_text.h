// render/glyph_text.h: texts drawn from glyphs kept once per (font, style, glyph), each placed
// where TTF_RenderUTF8_Blended of SDL_ttf 2.0 puts it in the whole string's surface: the
// advances, the first glyph's negative left bearing, kerning, bold's overhang, the surface's size,
// underline and strikethrough. SDL_ttf ORs the coverage of glyph pixels that overlap, which no
// blending of separate glyphs reproduces; such a text, and one whose glyphs reach past its
// surface's sides (SDL_ttf writes them into the neighbouring row), keeps the whole-string path.
#pragma once
#include <SDL_ttf.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

struct TextCache;
struct FlushQueued;

struct Glyph {
  // TTF_GlyphMetrics' figures; bold's overhang is in maxx and advance, as SDL_ttf steps by it.
  int32_t minx, maxx, miny, maxy, advance;
  uint32_t index;  // FreeType's, for kerning
  // The part of its pixmap with coverage, within the columns SDL_ttf copies into a string.
  int32_t ink_x, ink_y, ink_w, ink_h;
  int32_t atlas_x, atlas_y;  // where that part lies in the texture
  uint32_t coverage;         // its bytes in GlyphStore::coverage, coverage_stride(ink_w) a row
  bool usable;               // false: a text with it keeps the whole-string path
};

// A glyph's rows of coverage are padded with zeros to a multiple of sixteen bytes, which texts
// are composed by.
constexpr int32_t coverage_stride(int32_t w) { return (w + 15) & ~15; }
// What a composed text's coverage holds past its last row: the last rows are written up to
// fifteen bytes beyond their ends.
constexpr size_t kComposeSlack = 16;

// A glyph's share of a text: the rectangle it changes, in the surface's top-left coordinates.
struct GlyphPiece {
  int32_t x, y, w, h;
  int32_t atlas_x, atlas_y;  // the texel of its top-left pixel
  const uint8_t* coverage;
  int32_t stride;
};

// A text as SDL_ttf would render it: its surface's size, the glyphs' pieces and the line rows,
// which SDL_ttf fills across the whole width at full coverage after the glyphs.
struct GlyphText {
  int32_t w, h;
  const GlyphPiece* pieces;
  uint32_t count;
  int32_t line_y[2], line_rows[2];  // underline, strikethrough; no rows when not set
};

enum class GlyphLayout : uint8_t {
  drawn,  // composed from glyphs
  none,   // SDL_ttf renders no surface for it
  whole,  // kept as a whole string
};

// The font's settings that shape glyphs and texts, as they stood at the last check.
struct FontVariant {
  int style, outline, hinting, kerning;
  friend bool operator==(const FontVariant&, const FontVariant&) = default;
};

struct GlyphStore {
  std::unordered_map<uint32_t, Glyph> glyphs;  // by glyph_key
  std::vector<uint8_t> coverage;
  // The last glyphs found, direct-mapped by key, so a text's lookups seldom hash.
  struct Recent {
    uint32_t key;
    const Glyph* glyph;
  } recent[1024];
  // Kerning by pair of indices, direct-mapped.
  struct Kerning {
    uint64_t pair;  // 0: empty
    int32_t delta;
  } kerning[4096];
  uint32_t checked_pass;  // the pass the variant and what follows were read in
  FontVariant variant;
  int32_t ascent, height;
  int32_t overhang;  // bold's, by which SDL_ttf widens each glyph's box; -1 until measured
  int8_t lines;      // underline rows measured: 1; cannot be: -1; not yet: 0
  int32_t underline_y, line_height, underline_bottom;
  std::vector<GlyphPiece> pieces;  // of the text last laid out
  std::vector<const Glyph*> line;  // its glyphs
  std::vector<int32_t> starts;     // where each starts, kerned
  // How texts were drawn, for the record.
  uint64_t drawn_texts, whole_texts;
};

// The smallest box around the covered pixels of a w x h area; w of 0 when none is.
struct InkBox {
  int32_t x, y, w, h;
};
template <class Covered>
InkBox ink_box(int32_t w, int32_t h, Covered covered) {
  int32_t left = w, right = -1, top = h, bottom = -1;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      if (!covered(x, y)) continue;
      left = left < x ? left : x;
      right = right > x ? right : x;
      top = top < y ? top : y;
      bottom = y;
    }
  if (right < 0) return {0, 0, 0, 0};
  return {left, top, right - left + 1, bottom - top + 1};
}

// Drops every glyph: the texels they lay in are gone, or the font changed.
void glyph_store_clear(GlyphStore*);
// Lays the text out from glyphs; `flush` is asked before a texel in use could be overwritten.
GlyphLayout glyph_text_lay_out(TextCache*, TTF_Font*, const char* text, FlushQueued,
                               GlyphText* out);
// Writes the text's coverage within `area` of its surface (area.w bytes a row, and
// kComposeSlack more after the last), which holds zeros, as SDL_ttf's surface holds it in its
// alpha; the area holds every piece and line.
void glyph_text_compose(const GlyphText&, uint8_t* coverage, InkBox area);
