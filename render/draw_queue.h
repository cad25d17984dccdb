// render/draw_queue.h (internal): the draws of one pass gathered into batches of one GL set-up
// each, which draw_batches.h draws with one call per batch. Painter's order holds: a draw joins an
// earlier batch only when it overlaps no draw of any batch after that one. A draw that a later
// opaque one covers wholly is dropped: every pixel it would change is written again regardless of
// what it held.
#pragma once
#include <GL/gl.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <vector>

#include "render/layout.h"

inline constexpr uint32_t kNone = UINT32_MAX;  // no command, batch or cell entry

// Pixels x0 <= x < x1, y0 <= y < y1 in GL window coordinates.
struct Box {
  int32_t x0, y0, x1, y1;
  friend bool operator==(const Box&, const Box&) = default;
};

// A batch's scissor: none, or the pixels its draws are limited to.
inline constexpr Box kNoClip = {0, 0, 0, 0};

// The GL set-up a batch is drawn with.
enum class Pipe : uint8_t {
  atlas,         // the text texture, blended by its coverage: texts and opaque fills
  blended_fill,  // untextured, blended by the colour's alpha: translucent and opaque fills
  image,         // an object's own texture, alpha-tested
  outline,       // the edges of quads, at one line width
  pixels,        // texts copied with glDrawPixels
  plain,         // untextured and unblended: how a batch of opaque fills alone is drawn
};

inline constexpr uint8_t kImageOpaque = 0;
inline constexpr uint8_t kImageBySourceAlpha = 1;
inline constexpr uint8_t kImageByConstantAlpha = 2;

struct DrawState {
  Pipe pipe;
  uint8_t blend;       // images: one of the kImage values
  uint8_t line_width;  // outlines
  uint8_t alpha;       // images blended by a constant alpha
  GLuint texture;      // images
  Box clip;            // kNoClip, or the scissor
  friend bool operator==(const DrawState&, const DrawState&) = default;
};


enum class Shape : uint8_t { opaque_fill, blended_fill, image, outline, atlas_text, pixels_text };

struct Command {
  Box box;      // what it can touch, within the window
  Edges edges;  // the quad; a text's anchor is (left, top)
  float colour[4];
  float s, t;                // images: the texture's extent
  int32_t atlas_x, atlas_y;  // atlas texts: the texel of the quad's top-left corner
  const char* text;          // pixel texts, with their colour in `colour` as bytes in `packed`
  uint32_t packed;
  Shape shape;
  bool dropped;  // covered by a later draw
  uint32_t batch;
  uint32_t next;  // in its batch
  Box clip;       // the scissor it needs: kNoClip when it lies within its clip, or was cut to it
};

struct Batch {
  DrawState state;
  uint32_t first, last;  // its commands, linked through `next`
  uint32_t count;        // of them not dropped
  uint32_t first_vertex;
  bool opaque_fills_only;
};

struct GridEntry {
  uint32_t command, next;
};

// What the draws of a pass are drawn with.
struct DrawTargets {
  GLuint atlas;
  int32_t atlas_width, atlas_height;
  int32_t solid_x, solid_y;  // a texel of full coverage, which opaque fills are drawn from
  TTF_Font* font;            // for the pixel texts
};

struct Vertex {
  float x, y, s, t, r, g, b, a;
};

struct DrawQueue {
  Box window;    // draws wholly outside it are dropped
  Box viewport;  // what a draw covers is counted within it
  std::vector<Command> commands;
  std::vector<Batch> batches;
  // The last batch of each set-up that later draws may join; UINT32_MAX when none.
  uint32_t last_atlas, last_blended_fill, last_outline[256];
  // Commands by the cells of the window they touch.
  int32_t columns, rows;
  std::vector<uint32_t> cell_first;
  std::vector<int32_t> cell_top_batch;  // no command in the cell is in a later batch
  std::vector<GridEntry> grid;
  std::vector<Vertex> vertices;
  std::vector<Vertex> uploaded;  // what the vertex buffer holds, in its first uploaded_count
  uint32_t uploaded_count;
  std::vector<uint32_t> quad_indices;  // two triangles a quad, as many quads as a batch has had
  // The buffers the driver draws them from, made at the first flush and grown as needed.
  GLuint vertex_buffer, index_buffer;
  size_t vertex_buffer_bytes, index_buffer_count;
  // Where the draws queued now may change pixels: kNoClip for anywhere in the window.
  Box clip;
};

void queue_begin(DrawQueue*, Box window, Box viewport);
// Opaque fills may also join the texts' batches, and cover what lies wholly under them.
void queue_fill(DrawQueue*, const Edges&, const float colour[4], bool opaque);
// `covers`: every pixel of the quad is sure to pass the alpha test and be written unblended.
void queue_image(DrawQueue*, const Edges&, const float colour[4], float s, float t, DrawState,
                 bool covers);
void queue_outline(DrawQueue*, const Edges&, uint8_t width, const float colour[4]);
// `quad` covers the texels from (atlas_x, atlas_y), one per pixel.
void queue_atlas_text(DrawQueue*, const Box& quad, int32_t atlas_x, int32_t atlas_y,
                      const float colour[4]);
void queue_pixels_text(DrawQueue*, Anchor, int32_t w, int32_t h, const char* text,
                       SDL_Color colour);
// The pixels the draws queued from now on may change, until the next call; off: anywhere. Fills
// and texts are cut to it; images, outlines and copied texts that cross it take a scissor, and
// only those split batches.
void queue_clip(DrawQueue*, bool on, const Box& clip);
// Empties the queue of its commands and batches; the window, cells and buffers stay.
void queue_reset(DrawQueue*);
