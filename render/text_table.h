// render/text_table.h (internal): the kept texts and how they are found: entries that never move
// once made (shelves link theirs, and a pass holds them between finding and queueing), through an
// open-addressed index at most half full. A new text costs no node of its own, and one hash
// serves its lookup, its entry and its removal.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

enum class TextForm : uint8_t {
  none,    // SDL_ttf renders no surface for it: nothing is drawn
  atlas,   // its coverage is in the texture, drawn in its colour as a textured quad
  pixels,  // rendered again and copied with glDrawPixels whenever it is drawn
};

struct TextKeyView {
  std::string_view text;
  uint32_t colour;  // packed
  uint64_t look;    // the font's style, hinting, kerning and outline, which the application may set
};

struct CachedText {
  TextForm form;
  int32_t w, h;  // the surface's size, which places the text
  // The part of the surface that changes pixels, top-left origin; empty when none does. Texels
  // of no coverage leave what is under them, so a text keeps only its ink.
  int32_t ink_x, ink_y, ink_w, ink_h;
  int32_t atlas_x, atlas_y;  // where that part lies in the texture
  uint32_t shelf;
  CachedText* next_on_shelf;
  uint32_t entry;  // its entry in the table
};

// A kept text with what it is found by. Its string keeps its room when the entry is reused, so
// texts that change every frame soon need no allocation.
struct TextEntry {
  std::string text;
  uint32_t colour;
  uint64_t look;
  uint64_t hash;
  CachedText kept;
  bool live;
};

struct TextTable {
  struct Slot {
    uint32_t entry;  // its number + 1; 0: empty
    uint32_t hash;   // the low half of its hash: where its run starts, read without the entry
  };
  std::vector<Slot> index;
  std::deque<TextEntry> entries;
  std::vector<uint32_t> unused;  // entries to reuse
  uint32_t live;
};

// What a kept text is found by, hashed.
uint64_t text_table_hash(const TextKeyView&);
// The live entry of that key and hash, or null.
TextEntry* text_table_find(TextTable*, const TextKeyView&, uint64_t hash);
// The number of a new live entry of that key and hash, whose kept text the caller fills in.
uint32_t text_table_add(TextTable*, const TextKeyView&, uint64_t hash);
// The entry is found no more, and its number may be given out again.
void text_table_remove(TextTable*, uint32_t number);
void text_table_clear(TextTable*);
