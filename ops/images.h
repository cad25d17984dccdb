// ops/images.h: images for buttons and panels, uploaded as textures.
#pragma once
#include <cstdint>
struct NuvraSystem; struct ObjectManager;

struct ImageData {
  uint32_t width;
  uint32_t height;
  uint8_t bits_per_pixel;
  const uint8_t* pixels;  // rows top first, each padded to 4 bytes as SDL_image delivers them
};

// Upload forms take decoded images; the load forms read files. All accept group handles. Entries
// are passed over: they draw their colours alone.
void objects_upload_button_images(ObjectManager*, int32_t id, const ImageData* normal,
                                  const ImageData* hover, const ImageData* pressed);
void objects_load_button_images(ObjectManager*, int32_t id, const char* normal, const char* hover,
                                const char* pressed);
void system_load_button_images(NuvraSystem*, int32_t id, const char* normal, const char* hover,
                               const char* pressed);
void load_button_images(int32_t id, const char* normal, const char* hover, const char* pressed);
void objects_upload_panel_image(ObjectManager*, int32_t id, const ImageData* image);
void objects_load_panel_image(ObjectManager*, int32_t id, const char* path);
void system_load_panel_image(NuvraSystem*, int32_t id, const char* path);
void load_panel_image(int32_t id, const char* path);

// The side of the power-of-two square that holds an image whose size the driver refused:
// strictly greater than the longer side, and at least 2.
uint32_t padded_texture_side(uint32_t width, uint32_t height);
