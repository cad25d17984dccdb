// tests/support/png.h: PNG files of the tests' own making.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes 8-bit channels, 1 (grey), 3 (RGB) or 4 (RGBA) per pixel, rows top first and tightly
// packed. Returns false when the file cannot be written.
bool write_png(const std::string& path, uint32_t width, uint32_t height, int channels,
               const std::vector<uint8_t>& pixels);
