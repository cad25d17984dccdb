// render/text_table.cpp: the index of kept texts, linear probing with removal by moving back.
#include "render/text_table.h"

#include <algorithm>
#include <functional>

namespace {

// The index never holds more than 2^31 slots, so the hash's low half places an entry.
size_t home_of(const TextTable& table, uint64_t hash) {
  return size_t(uint32_t(hash)) & (table.index.size() - 1);
}

void place_in_index(TextTable* table, uint32_t number, uint64_t hash) {
  const size_t mask = table->index.size() - 1;
  size_t i = home_of(*table, hash);
  while (table->index[i].entry) i = (i + 1) & mask;
  table->index[i] = {number + 1, uint32_t(hash)};
}

}  // namespace

uint64_t text_table_hash(const TextKeyView& key) {
  return std::hash<std::string_view>{}(key.text) ^ (uint64_t(key.colour) * 0x9E3779B97F4A7C15u) ^
         (key.look * 0xC2B2AE3D27D4EB4Fu);
}

TextEntry* text_table_find(TextTable* table, const TextKeyView& key, uint64_t hash) {
  if (table->index.empty()) return nullptr;
  const size_t mask = table->index.size() - 1;
  for (size_t i = home_of(*table, hash);; i = (i + 1) & mask) {
    const TextTable::Slot slot = table->index[i];
    if (!slot.entry) return nullptr;
    if (slot.hash != uint32_t(hash)) continue;
    TextEntry& entry = table->entries[slot.entry - 1];
    if (entry.hash == hash && entry.colour == key.colour && entry.look == key.look &&
        entry.text == key.text)
      return &entry;
  }
}

// The index grows before it is half full.
uint32_t text_table_add(TextTable* table, const TextKeyView& key, uint64_t hash) {
  if (size_t(table->live + 1) * 2 > table->index.size()) {
    std::vector<TextTable::Slot> old = std::move(table->index);
    table->index.assign(std::max<size_t>(64, old.size() * 2), {0, 0});
    for (const TextTable::Slot& slot : old)
      if (slot.entry) place_in_index(table, slot.entry - 1, slot.hash);
  }
  uint32_t number;
  if (!table->unused.empty()) {
    number = table->unused.back();
    table->unused.pop_back();
  } else {
    number = uint32_t(table->entries.size());
    table->entries.emplace_back();
  }
  TextEntry& entry = table->entries[number];
  entry.text.assign(key.text);
  entry.colour = key.colour;
  entry.look = key.look;
  entry.hash = hash;
  entry.live = true;
  ++table->live;
  place_in_index(table, number, hash);
  return number;
}

// Linear probing's removal: the entries after it in its run move back into the gap, so no
// lookup meets a hole before its own.
void text_table_remove(TextTable* table, uint32_t number) {
  TextEntry& entry = table->entries[number];
  const size_t mask = table->index.size() - 1;
  size_t gap = home_of(*table, entry.hash);
  while (table->index[gap].entry != number + 1) gap = (gap + 1) & mask;
  for (size_t i = (gap + 1) & mask; table->index[i].entry; i = (i + 1) & mask) {
    const size_t home = home_of(*table, table->index[i].hash);
    // Whether its home lies cyclically after the gap and up to i: then it stays.
    if (((i - home) & mask) < ((i - gap) & mask)) continue;
    table->index[gap] = table->index[i];
    gap = i;
  }
  table->index[gap] = {0, 0};
  entry.live = false;
  --table->live;
  table->unused.push_back(number);
}

void text_table_clear(TextTable* table) {
  table->index.clear();
  table->entries.clear();
  table->unused.clear();
  table->live = 0;
}
