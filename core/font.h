// core/font.h: the manager's font, which object text is drawn in unless given one of its own.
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

// Further fonts, handles 1 ... FONT_HANDLES: the same path (compared as a string) and size give
// the same handle; 0 when the file cannot be opened, the size is 0 or every handle is taken.
// Nothing halts.
uint8_t objects_open_font(ObjectManager*, const char* path, uint8_t size);
uint8_t system_open_font(NuvraSystem*, const char* path, int size);
uint8_t open_font(const char* path, int size);
// Labels, buttons, panels, entries and lists: their text in that font; 0, the default, is the
// manager's. A handle never given changes nothing.
void objects_set_object_font(ObjectManager*, int32_t id, uint8_t font);
void system_set_object_font(NuvraSystem*, int32_t id, uint8_t font);
void set_object_font(int32_t id, int font);

// Closes the further fonts; before TTF_Quit.
void objects_close_fonts(ObjectManager*);
