// input/hit_grid.h: where objects reach for the pointer, filed by cell, and the objects that are
// not in normal state, so a pointer event reads the objects under it and no others.
#pragma once
#include <cstdint>

// Cells of 64 << level pixels; an object is filed at the finest level where it spans at most two
// cells each way, in up to four cells, so filing costs the same for every size.
inline constexpr uint32_t HIT_LEVELS = 11;
inline constexpr uint32_t HIT_CELL_SHIFT = 6;
inline constexpr uint32_t HIT_OBJECTS = 65535;  // OBJECT_POOL_SIZE
inline constexpr uint32_t HIT_SLOTS = HIT_OBJECTS * 4;
// Cells are hashed into buckets: a bucket's other cells cost a rectangle test each, no more.
inline constexpr uint32_t HIT_BUCKETS = 1u << 17;
// Room for the candidates of passes nested inside one another; a pass that finds none left walks
// every object instead.
inline constexpr uint32_t HIT_CANDIDATES = 2 * HIT_OBJECTS;

struct HitPlace {
  uint16_t left, top, right, bottom;  // both edges inclusive, clipped to the pointer's range
  uint16_t cell_x, cell_y;            // the first cell, at `level`
  uint8_t level;
  uint8_t cells_x, cells_y;  // 1 or 2
  uint8_t filed;             // 0: out of the pointer's reach, or no object
};

struct HitGrid {
  uint32_t heads[HIT_BUCKETS];  // slot + 1, or 0
  uint32_t next[HIT_SLOTS];     // slot + 1, or 0; slot = pool index * 4 + cell
  uint32_t prev[HIT_SLOTS];     // slot + 1, or 0 for the first of its bucket
  HitPlace places[HIT_OBJECTS];
  uint32_t level_counts[HIT_LEVELS];
  // Objects hovered or pressed, in no order: a motion reads them for its leaves.
  uint16_t unsettled[HIT_OBJECTS];
  uint16_t unsettled_at[HIT_OBJECTS];  // position + 1, or 0
  uint32_t unsettled_count;
  uint32_t unsettlings;  // bumped by every object joining them
  uint16_t candidates[HIT_CANDIDATES];
  uint32_t candidates_used;  // by the passes under way
};

// Files the pool's object `index` with its rectangle anew; a corner past 65535 leaves it unfiled.
void hit_grid_place(HitGrid*, uint32_t index, int32_t left, int32_t top, uint16_t width,
                    uint16_t height);
void hit_grid_unplace(HitGrid*, uint32_t index);
void hit_grid_set_settled(HitGrid*, uint32_t index, bool settled);

inline constexpr uint8_t HIT_COVERING = 1;   // the filed objects whose rectangle holds the point
inline constexpr uint8_t HIT_UNSETTLED = 2;  // the objects not in normal state
// Writes the pool indices of the objects `what` asks for to `out`; an object may come twice. The
// count, or UINT32_MAX when more than `room` were found.
uint32_t hit_grid_gather(const HitGrid*, uint16_t x, uint16_t y, uint8_t what, uint16_t* out,
                         uint32_t room);
