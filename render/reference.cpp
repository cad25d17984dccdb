// render/reference.cpp: the drawing pass in plain immediate-mode GL. Every frame, every shown
// object in tree order: its fill or image, its outline, then its text. Nothing is kept between
// frames; each object is laid out against the window's height as it is when the object is drawn.
#include "render/reference.h"

#include <GL/gl.h>

#include <algorithm>

#include "objects/lists.h"
#include "objects/tree.h"
#include "platform/gl_extensions.h"
#include "render/gl_facts.h"
#include "render/layout.h"
#include "render/looks.h"
#include "render/text.h"

namespace {

void set_colour(uint32_t colour) {
  glColor3f(channel(colour, 0), channel(colour, 8), channel(colour, 16));
}

// In whatever colour was set just before.
void fill_rect(const Edges& edges) {
  glRectf(float(edges.left), float(edges.top), float(edges.right), float(edges.bottom));
}

void blend_translucent_image(uint8_t alpha) {
  glEnable(GL_BLEND);
  if (ext_glBlendColorEXT) {
    // The whole image weakened by the object's alpha.
    ext_glBlendColorEXT(1.0f, 1.0f, 1.0f, alpha / 255.0f);
    set_blend(kBlendByConstantAlpha);
  } else {
    // Each texel by its own alpha; the object's alpha plays no part.
    set_blend(kBlendBySourceAlpha);
  }
}

void image_quad(const ObjectNode* node, const Edges& edges, GLuint texture, uint8_t alpha) {
  glBindTexture(GL_TEXTURE_2D, texture);
  set_image_filters();
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_ALPHA_TEST);
  set_alpha_test();
  if (node->translucent) blend_translucent_image(alpha);

  // A padded texture holds the image in its top-left part only.
  const float s = node->tex_scaled ? node->tex_u : 1.0f;
  const float t = node->tex_scaled ? node->tex_v : 1.0f;
  // Counter-clockwise from the top-left corner; t = 0 is the image's first (top) row.
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 0.0f);
  glVertex2i(edges.left, edges.top);
  glTexCoord2f(0.0f, t);
  glVertex2i(edges.left, edges.bottom);
  glTexCoord2f(s, t);
  glVertex2i(edges.right, edges.bottom);
  glTexCoord2f(s, 0.0f);
  glVertex2i(edges.right, edges.top);
  glEnd();

  glDisable(GL_TEXTURE_2D);
  glDisable(GL_ALPHA_TEST);
  if (node->translucent) glDisable(GL_BLEND);
}

void outline(const Edges& edges, uint8_t border, uint32_t colour) {
  if (!border) return;
  glLineWidth(float(border));
  set_colour(colour);
  // The quad winds counter-clockwise, so it faces front and only its edges are drawn; the lines
  // are centred on the object's edges.
  glPolygonMode(GL_FRONT, GL_LINE);
  glBegin(GL_QUADS);
  glVertex2i(edges.left, edges.top);
  glVertex2i(edges.left, edges.bottom);
  glVertex2i(edges.right, edges.bottom);
  glVertex2i(edges.right, edges.top);
  glEnd();
  glPolygonMode(GL_FRONT, GL_FILL);
  glLineWidth(1.0f);
}

// A button's look in its state, or a panel's: an image or a fill, then the outline. Without an
// image a translucent face is blended by its alpha.
void draw_face(ObjectNode* node, const Edges& edges, const StateBlock& face) {
  if (node->textured) {
    image_quad(node, edges, face.texture, face.alpha);
  } else if (node->translucent) {
    glEnable(GL_BLEND);
    glColor4f(channel(face.colour, 0), channel(face.colour, 8), channel(face.colour, 16),
              face.alpha / 255.0f);
    set_blend(kBlendBySourceAlpha);
    fill_rect(edges);
    glDisable(GL_BLEND);
  } else {
    set_colour(face.colour);
    fill_rect(edges);
  }
  outline(edges, face.border, border_colour_of(node));
}

// The scissor test as the pass left it: untouched until an object clips.
struct Scissor {
  bool on = false;
};

