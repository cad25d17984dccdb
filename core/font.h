// core/font.h: the one font all object text is drawn in.
#pragma once
#include <cstdint>
struct NuvraSystem; struct ObjectManager;

inline constexpr const char* DEFAULT_FONT_PATH = "./Data/fonts/Solmar.ttf";
inline constexpr uint8_t DEFAULT_FONT_SIZE = 22;

void objects_set_font_file(ObjectManager*, const char* path);  // at the current size; halts on failure
void system_set_font_file(NuvraSystem*, const char* path);
void set_font_file(const char* path);  // an unreadable path changes nothing
void objects_set_font_size(ObjectManager*, uint8_t size);  // reopens the default file at that size
void system_set_font_size(NuvraSystem*, int size);
void set_font_size(int size);

// Gives the manager's newly opened font a serial that no earlier font of the process had.
void objects_number_font(ObjectManager*);
