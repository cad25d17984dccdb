// render/renderer.cpp: the drawing pass. It walks the objects as the reference pass does and
// draws the same pixels, but each text is rendered once and kept in a texture, and the draws are
// gathered into a few batches that keep painter's order. The GL colour is followed as the
// reference pass leaves it, since an image without alpha, or an empty texture, shows it.
#include "render/renderer.h"

#include <GL/gl.h>

#include <algorithm>

#include "objects/lists.h"
#include "objects/tree.h"
#include "platform/gl_extensions.h"
#include "render/draw_batches.h"
#include "render/draw_queue.h"
#include "render/layout.h"
#include "render/looks.h"
#include "render/pass_cache.h"
#include "render/text_cache.h"

namespace {

struct Pass {
  PassCache* kept;
  const ObjectManager* objects;
  TextCache* texts;  // the cache of the font texts are drawn in now
  TTF_Font* font;
  uint8_t font_handle;
  int32_t W;
  uint16_t H;
  float colour[4];  // the current colour, as the reference pass would have set it
  bool any_text;    // a text surface was drawn, which leaves the pixel zoom at (1, -1)
};

DrawTargets targets_of(const Pass* pass) {
  const TextCache& texts = *pass->texts;
  return {texts.texture, texts.width, texts.height, kSolidTexelX, kSolidTexelY, pass->font};
}

// Draws what is queued, all of it from the texture of the font in use, once the texels of the
// texts composed meanwhile are in it.
void flush(Pass* pass) {
  text_cache_upload(pass->texts);
  queue_flush(&pass->kept->queue, targets_of(pass));
}

void flush_queued(void* context) { flush(static_cast<Pass*>(context)); }

void set_colour(Pass* pass, uint32_t colour, float alpha = 1.0f) {
  pass->colour[0] = channel(colour, 0);
  pass->colour[1] = channel(colour, 8);
  pass->colour[2] = channel(colour, 16);
  pass->colour[3] = alpha;
}

void fill(Pass* pass, const Edges& edges, bool opaque) {
  queue_fill(&pass->kept->queue, edges, pass->colour, opaque);
}

// Whether every pixel of an unblended image passes the alpha test. The application may write any
// texel of a texture it finds in the records, unseen, so only a texture without alpha is sure to:
// its alpha is the colour's, which images are drawn with opaque, and it can gain alpha only by a
// new format, which GL reports. Linear filtering mixes in texels from beyond the edge, whose
// alpha is the colour's too; a texture that was never filled has no size, and shows the colour.
bool image_covers(const ObjectNode* node, const Edges& edges, GLuint texture) {
  if (node->translucent || node->tex_scaled) return false;
  glBindTexture(GL_TEXTURE_2D, texture);
  GLint width = 0, height = 0, alpha_bits = 0, intensity_bits = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alpha_bits);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTENSITY_SIZE, &intensity_bits);
  return !alpha_bits && !intensity_bits && edges.right - edges.left <= width &&
         edges.top - edges.bottom <= height;
}

void image(Pass* pass, const ObjectNode* node, const Edges& edges, GLuint texture,
           uint8_t alpha) {
  DrawState state = {Pipe::image, kImageOpaque, 0, 0, texture, kNoClip};
  if (node->translucent) {
    state.blend = ext_glBlendColorEXT ? kImageByConstantAlpha : kImageBySourceAlpha;
    if (ext_glBlendColorEXT) state.alpha = alpha;
  }
  // A padded texture holds the image in its top-left part only.
  const float s = node->tex_scaled ? node->tex_u : 1.0f;
  const float t = node->tex_scaled ? node->tex_v : 1.0f;
  queue_image(&pass->kept->queue, edges, pass->colour, s, t, state,
              image_covers(node, edges, texture));
}

// A button's look in its state, or a panel's: an image or a fill, then the outline.
void face(Pass* pass, ObjectNode* node, const Edges& edges, const StateBlock& look) {
  if (node->textured) {
    image(pass, node, edges, look.texture, look.alpha);
  } else if (node->translucent) {
    set_colour(pass, look.colour, look.alpha / 255.0f);
    fill(pass, edges, false);
  } else {
    set_colour(pass, look.colour);
    fill(pass, edges, true);
  }
  if (!look.border) return;
  const uint32_t border_colour = border_colour_of(node);
  set_colour(pass, border_colour);
  queue_outline(&pass->kept->queue, edges, look.border, pass->colour);
}

// Without glWindowPos2iARB a text is placed through the raster position, and is not drawn at all
// when its anchor lies outside the window. On the window's very edge the projection's rounding
// decides, so GL is asked.
bool anchor_shown(const Pass* pass, Anchor anchor) {
  if (ext_glWindowPos2iARB) return true;
  if (anchor.x > 0 && anchor.x < pass->W && anchor.y > 0 && anchor.y < pass->H) return true;
  if (anchor.x < 0 || anchor.x > pass->W || anchor.y < 0 || anchor.y > pass->H) return false;
  glRasterPos2i(anchor.x, anchor.y);
  GLboolean valid = GL_FALSE;
  glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
  return valid;
}