void use_clip(Scissor* scissor, const ClipRect& clip) {
  if (clip.on) {
    if (!scissor->on) glEnable(GL_SCISSOR_TEST);
    glScissor(clip.x0, clip.y0, std::max(0, clip.x1 - clip.x0), std::max(0, clip.y1 - clip.y0));
  } else if (scissor->on) {
    glDisable(GL_SCISSOR_TEST);
  }
  scissor->on = clip.on;
}

// Where an object's face and its text may draw.
struct Clips {
  Scissor* scissor;
  ClipRect face, text;
};

void draw_label(TextPass* pass, const Clips& clips, ObjectNode* node, uint16_t H) {
  use_clip(clips.scissor, clips.face);
  set_colour(label_data(node)->text_block.fill_colour);
  fill_rect(edges_of(node, H));
  use_clip(clips.scissor, clips.text);
  draw_object_text(pass, node, H);
}

// An entry's text where its view scrolls it, and its caret while it has focus, over the text.
void draw_entry_text(TextPass* pass, ObjectNode* node, uint16_t H, bool focused) {
  const EntryView view = entry_view(pass->font, node);
  const SDL_Color colour = text_colour_of(node);
  if (SDL_Surface* surface = make_text_surface(pass, entry_data(node)->text_block.text, colour)) {
    const Anchor anchor = entry_text_anchor(node, view, surface->h, H);
    blit_text(surface, anchor.x, anchor.y);
  }
  if (!focused) return;
  set_colour(pack_colour(colour.r, colour.g, colour.b));
  fill_rect(entry_caret_edges(node, view, H));
}

// Buttons and entries.
void draw_button(TextPass* pass, const Clips& clips, ObjectNode* node, uint16_t H, bool focused) {
  use_clip(clips.scissor, clips.face);
  const StateBlock& look = *state_look(node);
  set_colour(look.colour);
  draw_face(node, edges_of(node, H), look);
  use_clip(clips.scissor, clips.text);
  if (node->kind == KIND_ENTRY)
    draw_entry_text(pass, node, H, focused);
  else
    draw_object_text(pass, node, H);
}

void draw_panel(TextPass* pass, const Clips& clips, ObjectNode* node, uint16_t H) {
  use_clip(clips.scissor, clips.face);
  // As for buttons: an image without alpha takes the colour's, which must not be a translucent
  // object's left over.
  set_colour(panel_data(node)->face.colour);
  draw_face(node, edges_of(node, H), panel_data(node)->face);
  use_clip(clips.scissor, clips.text);
  draw_object_text(pass, node, H);
}

void draw_list(TextPass* pass, const Clips& clips, ObjectNode* node, uint16_t H) {
  use_clip(clips.scissor, clips.face);
  set_colour(list_data(node)->colour);
  fill_rect(edges_of(node, H));
  use_clip(clips.scissor, clips.text);
  draw_list_lines(pass, node, H);
}

}  // namespace

void objects_render_reference(ObjectManager* objects) {
  TextPass pass{objects->font, nullptr};
  Scissor scissor;
  ObjectNode* const end = list_end(&objects->top_level);
  for (ObjectNode* node = list_first(&objects->top_level); node != end; node = tree_next(node)) {
    if (!tree_shown(node)) continue;
    // Read afresh, never kept: after a resize the next frame is laid out for the new height.
    const uint16_t H = window_size().H;
    const Clips clips = {&scissor, face_clip(node, H), text_clip(node, H)};
    pass.font = object_font(objects, node);
    switch (node->kind) {
      case KIND_LABEL: draw_label(&pass, clips, node, H); break;
      case KIND_BUTTON:
      case KIND_ENTRY: draw_button(&pass, clips, node, H, objects->focus == node); break;
      case KIND_PANEL: draw_panel(&pass, clips, node, H); break;
      case KIND_LIST: draw_list(&pass, clips, node, H); break;
      // Other kinds draw nothing; their children still come next in the walk.
      default: break;
    }
  }
  use_clip(&scissor, {false, 0, 0, 0, 0});
  end_text_pass(&pass);
}
