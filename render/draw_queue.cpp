// render/draw_queue.cpp: placing each draw in a batch, and drawing the batches in order.
#define GL_GLEXT_PROTOTYPES
#include "render/draw_queue.h"

#include <GL/glext.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "core/window.h"
#include "render/text.h"

namespace {

constexpr uint32_t kNone = UINT32_MAX;
constexpr int32_t kCellSide = 64;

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

// Drops every queued command that lies wholly inside `cover`, which a draw is about to write over.
// Dropped commands leave the cells as they are met, so layers drawn over each other do not pile
// up in them.
void drop_covered(DrawQueue* queue, const Box& box) {
  const Box cover = within(box, queue->viewport);
  if (is_empty(cover)) return;
  const CellSpan span = cells_of(queue, cover);
  for (int32_t row = span.row0; row <= span.row1; ++row)
    for (int32_t column = span.column0; column <= span.column1; ++column) {
      uint32_t* link = &queue->cell_first[size_t(row) * size_t(queue->columns) + size_t(column)];
      while (*link != kNone) {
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

// The earliest of the batches it may join (at most two, kNone for none) that no later overlapping
// command rules out, or a new batch of `state`.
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

// A new command at the end of the queue, in no batch yet; null when it lies outside the window.
Command* begin_command(DrawQueue* queue, Shape shape, const Box& box, const Edges& edges,
                       const float colour[4]) {
  const Box inside = within(box, queue->window);
  if (is_empty(inside)) return nullptr;
  Command& command = queue->commands.emplace_back();
  command.shape = shape;
  command.box = inside;
  command.edges = edges;
  std::copy_n(colour, 4, command.colour);
  return &command;
}

// Puts the newest command in the earliest batch it may join (a and b, kNone for none), or in a
// new batch of `state`. What it covers is dropped first, so that it orders nothing.
void place(DrawQueue* queue, DrawState state, uint32_t a, uint32_t b = kNone,
           bool covers = false) {
  const uint32_t index = uint32_t(queue->commands.size() - 1);
  const Box box = queue->commands[index].box;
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

// The switches of GL that the batches turn, as they stand; what is not known yet is set at first
// use.
struct GlSwitches {
  bool texturing = false, alpha_test = false, blending = false, lines = false;
  bool texture_known = false, environment_set = false, alpha_function_set = false;
  GLuint texture = 0;
  GLenum source = 0, destination = 0;
  float constant_alpha = -1.0f;
  uint8_t line_width = 1;
};

void turn(GLenum capability, bool on, bool* current) {
  if (*current == on) return;
  if (on)
    glEnable(capability);
  else
    glDisable(capability);
  *current = on;
}

void blend_with(GlSwitches* gl, GLenum source, GLenum destination) {
  turn(GL_BLEND, true, &gl->blending);
  if (gl->source == source && gl->destination == destination) return;
  glBlendFunc(source, destination);
  gl->source = source;
  gl->destination = destination;
}

void texture_with(GlSwitches* gl, GLuint texture) {
  turn(GL_TEXTURE_2D, true, &gl->texturing);
  if (!gl->texture_known || gl->texture != texture) glBindTexture(GL_TEXTURE_2D, texture);
  gl->texture_known = true;
  gl->texture = texture;
  // The texture's colour replaces the fragment's; an alpha-only texture keeps the fragment's.
  if (!gl->environment_set) glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  gl->environment_set = true;
}

void fill_polygons(GlSwitches* gl) {
  if (!gl->lines) return;
  glPolygonMode(GL_FRONT, GL_FILL);
  gl->lines = false;
}

// Images are filtered linearly and clamped. The parameters live in the texture, so they are set
// when a texture does not have them yet: a fresh texture starts with another minifying filter.
void filter_linearly() {
  GLint filter = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
  if (filter == GL_LINEAR) return;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
}

void set_up(GlSwitches* gl, const DrawState& state, const DrawTargets& targets) {
  if (state.pipe != Pipe::outline) fill_polygons(gl);
  if (state.pipe != Pipe::image) turn(GL_ALPHA_TEST, false, &gl->alpha_test);
  switch (state.pipe) {
    case Pipe::atlas:
      texture_with(gl, targets.atlas);
      // As glDrawPixels blends SDL_ttf's pixels; an opaque fill reads a texel of full coverage.
      blend_with(gl, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case Pipe::blended_fill:
      turn(GL_TEXTURE_2D, false, &gl->texturing);
      blend_with(gl, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case Pipe::image:
      texture_with(gl, state.texture);
      filter_linearly();
      turn(GL_ALPHA_TEST, true, &gl->alpha_test);
      // Texels of 8-bit alpha 230 and above are drawn. GL_GREATER with 0.9 means the same, but
      // Mesa rounds that reference to 230 and then discards 230 as well.
      if (!gl->alpha_function_set) glAlphaFunc(GL_GEQUAL, 230 / 255.0f);
      gl->alpha_function_set = true;
      if (state.blend == kImageOpaque) {
        turn(GL_BLEND, false, &gl->blending);
      } else if (state.blend == kImageByConstantAlpha && ext_glBlendColorEXT) {
        const float alpha = state.alpha / 255.0f;
        if (gl->constant_alpha != alpha) ext_glBlendColorEXT(1.0f, 1.0f, 1.0f, alpha);
        gl->constant_alpha = alpha;
        blend_with(gl, GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
      } else {
        blend_with(gl, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      }
      break;
    case Pipe::outline:
      turn(GL_TEXTURE_2D, false, &gl->texturing);
      turn(GL_BLEND, false, &gl->blending);
      if (!gl->lines) glPolygonMode(GL_FRONT, GL_LINE);
      gl->lines = true;
      if (gl->line_width != state.line_width) glLineWidth(float(state.line_width));
      gl->line_width = state.line_width;
      break;
    case Pipe::pixels:
      turn(GL_TEXTURE_2D, false, &gl->texturing);
      break;
    case Pipe::plain:
      turn(GL_TEXTURE_2D, false, &gl->texturing);
      turn(GL_BLEND, false, &gl->blending);
      break;
  }
}

// Opaque fills need neither the texture nor blending, which cost every pixel; a batch that has
// nothing else is drawn as the immediate-mode pass draws them.
Pipe pipe_of(const Batch& batch) {
  return batch.opaque_fills_only ? Pipe::plain : batch.state.pipe;
}

// Offsets into the bound vertex buffer.
void point_arrays_at(uint32_t first_vertex) {
  const auto at = [first_vertex](size_t member) {
    return reinterpret_cast<const void*>(first_vertex * sizeof(Vertex) + member);
  };
  glVertexPointer(2, GL_FLOAT, sizeof(Vertex), at(offsetof(Vertex, x)));
  glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), at(offsetof(Vertex, s)));
  glColorPointer(4, GL_FLOAT, sizeof(Vertex), at(offsetof(Vertex, r)));
}

// Hands the vertices to the driver in its own buffer: draws that read from one buffer at other
// offsets cost it less than client arrays, which it copies and binds afresh for every draw.
void upload_vertices(DrawQueue* queue, uint32_t vertex_count, size_t largest_batch) {
  if (!queue->vertex_buffer) {
    glGenBuffers(1, &queue->vertex_buffer);
    glGenBuffers(1, &queue->index_buffer);
  }
  glBindBuffer(GL_ARRAY_BUFFER, queue->vertex_buffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, queue->index_buffer);
  const size_t bytes = vertex_count * sizeof(Vertex);
  if (bytes > queue->vertex_buffer_bytes) {
    queue->vertex_buffer_bytes = std::max(bytes, queue->vertex_buffer_bytes * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(queue->vertex_buffer_bytes), nullptr, GL_STREAM_DRAW);
    queue->uploaded_count = 0;
  }
  // A frame like the last one hands the driver nothing, which would cost it an allocation.
  const bool same = vertex_count == queue->uploaded_count &&
                    !std::memcmp(queue->vertices.data(), queue->uploaded.data(), bytes);
  if (!same) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), queue->vertices.data());
    std::swap(queue->vertices, queue->uploaded);
    queue->uploaded_count = vertex_count;
  }
  if (largest_batch <= queue->index_buffer_count) return;
  for (uint32_t quad = uint32_t(queue->quad_indices.size() / 6); quad < largest_batch; ++quad)
    for (uint32_t corner : {0u, 1u, 3u, 1u, 2u, 3u}) queue->quad_indices.push_back(quad * 4 + corner);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(queue->quad_indices.size() * sizeof(uint32_t)),
               queue->quad_indices.data(), GL_STATIC_DRAW);
  queue->index_buffer_count = largest_batch;
}

void put(Vertex* out, float x, float y, float s, float t, const float colour[4]) {
  *out = {x, y, s, t, colour[0], colour[1], colour[2], colour[3]};
}

// Four vertices counter-clockwise from the top-left corner. Images and outlines keep the order
// of the immediate-mode pass and are drawn as GL_QUADS, so each is split and interpolated alike.
void put_quad(Vertex* out, const Command& command, const DrawTargets& targets, Pipe pipe) {
  const float left = float(command.edges.left), right = float(command.edges.right);
  const float top = float(command.edges.top), bottom = float(command.edges.bottom);
  const float* colour = command.colour;
  switch (command.shape) {
    case Shape::opaque_fill:
    case Shape::blended_fill: {
      // Flat colour and texel: however the rectangle is split, every pixel inside is drawn once
      // alike. Texturing, when on, reads a texel of full coverage.
      const float s = pipe == Pipe::atlas ? (targets.solid_x + 0.5f) / targets.atlas_width : 0.0f;
      const float t = pipe == Pipe::atlas ? (targets.solid_y + 0.5f) / targets.atlas_height : 0.0f;
      put(out + 0, left, top, s, t, colour);
      put(out + 1, left, bottom, s, t, colour);
      put(out + 2, right, bottom, s, t, colour);
      put(out + 3, right, top, s, t, colour);
      break;
    }
    case Shape::image:
      // Counter-clockwise from the top-left corner; t = 0 is the image's first (top) row.
      put(out + 0, left, top, 0.0f, 0.0f, colour);
      put(out + 1, left, bottom, 0.0f, command.t, colour);
      put(out + 2, right, bottom, command.s, command.t, colour);
      put(out + 3, right, top, command.s, 0.0f, colour);
      break;
    case Shape::outline:
      put(out + 0, left, top, 0.0f, 0.0f, colour);
      put(out + 1, left, bottom, 0.0f, 0.0f, colour);
      put(out + 2, right, bottom, 0.0f, 0.0f, colour);
      put(out + 3, right, top, 0.0f, 0.0f, colour);
      break;
    case Shape::atlas_text: {
      // One texel per pixel, the texts' first row at the top.
      const float s0 = float(command.atlas_x) / float(targets.atlas_width);
      const float t0 = float(command.atlas_y) / float(targets.atlas_height);
      const float s1 = float(command.atlas_x + (command.edges.right - command.edges.left)) /
                       float(targets.atlas_width);
      const float t1 = float(command.atlas_y + (command.edges.top - command.edges.bottom)) /
                       float(targets.atlas_height);
      put(out + 0, left, top, s0, t0, colour);
      put(out + 1, left, bottom, s0, t1, colour);
      put(out + 2, right, bottom, s1, t1, colour);
      put(out + 3, right, top, s1, t0, colour);
      break;
    }
    case Shape::pixels_text: break;
  }
}

// As the reference pass draws a text: rendered now, copied, released.
void copy_pixels(const Command& command, TTF_Font* font) {
  const SDL_Color colour = {uint8_t(command.packed), uint8_t(command.packed >> 8),
                            uint8_t(command.packed >> 16), 0};
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, command.text, colour);
  if (!surface) return;
  blit_text(surface, command.edges.left, command.edges.top);
  SDL_FreeSurface(surface);
}

void reset(DrawQueue* queue) {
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

}  // namespace

void queue_begin(DrawQueue* queue, Box window, Box viewport) {
  queue->window = window;
  queue->viewport = viewport;
  queue->columns = std::max(1, (window.x1 - window.x0 + kCellSide - 1) / kCellSide);
  queue->rows = std::max(1, (window.y1 - window.y0 + kCellSide - 1) / kCellSide);
  const size_t cells = size_t(queue->columns) * size_t(queue->rows);
  reset(queue);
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
    place(queue, {Pipe::atlas, 0, 0, 0, 0}, queue->last_atlas, queue->last_blended_fill, true);
  else
    place(queue, {Pipe::blended_fill, 0, 0, 0, 0}, queue->last_blended_fill);
}

void queue_image(DrawQueue* queue, const Edges& edges, const float colour[4], float s, float t,
                 DrawState state, bool covers) {
  Command* command = begin_command(queue, Shape::image, box_of(edges), edges, colour);
  if (!command) return;
  command->s = s;
  command->t = t;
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
  place(queue, {Pipe::outline, 0, width, 0, 0}, queue->last_outline[width]);
}

void queue_atlas_text(DrawQueue* queue, const Box& quad, int32_t atlas_x, int32_t atlas_y,
                      const float colour[4]) {
  const Edges edges = {quad.x0, quad.x1, quad.y1, quad.y0};
  Command* command = begin_command(queue, Shape::atlas_text, quad, edges, colour);
  if (!command) return;
  command->atlas_x = atlas_x;
  command->atlas_y = atlas_y;
  place(queue, {Pipe::atlas, 0, 0, 0, 0}, queue->last_atlas);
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
  const DrawState state = {Pipe::pixels, 0, 0, 0, 0};
  place(queue, state, last_batch_if(queue, state));
}

void queue_flush(DrawQueue* queue, const DrawTargets& targets) {
  if (queue->commands.empty()) return;
  // Pixel texts take no vertices; the room they leave unused is not worth finding. Both vectors
  // grow together, as they change places whenever the vertices do.
  if (queue->vertices.size() < queue->commands.size() * 4) {
    queue->vertices.resize(queue->commands.size() * 4);
    queue->uploaded.resize(queue->commands.size() * 4);
  }
  uint32_t vertex_count = 0;
  size_t largest = 0;
  for (Batch& batch : queue->batches) {
    batch.first_vertex = vertex_count;
    if (batch.state.pipe == Pipe::pixels) continue;
    Vertex* out = queue->vertices.data() + vertex_count;
    for (uint32_t i = batch.first; i != kNone; i = queue->commands[i].next) {
      if (queue->commands[i].dropped) continue;
      put_quad(out, queue->commands[i], targets, pipe_of(batch));
      out += 4;
    }
    vertex_count += batch.count * 4;
    largest = std::max<size_t>(largest, batch.count);
  }

  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  upload_vertices(queue, vertex_count, largest);
  point_arrays_at(0);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);

  GlSwitches gl;
  for (const Batch& batch : queue->batches) {
    if (!batch.count) continue;
    DrawState state = batch.state;
    state.pipe = pipe_of(batch);
    set_up(&gl, state, targets);
    if (state.pipe == Pipe::image || state.pipe == Pipe::outline) {
      glDrawArrays(GL_QUADS, GLint(batch.first_vertex), GLsizei(batch.count * 4));
      continue;
    }
    if (state.pipe != Pipe::pixels) {
      // Flat rectangles and texel-for-pixel texts come out the same from any split into two
      // triangles, and indexed triangles cost the driver much less than quads.
      point_arrays_at(batch.first_vertex);
      glDrawRangeElements(GL_TRIANGLES, 0, batch.count * 4 - 1, GLsizei(batch.count * 6),
                          GL_UNSIGNED_INT, nullptr);
      point_arrays_at(0);
      continue;
    }
    for (uint32_t i = batch.first; i != kNone; i = queue->commands[i].next)
      if (!queue->commands[i].dropped) copy_pixels(queue->commands[i], targets.font);
    // Each copy blends with GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA and switches blending off after.
    gl.blending = false;
    gl.source = GL_SRC_ALPHA;
    gl.destination = GL_ONE_MINUS_SRC_ALPHA;
  }

  turn(GL_TEXTURE_2D, false, &gl.texturing);
  turn(GL_ALPHA_TEST, false, &gl.alpha_test);
  turn(GL_BLEND, false, &gl.blending);
  fill_polygons(&gl);
  if (gl.line_width != 1) glLineWidth(1.0f);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glPopClientAttrib();
  reset(queue);
}

void queue_clear(DrawQueue* queue, bool delete_buffers) {
  if (queue->vertex_buffer && delete_buffers) {
    glDeleteBuffers(1, &queue->vertex_buffer);
    glDeleteBuffers(1, &queue->index_buffer);
  }
  queue->vertex_buffer = queue->index_buffer = 0;
  queue->vertex_buffer_bytes = queue->index_buffer_count = 0;
  queue->uploaded_count = 0;
}
