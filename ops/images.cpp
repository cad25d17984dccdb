// ops/images.cpp: decoding image files and uploading them as textures of buttons and panels.
#include "ops/images.h"

#include <GL/gl.h>
#include <GL/glext.h>  // GL 1.2 and later: Windows' GL/gl.h stops at 1.1
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "objects/groups.h"

namespace {

struct PixelFormat {
  uint32_t bytes_per_pixel;
  GLint internal_format;
  GLenum format;
  GLenum type;
};

std::optional<PixelFormat> format_for(uint8_t bits_per_pixel) {
  switch (bits_per_pixel / 8) {
    case 3: return PixelFormat{3, GL_RGB, GL_RGB, GL_UNSIGNED_BYTE};
    // On a little-endian machine this reads each pixel's bytes as red, green, blue, alpha.
    case 4: return PixelFormat{4, GL_RGBA, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV};
    default: return std::nullopt;
  }
}

// Rows as GL reads them at its default unpack alignment of 4, which is also SDL's pitch.
uint32_t row_bytes(uint32_t width, uint32_t bytes_per_pixel) {
  return (width * bytes_per_pixel + 3) & ~3u;
}

// An image in another pixel size than the one chosen, converted so GL reads only its own pixels.
struct Converted {
  ImageData image;
  std::vector<uint8_t> pixels;
};

std::optional<Converted> convert(const ImageData& image, const PixelFormat& to) {
  const uint32_t from_bytes = image.bits_per_pixel / 8u;
  if (from_bytes != 3 && from_bytes != 4) return std::nullopt;
  Converted out{{image.width, image.height, uint8_t(to.bytes_per_pixel * 8), nullptr}, {}};
  const uint32_t from_row = row_bytes(image.width, from_bytes);
  const uint32_t to_row = row_bytes(image.width, to.bytes_per_pixel);
  out.pixels.assign(size_t(to_row) * image.height, 0);
  for (uint32_t y = 0; y < image.height; ++y) {
    const uint8_t* src = image.pixels + size_t(y) * from_row;
    uint8_t* dst = out.pixels.data() + size_t(y) * to_row;
    for (uint32_t x = 0; x < image.width; ++x, src += from_bytes, dst += to.bytes_per_pixel) {
      std::copy_n(src, 3, dst);
      if (to.bytes_per_pixel == 4) dst[3] = from_bytes == 4 ? src[3] : 255;
    }
  }
  out.image.pixels = out.pixels.data();
  return out;
}

// Uploads into the texture bound to *texture; when the driver refuses the size, into the corner
// of a fresh power-of-two square, recording which part of it the image covers.
void upload(ObjectNode* node, GLuint* texture, const ImageData& image, const PixelFormat& format) {
  // An error left over from earlier calls would hide the one this upload raises.
  for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
  }
  glTexImage2D(GL_TEXTURE_2D, 0, format.internal_format, GLsizei(image.width),
               GLsizei(image.height), 0, format.format, format.type, image.pixels);
  if (glGetError() != GL_INVALID_VALUE) return;

  const uint32_t side = padded_texture_side(image.width, image.height);
  glDeleteTextures(1, texture);
  glGenTextures(1, texture);
  glBindTexture(GL_TEXTURE_2D, *texture);
  glTexImage2D(GL_TEXTURE_2D, 0, format.internal_format, GLsizei(side), GLsizei(side), 0,
               format.format, format.type, nullptr);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(image.width), GLsizei(image.height),
                  format.format, format.type, image.pixels);
  node->tex_scaled = 1;
  node->tex_u = float(image.width) / float(side);
  node->tex_v = float(image.height) / float(side);
}

// A fresh texture name in *texture, the one it replaces deleted, bound for the upload.
void renew_texture(GLuint* texture) {
  if (*texture) glDeleteTextures(1, texture);
  glGenTextures(1, texture);
  glBindTexture(GL_TEXTURE_2D, *texture);
}

