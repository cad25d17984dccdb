// render/draw_batches.cpp: drawing the placed batches in order, each with its GL set-up, from one
// vertex buffer.
#define GL_GLEXT_PROTOTYPES
#include "render/draw_batches.h"

#include <GL/glext.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/gl_extensions.h"
#include "render/gl_facts.h"
#include "render/text.h"

namespace {

// The switches of GL that the batches turn, as they stand; what is not known yet is set at first
// use.
struct GlSwitches {
  bool texturing = false, alpha_test = false, blending = false, lines = false;
  bool texture_known = false, environment_set = false, alpha_function_set = false;
  GLuint texture = 0;
  GLenum source = 0, destination = 0;
  float constant_alpha = -1.0f;
  uint8_t line_width = 1;
  Box scissor = kNoClip;  // off while kNoClip
};

void turn(GLenum capability, bool on, bool* current) {
  if (*current == on) return;
  if (on)
    glEnable(capability);
  else
    glDisable(capability);
  *current = on;
}

void blend_with(GlSwitches* gl, BlendSet set) {
  turn(GL_BLEND, true, &gl->blending);
  if (gl->source == set.source && gl->destination == set.destination) return;
  set_blend(set);
  gl->source = set.source;
  gl->destination = set.destination;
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

// The filters live in the texture, so they are set when a texture does not have them yet: a fresh
// texture starts with another minifying filter.
void filter_linearly() {
  GLint filter = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
  if (filter != GL_LINEAR) set_image_filters();
}

void scissor_to(GlSwitches* gl, const Box& clip) {
  if (gl->scissor == clip) return;
  if (clip == kNoClip) {
    glDisable(GL_SCISSOR_TEST);
  } else {
    if (gl->scissor == kNoClip) glEnable(GL_SCISSOR_TEST);
    glScissor(clip.x0, clip.y0, std::max(0, clip.x1 - clip.x0), std::max(0, clip.y1 - clip.y0));
  }
  gl->scissor = clip;
}

void set_up(GlSwitches* gl, const DrawState& state, const DrawTargets& targets) {
  scissor_to(gl, state.clip);
  if (state.pipe != Pipe::outline) fill_polygons(gl);
  if (state.pipe != Pipe::image) turn(GL_ALPHA_TEST, false, &gl->alpha_test);
  switch (state.pipe) {
    case Pipe::atlas:
      texture_with(gl, targets.atlas);
      blend_with(gl, kBlendTextPixels);
      break;
    case Pipe::blended_fill:
      turn(GL_TEXTURE_2D, false, &gl->texturing);
      blend_with(gl, kBlendBySourceAlpha);
      break;
    case Pipe::image:
      texture_with(gl, state.texture);
      filter_linearly();
      turn(GL_ALPHA_TEST, true, &gl->alpha_test);
      if (!gl->alpha_function_set) set_alpha_test();
      gl->alpha_function_set = true;
      if (state.blend == kImageOpaque) {
        turn(GL_BLEND, false, &gl->blending);
      } else if (state.blend == kImageByConstantAlpha && ext_glBlendColorEXT) {
        const float alpha = state.alpha / 255.0f;
        if (gl->constant_alpha != alpha) ext_glBlendColorEXT(1.0f, 1.0f, 1.0f, alpha);
        gl->constant_alpha = alpha;
        blend_with(gl, kBlendByConstantAlpha);
      } else {
        blend_with(gl, kBlendBySourceAlpha);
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

// The vertices of every batch but the pixel texts', each batch's from its first_vertex on.
struct VertexLayout {
  uint32_t count;
  size_t largest_batch;  // in quads
};
VertexLayout lay_vertices(DrawQueue* queue, const DrawTargets& targets) {
  // Pixel texts take no vertices; the room they leave unused is not worth finding. Both vectors
  // grow together, as they change places whenever the vertices do.
  if (queue->vertices.size() < queue->commands.size() * 4) {
    queue->vertices.resize(queue->commands.size() * 4);
    queue->uploaded.resize(queue->commands.size() * 4);
  }
  VertexLayout layout = {0, 0};
  for (Batch& batch : queue->batches) {
    batch.first_vertex = layout.count;
    if (batch.state.pipe == Pipe::pixels) continue;
    Vertex* out = queue->vertices.data() + layout.count;
    for (uint32_t i = batch.first; i != kNone; i = queue->commands[i].next) {
      if (queue->commands[i].dropped) continue;
      put_quad(out, queue->commands[i], targets, pipe_of(batch));
      out += 4;
    }
    layout.count += batch.count * 4;
    layout.largest_batch = std::max<size_t>(layout.largest_batch, batch.count);
  }
  return layout;
}

// Draws one batch that has commands left, the arrays pointing at the first vertex.
void draw_batch(GlSwitches* gl, const DrawQueue* queue, const Batch& batch,
                const DrawTargets& targets) {
  DrawState state = batch.state;
  state.pipe = pipe_of(batch);
  set_up(gl, state, targets);
  if (state.pipe == Pipe::image || state.pipe == Pipe::outline) {
    glDrawArrays(GL_QUADS, GLint(batch.first_vertex), GLsizei(batch.count * 4));
    return;
  }
  if (state.pipe != Pipe::pixels) {
    // Flat rectangles and texel-for-pixel texts come out the same from any split into two
    // triangles, and indexed triangles cost the driver much less than quads.
    point_arrays_at(batch.first_vertex);
    glDrawRangeElements(GL_TRIANGLES, 0, batch.count * 4 - 1, GLsizei(batch.count * 6),
                        GL_UNSIGNED_INT, nullptr);
    point_arrays_at(0);
    return;
  }
  for (uint32_t i = batch.first; i != kNone; i = queue->commands[i].next)
    if (!queue->commands[i].dropped) copy_pixels(queue->commands[i], targets.font);
  // Each copy blends with kBlendTextPixels and switches blending off after.
  gl->blending = false;
  gl->source = kBlendTextPixels.source;
  gl->destination = kBlendTextPixels.destination;
}

// Leaves GL as queue_flush promises.
void leave_gl(GlSwitches* gl) {
  scissor_to(gl, kNoClip);
  turn(GL_TEXTURE_2D, false, &gl->texturing);
  turn(GL_ALPHA_TEST, false, &gl->alpha_test);
  turn(GL_BLEND, false, &gl->blending);
  fill_polygons(gl);
  if (gl->line_width != 1) glLineWidth(1.0f);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

}  // namespace

void queue_flush(DrawQueue* queue, const DrawTargets& targets) {
  if (queue->commands.empty()) return;
  const VertexLayout layout = lay_vertices(queue, targets);

  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  upload_vertices(queue, layout.count, layout.largest_batch);
  point_arrays_at(0);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  GlSwitches gl;
  for (const Batch& batch : queue->batches)
    if (batch.count) draw_batch(&gl, queue, batch, targets);
  leave_gl(&gl);
  glPopClientAttrib();
  queue_reset(queue);
}

void queue_clear(DrawQueue* queue) {
  if (queue->vertex_buffer) {
    glDeleteBuffers(1, &queue->vertex_buffer);
    glDeleteBuffers(1, &queue->index_buffer);
  }
  queue->vertex_buffer = queue->index_buffer = 0;
  queue->vertex_buffer_bytes = queue->index_buffer_count = 0;
  queue->uploaded_count = 0;
}
