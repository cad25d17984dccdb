// input/hit_grid.cpp: filing rectangles by cell, and the set of objects not in normal state.
#include "input/hit_grid.h"

#include <algorithm>

namespace {

// Packs level, row and column into one key. Pointer coordinates end at 65535, so even the finest
// cells stop at 1023 and fit their ten bits: distinct cells have distinct keys and can only meet
// in a bucket. The shift keeps the product's top 17 bits, one value per bucket.
uint32_t bucket_of(uint32_t level, uint32_t cell_x, uint32_t cell_y) {
  const uint32_t key = level << 20 | cell_y << 10 | cell_x;
  return (key * 0x9E3779B1u) >> (32 - 17);
}

void link(HitGrid* grid, uint32_t slot, uint32_t bucket) {
  const uint32_t first = grid->heads[bucket];
  grid->next[slot] = first;
  grid->prev[slot] = 0;
  if (first) grid->prev[first - 1] = slot + 1;
  grid->heads[bucket] = slot + 1;
}

// Needs no walk of the chain; the bucket matters only when the slot is its head. The slot's own
// links stay stale until link overwrites both.
void unlink(HitGrid* grid, uint32_t slot, uint32_t bucket) {
  const uint32_t next = grid->next[slot], prev = grid->prev[slot];
  if (prev)
    grid->next[prev - 1] = next;
  else
    grid->heads[bucket] = next;
  if (next) grid->prev[next - 1] = prev;
}

}  // namespace

void hit_grid_place(HitGrid* grid, uint32_t index, int32_t left, int32_t top, uint16_t width,
                    uint16_t height) {
  // Must come before the place is overwritten: the old cells are what lead to the buckets holding
  // its links.
  hit_grid_unplace(grid, index);
  if (left < 0 || top < 0 || left > UINT16_MAX || top > UINT16_MAX) return;
  HitPlace& place = grid->places[index];
  place.left = uint16_t(left);
  place.top = uint16_t(top);
  place.right = uint16_t(std::min<int32_t>(left + width, UINT16_MAX));
  place.bottom = uint16_t(std::min<int32_t>(top + height, UINT16_MAX));
  // Edges 100 and 300 span cells 1 to 4 at level 0, 0 to 2 at level 1 and 0 to 1 at level 2, so
  // level 2 is taken. The loop ends by level 9, where two cells cover the whole range.
  uint32_t level = 0;
  for (;; ++level) {
    const uint32_t shift = HIT_CELL_SHIFT + level;
    if ((place.right >> shift) - (place.left >> shift) <= 1 &&
        (place.bottom >> shift) - (place.top >> shift) <= 1)
      break;
  }
  const uint32_t shift = HIT_CELL_SHIFT + level;
  place.level = uint8_t(level);
  place.cell_x = uint16_t(place.left >> shift);
  place.cell_y = uint16_t(place.top >> shift);
  place.cells_x = uint8_t(1 + (place.right >> shift) - place.cell_x);
  place.cells_y = uint8_t(1 + (place.bottom >> shift) - place.cell_y);
  place.filed = 1;
  for (uint32_t row = 0; row < place.cells_y; ++row)
    for (uint32_t column = 0; column < place.cells_x; ++column)
      link(grid, index * 4 + row * 2 + column,
           bucket_of(level, place.cell_x + column, place.cell_y + row));
  ++grid->level_counts[level];
}

void hit_grid_unplace(HitGrid* grid, uint32_t index) {
  HitPlace& place = grid->places[index];
  if (!place.filed) return;
  for (uint32_t row = 0; row < place.cells_y; ++row)
    for (uint32_t column = 0; column < place.cells_x; ++column)
      unlink(grid, index * 4 + row * 2 + column,
             bucket_of(place.level, place.cell_x + column, place.cell_y + row));
  --grid->level_counts[place.level];
  // Clearing `filed` makes a second unplace do nothing, so chains and level counts are not touched
  // twice.
  place = HitPlace{};
}

void hit_grid_set_settled(HitGrid* grid, uint32_t index, bool settled) {
  const uint32_t at = grid->unsettled_at[index];
  if (settled && at) {
    // The last one takes the place of the one leaving.
    const uint16_t last = grid->unsettled[--grid->unsettled_count];
    grid->unsettled[at - 1] = last;
    grid->unsettled_at[last] = uint16_t(at);
    // Stays after the line above: when the object leaving is itself the last, that line writes its
    // position back and this one clears it.
    grid->unsettled_at[index] = 0;
  } else if (!settled && !at) {
    grid->unsettled[grid->unsettled_count++] = uint16_t(index);
    grid->unsettled_at[index] = uint16_t(grid->unsettled_count);
    ++grid->unsettlings;
  }
}

// One bucket per level is enough, since an object is linked in each cell its rectangle touches.
// Two of its cells may share a bucket, and a covering object may also be unsettled, hence the
// repeats. On UINT32_MAX, `out` may be partly written.
uint32_t hit_grid_gather(const HitGrid* grid, uint16_t x, uint16_t y, uint8_t what, uint16_t* out,
                         uint32_t room) {
  uint32_t count = 0;
  for (uint32_t level = 0; level < HIT_LEVELS; ++level) {
    if (!(what & HIT_COVERING) || !grid->level_counts[level]) continue;
    const uint32_t shift = HIT_CELL_SHIFT + level;
    for (uint32_t slot = grid->heads[bucket_of(level, x >> shift, y >> shift)]; slot;
         slot = grid->next[slot - 1]) {
      const uint32_t index = (slot - 1) / 4;
      const HitPlace& place = grid->places[index];
      if (x < place.left || x > place.right || y < place.top || y > place.bottom) continue;
      if (count == room) return UINT32_MAX;
      out[count++] = uint16_t(index);
    }
  }
  if (!(what & HIT_UNSETTLED)) return count;
  // `count` never exceeds `room`, so the subtraction cannot wrap.
  if (room - count < grid->unsettled_count) return UINT32_MAX;
  std::copy_n(grid->unsettled, grid->unsettled_count, out + count);
  return count + grid->unsettled_count;
}
