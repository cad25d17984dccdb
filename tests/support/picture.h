// tests/support/picture.h: image files read back as rows of colours.
#pragma once
#include <string>
#include <vector>

#include "tests/support/window.h"

struct Picture {
  int width = 0, height = 0, bits_per_pixel = 0;
  bool has_alpha = false;
  std::vector<Rgba> pixels;  // rows from the top, each from left to right

  const Rgba& at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

struct SDL_Surface;

// The surface's pixels in any format SDL knows; the surface is left as it was.
Picture picture_from_surface(SDL_Surface* surface);

// Any file SDL_image reads; a picture without an alpha channel reads as opaque. An empty picture
// when the file cannot be read.
Picture load_picture(const std::string& path);