// A text as it is drawn: kept whole, or laid out from its glyphs.
struct FoundText {
  const CachedText* cached;  // null when drawn from glyphs
  GlyphText glyphs;
  int32_t w, h;
};

// The text as it is drawn; false when it has no surface.
bool find_text(Pass* pass, const char* text, SDL_Color colour, FoundText* found) {
  // An empty text has no surface, but for an outline's width, which shows the line styles.
  if (!text[0] && TTF_GetFontOutline(pass->font) <= 0) return false;
  TextCache* texts = pass->texts;
  const FlushQueued flush = {flush_queued, pass};
  const TextQuery query = text_cache_query(texts, text, colour);
  found->cached = text_cache_lookup(texts, query);
  if (!found->cached) {
    switch (glyph_text_lay_out(texts, pass->font, text, flush, &found->glyphs)) {
      case GlyphLayout::none: return false;
      case GlyphLayout::drawn:
        found->cached = text_cache_keep_composed(texts, query, found->glyphs, flush);
        break;
      case GlyphLayout::whole:
        found->cached = text_cache_render(texts, pass->font, query, flush);
    }
  }
  if (found->cached && found->cached->form == TextForm::none) return false;
  found->w = found->cached ? found->cached->w : found->glyphs.w;
  found->h = found->cached ? found->cached->h : found->glyphs.h;
  pass->any_text = true;
  return true;
}

// Texts blend by their own coverage, so the pixels glyphs leave uncovered keep what lies under
// them, and a text laid out from glyphs, whose coverages never meet, draws each glyph in the
// text's colour by its own coverage: the pixels of the whole string, in any colour.
void queue_glyphs(Pass* pass, const GlyphText& laid, Anchor anchor, SDL_Color colour) {
  DrawQueue* queue = &pass->kept->queue;
  const float rgb[4] = {colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f};
  for (uint32_t i = 0; i < laid.count; ++i) {
    const GlyphPiece& piece = laid.pieces[i];
    const int32_t top = anchor.y - piece.y;
    queue_atlas_text(queue, {anchor.x + piece.x, top - piece.h, anchor.x + piece.x + piece.w, top},
                     piece.atlas_x, piece.atlas_y, rgb);
  }
  // The lines are written over the glyphs at full coverage.
  for (int line = 0; line < 2; ++line) {
    if (!laid.line_rows[line]) continue;
    const int32_t top = anchor.y - laid.line_y[line];
    queue_fill(queue, {anchor.x, anchor.x + laid.w, top, top - laid.line_rows[line]}, rgb, true);
  }
}

void queue_text(Pass* pass, const FoundText& found, Anchor anchor, const char* text,
                SDL_Color colour) {
  if (!anchor_shown(pass, anchor)) return;
  if (!found.cached) {
    queue_glyphs(pass, found.glyphs, anchor, colour);
    return;
  }
  const CachedText* cached = found.cached;
  if (cached->form == TextForm::pixels) {
    queue_pixels_text(&pass->kept->queue, anchor, cached->w, cached->h, text, colour);
    return;
  }
  if (!cached->ink_w) return;
  const int32_t left = anchor.x + cached->ink_x;
  const int32_t top = anchor.y - cached->ink_y;
  const Box quad = {left, top - cached->ink_h, left + cached->ink_w, top};
  const float rgb[4] = {colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f};
  queue_atlas_text(&pass->kept->queue, quad, cached->atlas_x, cached->atlas_y, rgb);
}

// Texts of another font come from another texture: what is queued is drawn first, from the
// texture it was queued with.
void use_font_of(Pass* pass, const ObjectNode* node) {
  if (node->font == pass->font_handle) return;
  flush(pass);
  pass->font_handle = node->font;
  pass->font = object_font(pass->objects, node);
  pass->texts = node->font ? pass_cache_font_texts(pass->kept, node->font) : &pass->kept->texts;
  // A cache made in this pass has not begun it.
  if (!pass->texts->texture)
    text_cache_begin_pass(pass->texts, object_font_serial(pass->objects, node), pass->font);
}

void object_text(Pass* pass, ObjectNode* node) {
  const TextBlock* block = text_block(node);
  if (!block) return;
  use_font_of(pass, node);
  const SDL_Color colour = text_colour_of(node);
  FoundText found;
  if (!find_text(pass, block->text, colour, &found)) return;
  const Anchor anchor = object_text_anchor(node, block, found.w, found.h, pass->H);
  queue_text(pass, found, anchor, block->text, colour);
}

