// ops/texture_facts.h (internal): what the image uploads know of the textures they fill, for the
// drawing pass, which skips whatever an opaque image covers wholly.
#pragma once
#include <GL/gl.h>

#include <cstdint>

struct TextureFacts {
  uint32_t width, height;  // the image's, which fills the texture
  uint8_t least_alpha;     // of all texels; 255 without an alpha channel
  bool alpha_from_colour;  // no alpha channel: GL takes the alpha from the current colour
};

// Null for a texture that no upload filled whole, or that was deleted or padded since.
const TextureFacts* texture_facts(GLuint texture);
void forget_texture_facts();  // the GL context is gone, and with it every texture

// The uploads' side: a texture filled whole, and one deleted, renamed or padded.
void record_texture_facts(GLuint texture, const TextureFacts& facts);
void drop_texture_facts(GLuint texture);
