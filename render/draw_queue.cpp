// render/draw_queue.cpp: placing each draw in a batch, the earliest that painter's order allows.
#include "render/draw_queue.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr int32_t kCellSide = 64;
// Commands of a cell that a cover looks at, newest first.
constexpr int32_t kMostLooked = 32;

bool is_empty(const Box& box) { return box.x0 >= box.x1 || box.y0 >= box.y1; }

bool overlap(const Box& a, const Box& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

bool contains(const Box& outer, const Box& inner) {
  return outer.x0 <= inner.x0 && inner.x1 <= outer.x1 && outer.y0 <= inner.y0 &&
         inner.y1 <= outer.y1;
}

Box within(const Box& box, const Box& bounds) {
  return {std::max(box.x0, bounds.x0), std::max(box.y0, bounds.y0), std::min(box.x1, bounds.x1),
          std::min(box.y1, bounds.y1)};
}

// The pixels whose centres lie inside the quad.
Box box_of(const Edges& edges) {
  return {std::min(edges.left, edges.right), std::min(edges.bottom, edges.top),
          std::max(edges.left, edges.right), std::max(edges.bottom, edges.top)};
}

// The cells a box in the window touches.
struct CellSpan {
  int32_t column0, row0, column1, row1;
};
CellSpan cells_of(const DrawQueue* queue, const Box& box) {
  return {(box.x0 - queue->window.x0) / kCellSide, (box.y0 - queue->window.y0) / kCellSide,
          (box.x1 - 1 - queue->window.x0) / kCellSide, (box.y1 - 1 - queue->window.y0) / kCellSide};
}

void grid_add(DrawQueue* queue, uint32_t index) {
  const Command& command = queue->commands[index];
  const CellSpan span = cells_of(queue, command.box);
  for (int32_t row = span.row0; row <= span.row1; ++row)
    for (int32_t column = span.column0; column <= span.column1; ++column) {
      const size_t cell = size_t(row) * size_t(queue->columns) + size_t(column);
      queue->grid.push_back({index, queue->cell_first[cell]});
      queue->cell_first[cell] = uint32_t(queue->grid.size() - 1);
      queue->cell_top_batch[cell] = std::max(queue->cell_top_batch[cell], int32_t(command.batch));
    }
}

// The latest batch holding a command that overlaps `box`, or -1; the search stops once it finds
// one later than `enough`.
int32_t latest_overlapping_batch(const DrawQueue* queue, const Box& box, int32_t enough) {
  int32_t latest = -1;
  const CellSpan span = cells_of(queue, box);
  for (int32_t row = span.row0; row <= span.row1; ++row)
    for (int32_t column = span.column0; column <= span.column1; ++column) {
      const size_t cell = size_t(row) * size_t(queue->columns) + size_t(column);
      if (queue->cell_top_batch[cell] <= latest) continue;
      for (uint32_t entry = queue->cell_first[cell]; entry != kNone;
           entry = queue->grid[entry].next) {
        const Command& other = queue->commands[queue->grid[entry].command];
        if (other.dropped || int32_t(other.batch) <= latest || !overlap(other.box, box)) continue;
        latest = int32_t(other.batch);
        if (latest > enough) return latest;
      }
    }
  return latest;
}

// Drops the queued commands that lie wholly inside `cover`, which a draw is about to write over,
// among the latest kMostLooked of each cell it touches. Dropped commands leave the cells as they
// are met, so layers drawn over each other do not pile up in them; what no single later draw
// covers (a text reaching over its neighbours) stays, and is not looked at again and again once
// newer layers lie over it.
void drop_covered(DrawQueue* queue, const Box& box) {
  const Box cover = within(box, queue->viewport);
  if (is_empty(cover)) return;
  const CellSpan span = cells_of(queue, cover);
  for (int32_t row = span.row0; row <= span.row1; ++row)
    for (int32_t column = span.column0; column <= span.column1; ++column) {
      uint32_t* link = &queue->cell_first[size_t(row) * size_t(queue->columns) + size_t(column)];
      for (int32_t looked = 0; *link != kNone && looked < kMostLooked; ++looked) {
        GridEntry& entry = queue->grid[*link];
        Command& other = queue->commands[entry.command];
        if (!other.dropped && contains(cover, other.box)) {
          other.dropped = true;
          --queue->batches[other.batch].count;
        }
        if (other.dropped)
          *link = entry.next;
        else
          link = &entry.next;
      }
    }
}

uint32_t open_batch(DrawQueue* queue, DrawState state) {
  const uint32_t index = uint32_t(queue->batches.size());
  queue->batches.push_back({state, kNone, kNone, 0, 0, true});
  switch (state.pipe) {
    case Pipe::atlas: queue->last_atlas = index; break;
    case Pipe::blended_fill: queue->last_blended_fill = index; break;
    case Pipe::outline: queue->last_outline[state.line_width] = index; break;
    default: break;
  }
  return index;
}

// The earlier of the batches it may join (a and b, kNone for none) after which no batch holds a
// command overlapping `box`, so that joining keeps painter's order; kNone when neither qualifies.
uint32_t batch_for(const DrawQueue* queue, const Box& box, uint32_t a, uint32_t b) {
  const uint32_t first = std::min(a, b);
  const uint32_t second = std::max(a, b);
  if (first == kNone) return kNone;
  const uint32_t last = uint32_t(queue->batches.size() - 1);
  if (first == last) return first;
  // Once an overlap rules out the later choice, later overlaps change nothing.
  const int32_t enough = int32_t(second != kNone ? second : first);
  const int32_t latest = latest_overlapping_batch(queue, box, enough);
  if (int32_t(first) >= latest) return first;
  if (second != kNone && int32_t(second) >= latest) return second;
  return kNone;
}

// Flat fills and texel-for-pixel texts come out of a smaller quad exactly as cut by a scissor.
bool cuttable(Shape shape) {
  return shape == Shape::opaque_fill || shape == Shape::blended_fill || shape == Shape::atlas_text;
}

// A new command at the end of the queue, in no batch yet; null when it lies outside the window
// or its clip. A command that crosses its clip is cut to it, or takes it as its scissor.
Command* begin_command(DrawQueue* queue, Shape shape, const Box& box, const Edges& edges,
                       const float colour[4]) {
  Box inside = within(box, queue->window);
  Box clip = kNoClip;
  Edges quad = edges;
  if (queue->clip != kNoClip && !contains(queue->clip, inside)) {
    inside = within(inside, queue->clip);
    if (cuttable(shape))
      quad = {inside.x0, inside.x1, inside.y1, inside.y0};
    else
      clip = queue->clip;
  }
  if (is_empty(inside)) return nullptr;
  Command& command = queue->commands.emplace_back();
  command.shape = shape;
  command.box = inside;
  command.edges = quad;
  command.clip = clip;
  std::copy_n(colour, 4, command.colour);
  return &command;
}

// Puts the newest command in the earliest batch it may join (a and b, kNone for none), or in a
// new batch of `state`. What it covers is dropped first, so that it orders nothing.
void place(DrawQueue* queue, DrawState state, uint32_t a, uint32_t b = kNone,
           bool covers = false) {
  const uint32_t index = uint32_t(queue->commands.size() - 1);
  const Box box = queue->commands[index].box;
  // A batch is drawn under one scissor.
  state.clip = queue->commands[index].clip;
  if (a != kNone && queue->batches[a].state.clip != state.clip) a = kNone;
  if (b != kNone && queue->batches[b].state.clip != state.clip) b = kNone;
  if (covers) drop_covered(queue, box);
  uint32_t batch = queue->batches.empty() ? kNone : batch_for(queue, box, a, b);
  if (batch == kNone) batch = open_batch(queue, state);
  Command& command = queue->commands[index];
  command.batch = batch;
  command.next = kNone;
  Batch& joined = queue->batches[batch];
  if (joined.last == kNone)
    joined.first = index;
  else
    queue->commands[joined.last].next = index;
  joined.last = index;
  ++joined.count;
  joined.opaque_fills_only = joined.opaque_fills_only && command.shape == Shape::opaque_fill;
  grid_add(queue, index);
}

uint32_t last_batch_if(const DrawQueue* queue, const DrawState& state) {
  return !queue->batches.empty() && queue->batches.back().state == state
             ? uint32_t(queue->batches.size() - 1)
             : kNone;
}

}  // namespace

