// tests/support/png.cpp: a PNG writer on libpng.
#include "tests/support/png.h"

#include <png.h>

#include <cstdio>

// Hands the pixels to libpng's simplified writer in one call: a channel count other than 3 or 4
// becomes grey, and stride 0 means packed rows.
bool write_png(const std::string& path, uint32_t width, uint32_t height, int channels,
               const std::vector<uint8_t>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = channels == 4 ? PNG_FORMAT_RGBA : channels == 3 ? PNG_FORMAT_RGB : PNG_FORMAT_GRAY;
  return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}
