// bench/floor.cpp: the text buttons as bare GL, built once and drawn with one call.
#define GL_GLEXT_PROTOTYPES
#include "bench/floor.h"

#include <GL/glext.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "nuvra.h"
#include "render/layout.h"

namespace {

// Turns the buttons of an object manager into one alpha texture, one vertex buffer and one index
// buffer, so a frame costs a single indexed draw. make_floor walks the nodes, adds a face quad per
// button and, through text_quad and pack, a quad for its text whose alpha it copies into the
// shared Atlas. Texture coordinates wait until the walk is over, as they depend on the final atlas
// height. The result is a snapshot: later changes to the buttons show only after another
// make_floor. A GL context must be current throughout.
constexpr int32_t kAtlasWidth = 2048;

// Interleaved and 20 bytes long: draw_floor names the offsets 0, 8 and 16 by hand, so a change of
// fields must be made there too.
struct FloorVertex {
  float x, y, s, t;
  uint8_t colour[4];
};

// Texel rows of the atlas as they are filled: one row of texts after another.
struct Atlas {
  std::vector<uint8_t> texels;
  // x and y are the next free texel; row_height is the tallest text in the current row and tells
  // how far down the next row starts.
  int32_t x = 0, y = 0, row_height = 0;
};

// A face reads the solid texel at (0, 0) all over; a text, one texel per pixel.
struct Quad {
  float left, bottom, right, top;
  int32_t texel_x, texel_y, texel_w, texel_h;
  uint8_t colour[4];
  bool solid;
};

// Where the inked part of the text's surface goes in the atlas, copied there.
void pack(Atlas* atlas, SDL_Surface* surface, Quad* quad, int32_t ink_x, int32_t ink_y) {
  // A text that would cross the right edge starts a new row: at x = 2040 a text 20 wide would end
  // at 2060, past 2048.
  if (atlas->x + quad->texel_w > kAtlasWidth) {
    atlas->x = 0;
    atlas->y += atlas->row_height;
    atlas->row_height = 0;
  }
  quad->texel_x = atlas->x;
  quad->texel_y = atlas->y;
  atlas->texels.resize(size_t(kAtlasWidth) * size_t(atlas->y + quad->texel_h));
  for (int32_t y = 0; y < quad->texel_h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                        size_t(ink_y + y) * surface->pitch);
    for (int32_t x = 0; x < quad->texel_w; ++x)
      atlas->texels[size_t(atlas->y + y) * kAtlasWidth + size_t(atlas->x + x)] =
          uint8_t(row[ink_x + x] >> 24);
  }
  atlas->x += quad->texel_w;
  atlas->row_height = std::max(atlas->row_height, quad->texel_h);
}

// The text's inked part as a quad at its anchor, or false when it has none.
bool text_quad(ObjectManager* objects, ObjectNode* node, uint16_t H, Atlas* atlas, Quad* quad) {
  const TextBlock* block = text_block(node);
  SDL_Surface* surface = block && block->text[0]
                             ? TTF_RenderUTF8_Blended(objects->font, block->text, SDL_Color{})
                             : nullptr;
  if (!surface) return false;
  // Bounds start inverted, so the first inked pixel sets all four; right stays -1 when there is no
  // ink.
  int32_t left = surface->w, right = -1, top = surface->h, bottom = -1;
  for (int32_t y = 0; y < surface->h; ++y)
    for (int32_t x = 0; x < surface->w; ++x)
      if (reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                            size_t(y) * surface->pitch)[x] >> 24) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  // Anchored by the size of the whole surface, not of its ink; the ink's offsets are added below.
  const Anchor anchor = object_text_anchor(node, block, surface->w, surface->h, H);
  if (right >= 0) {
    // Both bounds are inclusive: ink from column 2 to 41 is 40 texels wide.
    quad->texel_w = right - left + 1;
    quad->texel_h = bottom - top + 1;
    quad->left = float(anchor.x + left);
    // Surface rows count downwards and the quad's y upwards, hence the subtraction.
    quad->top = float(anchor.y - top);
    quad->right = quad->left + float(quad->texel_w);
    quad->bottom = quad->top - float(quad->texel_h);
    std::fill(std::begin(quad->colour), std::end(quad->colour), uint8_t(0));
    quad->colour[3] = 255;
    pack(atlas, surface, quad, left, top);
  }
  SDL_FreeSurface(surface);
  return right >= 0;
}

}  // namespace