void queue_begin(DrawQueue* queue, Box window, Box viewport) {
  queue->window = window;
  queue->viewport = viewport;
  queue->clip = kNoClip;
  queue->columns = std::max(1, (window.x1 - window.x0 + kCellSide - 1) / kCellSide);
  queue->rows = std::max(1, (window.y1 - window.y0 + kCellSide - 1) / kCellSide);
  const size_t cells = size_t(queue->columns) * size_t(queue->rows);
  queue_reset(queue);
  // Every flush leaves the cells empty; only a new window size lays them again.
  if (queue->cell_first.size() != cells) {
    queue->cell_first.assign(cells, kNone);
    queue->cell_top_batch.assign(cells, -1);
  }
}

void queue_fill(DrawQueue* queue, const Edges& edges, const float colour[4], bool opaque) {
  const Shape shape = opaque ? Shape::opaque_fill : Shape::blended_fill;
  if (!begin_command(queue, shape, box_of(edges), edges, colour)) return;
  if (opaque)
    place(queue, {Pipe::atlas, 0, 0, 0, 0, kNoClip}, queue->last_atlas, queue->last_blended_fill, true);
  else
    place(queue, {Pipe::blended_fill, 0, 0, 0, 0, kNoClip}, queue->last_blended_fill);
}

void queue_image(DrawQueue* queue, const Edges& edges, const float colour[4], float s, float t,
                 DrawState state, bool covers) {
  Command* command = begin_command(queue, Shape::image, box_of(edges), edges, colour);
  if (!command) return;
  command->s = s;
  command->t = t;
  state.clip = command->clip;
  place(queue, state, last_batch_if(queue, state), kNone, covers);
}

