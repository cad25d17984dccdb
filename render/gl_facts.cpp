// render/gl_facts.cpp: the GL set-ups both drawing passes use.
#include "render/gl_facts.h"

void set_alpha_test() {
  // GL_GREATER with 0.9 would mean the same, but Mesa rounds that reference to 230 and then
  // discards 230 as well.
  glAlphaFunc(GL_GEQUAL, kLeastShownAlpha / 255.0f);
}

void set_image_filters() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
}

void set_blend(BlendSet set) { glBlendFunc(set.source, set.destination); }