// An entry's text where its view scrolls it, and its caret while it has focus, over the text.
void entry_text(Pass* pass, ObjectNode* node) {
  use_font_of(pass, node);
  const EntryView view = entry_view(pass->font, node);
  const char* const text = entry_data(node)->text_block.text;
  const SDL_Color colour = text_colour_of(node);
  FoundText found;
  if (find_text(pass, text, colour, &found))
    queue_text(pass, found, entry_text_anchor(node, view, found.h, pass->H), text, colour);
  if (pass->objects->focus != node) return;
  set_colour(pass, pack_colour(colour.r, colour.g, colour.b));
  fill(pass, entry_caret_edges(node, view, pass->H), true);
}

// A list that scrolls or has a selection queues only the lines it shows, each on its band if
// selected.
void list_view_lines(Pass* pass, ObjectNode* node) {
  const ListData* list = list_data(node);
  if (!list->line_count) return;
  use_font_of(pass, node);
  const SDL_Color colour = text_colour_of(node);
  const ListView view = list_view(pass->font, node);
  for (int32_t row = 0; row < view.shown; ++row) {
    const int32_t i = view.first + row;
    if (i == list_selected(list)) {
      set_colour(pass, list_band_colour(list));
      fill(pass, list_band_edges(node, row, view, pass->H), true);
    }
    FoundText found;
    if (!find_text(pass, list->lines[i], colour, &found)) continue;
    queue_text(pass, found, list_row_anchor(node, row, view, pass->H), list->lines[i], colour);
  }
}

void list_lines(Pass* pass, ObjectNode* node) {
  const ListData* list = list_data(node);
  if (list_scrolls(node) || list_selected(list) >= 0) return list_view_lines(pass, node);
  const SDL_Color colour = text_colour_of(node);
  if (list->line_count) use_font_of(pass, node);
  for (int32_t i = 0; i < list->line_count; ++i) {
    FoundText found;
    if (!find_text(pass, list->lines[i], colour, &found)) continue;
    const Anchor anchor = list_line_anchor(node, i, found.h, pass->H);
    queue_text(pass, found, anchor, list->lines[i], colour);
  }
}

void clip_queue(Pass* pass, const ClipRect& clip) {
  queue_clip(&pass->kept->queue, clip.on, {clip.x0, clip.y0, clip.x1, clip.y1});
}

void draw_object(Pass* pass, ObjectNode* node) {
  const Edges edges = edges_of(node, pass->H);
  clip_queue(pass, face_clip(node, pass->H));
  const ClipRect text = text_clip(node, pass->H);
  switch (node->kind) {
    case KIND_LABEL:
      set_colour(pass, label_data(node)->text_block.fill_colour);
      fill(pass, edges, true);
      clip_queue(pass, text);
      object_text(pass, node);
      break;
    case KIND_BUTTON:
    case KIND_ENTRY: {
      const StateBlock& look = *state_look(node);
      set_colour(pass, look.colour);
      face(pass, node, edges, look);
      clip_queue(pass, text);
      if (node->kind == KIND_ENTRY)
        entry_text(pass, node);
      else
        object_text(pass, node);
      break;
    }
    case KIND_PANEL:
      set_colour(pass, panel_data(node)->face.colour);
      face(pass, node, edges, panel_data(node)->face);
      clip_queue(pass, text);
      object_text(pass, node);
      break;
    case KIND_LIST:
      set_colour(pass, list_data(node)->colour);
      fill(pass, edges, true);
      clip_queue(pass, text);
      list_lines(pass, node);
      break;
    // Other kinds draw nothing; their children still come next in the walk.
    default: break;
  }
}

}  // namespace

void objects_render(ObjectManager* objects) {
  PassCache* const kept = pass_cache();
  const WindowSize size = window_size();
  Pass pass{kept, objects, &kept->texts, objects->font, 0, size.W, size.H, {}, false};
  glGetFloatv(GL_CURRENT_COLOR, pass.colour);
  text_cache_begin_pass(&kept->texts, objects->font_serial, objects->font);
  for (uint8_t handle = 1; handle <= FONT_HANDLES; ++handle)
    if (kept->font_texts[handle] && objects->fonts[handle])
      text_cache_begin_pass(kept->font_texts[handle], objects->font_serials[handle],
                            objects->fonts[handle]);
  // Until the next swap the driver may still draw into a buffer of the size before a resize.
  const Box window = {0, 0, std::max(pass.W, kept->last_window.x1),
                      std::max(int32_t(pass.H), kept->last_window.y1)};
  queue_begin(&kept->queue, window, {0, 0, pass.W, pass.H});

  ObjectNode* const end = list_end(&objects->top_level);
  for (ObjectNode* node = list_first(&objects->top_level); node != end; node = tree_next(node))
    if (tree_shown(node)) draw_object(&pass, node);

  flush(&pass);
  if (pass.any_text) glPixelZoom(1.0f, -1.0f);
  glColor4fv(pass.colour);
  kept->last_window = {0, 0, pass.W, pass.H};
}