void queue_outline(DrawQueue* queue, const Edges& edges, uint8_t width, const float colour[4]) {
  // Lines are centred on the edges; a wide one may reach past its ends too.
  const Box box = box_of(edges);
  const int32_t reach = width + 1;
  if (!begin_command(queue, Shape::outline,
                     {box.x0 - reach, box.y0 - reach, box.x1 + reach, box.y1 + reach}, edges,
                     colour))
    return;
  place(queue, {Pipe::outline, 0, width, 0, 0, kNoClip}, queue->last_outline[width]);
}

void queue_atlas_text(DrawQueue* queue, const Box& quad, int32_t atlas_x, int32_t atlas_y,
                      const float colour[4]) {
  const Edges edges = {quad.x0, quad.x1, quad.y1, quad.y0};
  Command* command = begin_command(queue, Shape::atlas_text, quad, edges, colour);
  if (!command) return;
  // A text cut to its clip starts further into its texels.
  command->atlas_x = atlas_x + (command->edges.left - quad.x0);
  command->atlas_y = atlas_y + (quad.y1 - command->edges.top);
  place(queue, {Pipe::atlas, 0, 0, 0, 0, kNoClip}, queue->last_atlas);
}

void queue_pixels_text(DrawQueue* queue, Anchor anchor, int32_t w, int32_t h, const char* text,
                       SDL_Color colour) {
  const Box box = {anchor.x, anchor.y - h, anchor.x + w, anchor.y};
  constexpr float unused[4] = {};
  Command* command = begin_command(queue, Shape::pixels_text, box,
                                   {anchor.x, anchor.x, anchor.y, anchor.y}, unused);
  if (!command) return;
  command->text = text;
  command->packed = uint32_t(colour.r) | uint32_t(colour.g) << 8 | uint32_t(colour.b) << 16;
  const DrawState state = {Pipe::pixels, 0, 0, 0, 0, command->clip};
  place(queue, state, last_batch_if(queue, state));
}

void queue_clip(DrawQueue* queue, bool on, const Box& clip) {
  queue->clip = on ? clip : kNoClip;
  // An empty clip is still a clip: what it limits draws nothing.
  if (on && queue->clip == kNoClip) queue->clip = {0, 0, 0, -1};
}

void queue_reset(DrawQueue* queue) {
  queue->commands.clear();
  queue->batches.clear();
  queue->last_atlas = queue->last_blended_fill = kNone;
  std::fill(std::begin(queue->last_outline), std::end(queue->last_outline), kNone);
  if (!queue->grid.empty()) {
    std::fill(queue->cell_first.begin(), queue->cell_first.end(), kNone);
    std::fill(queue->cell_top_batch.begin(), queue->cell_top_batch.end(), -1);
    queue->grid.clear();
  }
}