Floor make_floor(ObjectManager* objects) {
  const uint16_t H = uint16_t(system_get_screen_height(g_system));
  Atlas atlas;
  // Faces read the first texel, which is solid.
  atlas.texels.assign(kAtlasWidth, 0);
  atlas.texels[0] = 255;
  // Packing starts beside the solid texel, so no text overwrites it.
  atlas.x = 1;
  atlas.row_height = 1;
  std::vector<Quad> quads;
  ObjectNode* const end = list_end(&objects->top_level);
  for (ObjectNode* node = list_first(&objects->top_level); node != end; node = tree_next(node)) {
    const ButtonData* button = button_data(node);
    if (!button) continue;
    const uint32_t colour = button->states[node->state].colour;
    const Edges edges = edges_of(node, H);
    // Pushed before its text: quads are drawn in this order, so the text blends over its face. The
    // colour's low byte is red.
    quads.push_back({float(edges.left), float(edges.bottom), float(edges.right), float(edges.top),
                     0, 0, 0, 0,
                     {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), 255},
                     true});
    Quad text{};
    if (text_quad(objects, node, H, &atlas, &text)) quads.push_back(text);
  }
  // At least 1, even with no texts, so the divisions by it below hold.
  const int32_t atlas_height = atlas.y + atlas.row_height;
  // glTexImage2D reads kAtlasWidth * atlas_height bytes, so the vector must hold that many.
  atlas.texels.resize(size_t(kAtlasWidth) * size_t(atlas_height));

  std::vector<FloorVertex> vertices;
  std::vector<uint32_t> indices;
  for (const Quad& q : quads) {
    // Half a texel in is the centre of texel (0, 0); all four corners of a face share it.
    const float s0 = (q.solid ? 0.5f : float(q.texel_x)) / kAtlasWidth;
    const float t0 = (q.solid ? 0.5f : float(q.texel_y)) / float(atlas_height);
    const float s1 = q.solid ? s0 : float(q.texel_x + q.texel_w) / kAtlasWidth;
    const float t1 = q.solid ? t0 : float(q.texel_y + q.texel_h) / float(atlas_height);
    const uint32_t first = uint32_t(vertices.size());
    const uint8_t* c = q.colour;
    vertices.push_back({q.left, q.top, s0, t0, {c[0], c[1], c[2], c[3]}});
    vertices.push_back({q.left, q.bottom, s0, t1, {c[0], c[1], c[2], c[3]}});
    vertices.push_back({q.right, q.bottom, s1, t1, {c[0], c[1], c[2], c[3]}});
    vertices.push_back({q.right, q.top, s1, t0, {c[0], c[1], c[2], c[3]}});
    // Two triangles over the corners top left, bottom left, bottom right, top right. The second
    // quad starts at 4 and gives 4, 5, 7, 5, 6, 7.
    for (uint32_t corner : {0u, 1u, 3u, 1u, 2u, 3u}) indices.push_back(first + corner);
  }

  Floor floor{};
  glGenTextures(1, &floor.texture);
  glBindTexture(GL_TEXTURE_2D, floor.texture);
  // The default minifying filter expects mipmaps, and without them the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, kAtlasWidth, atlas_height, 0, GL_ALPHA,
               GL_UNSIGNED_BYTE, atlas.texels.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glGenBuffers(1, &floor.vertex_buffer);
  glBindBuffer(GL_ARRAY_BUFFER, floor.vertex_buffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(FloorVertex)),
               vertices.data(), GL_STATIC_DRAW);
  // While a buffer stays bound, GL takes client array pointers as offsets into it.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glGenBuffers(1, &floor.index_buffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, floor.index_buffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  floor.index_count = GLsizei(indices.size());
  return floor;
}

void draw_floor(const Floor& floor) {
  glBindTexture(GL_TEXTURE_2D, floor.texture);
  glEnable(GL_TEXTURE_2D);
  // With an alpha texture, GL_REPLACE keeps the vertex's red, green and blue and takes alpha from
  // the texel alone, so the vertex alpha has no effect. This mode, the blend function and the
  // texture binding stay set on return.
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindBuffer(GL_ARRAY_BUFFER, floor.vertex_buffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, floor.index_buffer);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  // The pointers are byte offsets into the bound vertex buffer, which must be bound before these
  // calls.
  glVertexPointer(2, GL_FLOAT, sizeof(FloorVertex), reinterpret_cast<void*>(0));
  glTexCoordPointer(2, GL_FLOAT, sizeof(FloorVertex), reinterpret_cast<void*>(8));
  glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(FloorVertex), reinterpret_cast<void*>(16));
  glDrawElements(GL_TRIANGLES, floor.index_count, GL_UNSIGNED_INT, nullptr);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
}

// Zero names are skipped and the struct is cleared, so a Floor never filled, or already freed, may
// be passed.
void free_floor(Floor* floor) {
  if (floor->texture) glDeleteTextures(1, &floor->texture);
  if (floor->vertex_buffer) glDeleteBuffers(1, &floor->vertex_buffer);
  if (floor->index_buffer) glDeleteBuffers(1, &floor->index_buffer);
  *floor = {};
}
