// core/window.h: the window, its projection, the GL report and window services.
#pragma once
#include <cstdint>
#include "platform/gl_extensions.h"
struct NuvraSystem;

// open_window nulls ext_glBlendColorEXT after its report: images blend alike on every driver.
void system_open_window(NuvraSystem*, uint16_t width, uint16_t height, uint8_t bpp);
void open_window(int width, int height, int bpp);  // also prints the GL report, finds extensions
void system_set_projection(NuvraSystem*, int width, int height);  // one GL unit per pixel
void system_resize_window(NuvraSystem*, uint16_t width, uint16_t height);
// Vertical sync for the window opened next, or from the next resize: SDL_GL_SWAP_CONTROL, set
// only once this has been called. Below 0 is 0, off.
void system_set_swap_interval(NuvraSystem*, int frames);
void set_swap_interval(int frames);

void set_clear_colour(int red, int green, int blue, int alpha);  // 8-bit channels
void system_clear_screen(NuvraSystem*);
void clear_screen();
void set_caption(const char* text);
void show_fps_in_caption();

int system_get_screen_width(NuvraSystem*);
int system_get_screen_height(NuvraSystem*);
