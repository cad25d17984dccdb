// render/gl_facts.h (internal): the GL set-ups both drawing passes use, defined once so that
// their pixels agree.
#pragma once
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>

// Images show their texels of 8-bit alpha 230 and above.
inline constexpr uint8_t kLeastShownAlpha = 230;
void set_alpha_test();  // the function and reference value; enabling it is the caller's

// Images are filtered linearly and clamped: parameters of the bound texture.
void set_image_filters();

struct BlendSet {
  GLenum source, destination;
};
// SDL_ttf's pixels as glDrawPixels blends them; the text texture is drawn alike. Their colours
// are not premultiplied: each texel counts by its own coverage, so a text of any colour draws as
// its glyphs.
inline constexpr BlendSet kBlendTextPixels = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendSet kBlendBySourceAlpha = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
// The whole image weakened by the constant colour's alpha.
inline constexpr BlendSet kBlendByConstantAlpha = {GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA};
void set_blend(BlendSet);  // the blend function only; enabling blending is the caller's
