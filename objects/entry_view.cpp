// objects/entry_view.cpp: the geometry of an entry's text and caret.
#include "objects/entry_view.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

bool continuation(char byte) { return (uint8_t(byte) & 0xC0) == 0x80; }

}  // namespace

int32_t aligned_start(uint8_t align, int32_t extent, int32_t size) {
  switch (align) {
    case 1: return extent / 2 - size / 2;
    case 2: return extent - size;
    default: return 0;
  }
}

// With s the scroll, the caret's column is base + p - s for a text w wide placed at base and the
// caret p into it. Two ranges of s: the caret inside, and no further than needed (the text's end
// not left of the last column while it scrolls left, its start not right of the first while it
// scrolls right). They always meet, so keeping s within both is a projection: a second view of
// the same entry moves nothing, and the two drawing passes agree.
EntryView entry_view(TTF_Font* font, ObjectNode* node) {
  EntryData* const entry = entry_data(node);
  if (!entry) return {};
  const TextBlock& block = entry->text_block;
  const int32_t width = node->width;
  const size_t length = std::strlen(block.text);
  const int32_t w = text_width(font, block.text, length);
  // The caret mostly sits at the end, where the text's own width places it.
  const int32_t p = entry->caret >= length ? w : text_width(font, block.text, entry->caret);
  const int32_t base = aligned_start(block.h_align, width, w) + block.text_dx;
  const int32_t h = font ? TTF_FontHeight(font) : 0;
  const int32_t caret_y = aligned_start(block.v_align, node->height, h) + block.text_dy;
  if (width == 0) {
    entry->scroll = 0;
    return {base, base + p, caret_y, h};
  }
  const int32_t least = std::min(0, base);
  const int32_t most = std::max(0, base + w - (width - 1));
  int32_t s = std::clamp(int32_t(entry->scroll), least, most);
  s = std::clamp(s, std::max(least, base + p - (width - 1)), std::min(most, base + p));
  // Kept within 16 bits, as the field: a text is at most 63 characters of one font.
  entry->scroll = int16_t(std::clamp(s, int32_t(INT16_MIN), int32_t(INT16_MAX)));
  return {base - entry->scroll, base - entry->scroll + p, caret_y, h};
}

uint8_t entry_caret_at(TTF_Font* font, ObjectNode* node, int32_t dx) {
  const EntryView view = entry_view(font, node);
  const char* const text = entry_data(node)->text_block.text;
  const size_t length = std::strlen(text);
  size_t best = 0;
  int32_t best_distance = std::abs(view.text_x - dx);
  for (size_t at = utf8_next(text, 0); at <= length && at > best; at = utf8_next(text, at)) {
    const int32_t distance = std::abs(view.text_x + text_width(font, text, at) - dx);
    // Columns only grow along the text: once they move away, the nearest is behind.
    if (distance >= best_distance) break;
    best = at;
    best_distance = distance;
    if (at == length) break;
  }
  return uint8_t(best);
}

int32_t text_width(TTF_Font* font, const char* text, size_t bytes) {
  if (!font || bytes == 0) return 0;
  char prefix[TEXT_FIELD_SIZE];
  bytes = std::min(bytes, size_t(TEXT_FIELD_SIZE - 1));
  std::memcpy(prefix, text, bytes);
  prefix[bytes] = '\0';
  int w = 0, h = 0;
  return TTF_SizeUTF8(font, prefix, &w, &h) == 0 ? w : 0;
}

size_t utf8_previous(const char* text, size_t at) {
  if (at == 0) return 0;
  do --at;
  while (at > 0 && continuation(text[at]));
  return at;
}

size_t utf8_next(const char* text, size_t at) {
  if (!text[at]) return at;
  do ++at;
  while (text[at] && continuation(text[at]));
  return at;
}

size_t utf8_encode(uint32_t code, char* out) {
  if (code < 0x80) {
    out[0] = char(code);
    return 1;
  }
  if (code < 0x800) {
    out[0] = char(0xC0 | code >> 6);
    out[1] = char(0x80 | (code & 0x3F));
    return 2;
  }
  if (code < 0x10000) {
    out[0] = char(0xE0 | code >> 12);
    out[1] = char(0x80 | (code >> 6 & 0x3F));
    out[2] = char(0x80 | (code & 0x3F));
    return 3;
  }
  out[0] = char(0xF0 | code >> 18);
  out[1] = char(0x80 | (code >> 12 & 0x3F));
  out[2] = char(0x80 | (code >> 6 & 0x3F));
  out[3] = char(0x80 | (code & 0x3F));
  return 4;
}