void upload_in_format(ObjectNode* node, GLuint* texture, const ImageData& image,
                      const PixelFormat& format) {
  if (image.bits_per_pixel / 8u == format.bytes_per_pixel) {
    upload(node, texture, image, format);
  } else if (std::optional<Converted> converted = convert(image, format)) {
    upload(node, texture, converted->image, format);
  }
}

// A record with pixels to read: a null one, or one without pixels, refuses the whole upload.
bool given(const ImageData* image) { return image && image->pixels; }

ImageData describe(const SDL_Surface* surface) {
  return {uint32_t(surface->w), uint32_t(surface->h), surface->format->BitsPerPixel,
          static_cast<const uint8_t*>(surface->pixels)};
}

// Decodes every path, or none: a file that cannot be loaded is reported on standard error.
bool load_all(const char* const* paths, SDL_Surface** surfaces, int count) {
  for (int i = 0; i < count; ++i) {
    surfaces[i] = IMG_Load(paths[i]);
    if (!surfaces[i]) {
      std::fprintf(stderr, "%s\n", IMG_GetError());
      for (int j = 0; j < i; ++j) SDL_FreeSurface(surfaces[j]);
      return false;
    }
  }
  return true;
}

}  // namespace

void objects_upload_button_images(ObjectManager* objects, int32_t id, const ImageData* normal,
                                  const ImageData* hover, const ImageData* pressed) {
  if (!given(normal) || !given(hover) || !given(pressed)) return;
  // The normal image decides the format of all three.
  const std::optional<PixelFormat> format = format_for(normal->bits_per_pixel);
  const ImageData* images[3] = {normal, hover, pressed};
  objects_for_each_target(objects, id, [&](ObjectNode* node) {
    // An entry draws its colours alone: no image is ever loaded into it.
    if (node->kind == KIND_ENTRY) return;
    if (ButtonData* button = button_data(node)) {
      for (int state = 0; state < 3; ++state) renew_texture(&button->states[state].texture);
      for (int state = 0; state < 3; ++state) {
        glBindTexture(GL_TEXTURE_2D, button->states[state].texture);
        if (format) upload_in_format(node, &button->states[state].texture, *images[state], *format);
      }
    }
    node->textured = 1;
  });
}

void objects_load_button_images(ObjectManager* objects, int32_t id, const char* normal,
                                const char* hover, const char* pressed) {
  if (!normal || !hover || !pressed) return;
  const char* paths[3] = {normal, hover, pressed};
  SDL_Surface* surfaces[3];
  if (!load_all(paths, surfaces, 3)) return;
  const ImageData images[3] = {describe(surfaces[0]), describe(surfaces[1]), describe(surfaces[2])};
  objects_upload_button_images(objects, id, &images[0], &images[1], &images[2]);
  for (SDL_Surface* surface : surfaces) SDL_FreeSurface(surface);
}

void objects_upload_panel_image(ObjectManager* objects, int32_t id, const ImageData* image) {
  if (!given(image)) return;
  const std::optional<PixelFormat> format = format_for(image->bits_per_pixel);
  objects_for_each_target(objects, id, [&](ObjectNode* node) {
    if (node->kind == KIND_ENTRY) return;
    if (PanelData* panel = panel_data(node)) {
      renew_texture(&panel->face.texture);
      if (format) upload(node, &panel->face.texture, *image, *format);
    }
    node->textured = 1;
  });
}

void objects_load_panel_image(ObjectManager* objects, int32_t id, const char* path) {
  SDL_Surface* surface;
  if (!path || !load_all(&path, &surface, 1)) return;
  const ImageData image = describe(surface);
  objects_upload_panel_image(objects, id, &image);
  SDL_FreeSurface(surface);
}

uint32_t padded_texture_side(uint32_t width, uint32_t height) {
  const uint32_t longer = std::max(width, height);
  uint32_t side = 2;
  while (side <= longer && side < 0x80000000u) side *= 2;
  return side;
}
