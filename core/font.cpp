// core/font.cpp: choosing the font file and the point size.
#include "core/font.h"

#include <SDL_ttf.h>

#include <cstdio>

#include "core/system.h"

namespace {

// UTF-8, as every message after start-up is; start-up's own font failure says the same in CP949
// (core/system.cpp), the encoding of all its texts.
constexpr char kFontFailed[] = "font 로드에 실패 했습니다.";

// The old handle is closed only once its successor is open: the font is never null.
void open_font(ObjectManager* objects, const char* path) {
  TTF_Font* font = TTF_OpenFont(path, objects->font_size);
  if (!font) halt_with_message(kFontFailed);
  TTF_Font* replaced = objects->font;
  objects->font = font;
  objects_number_font(objects);
  if (replaced) TTF_CloseFont(replaced);
}

}  // namespace

void objects_number_font(ObjectManager* objects) {
  static uint32_t fonts_opened = 0;
  objects->font_serial = ++fonts_opened;
  ++objects->draw_changes;
}

void objects_set_font_file(ObjectManager* objects, const char* path) { open_font(objects, path); }

void system_set_font_file(NuvraSystem* system, const char* path) {
  objects_set_font_file(&system->objects, path);
}

void set_font_file(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return;
  std::fclose(file);
  objects_set_font_file(&g_system->objects, path);
}

void objects_set_font_size(ObjectManager* objects, uint8_t size) {
  objects->font_size = size;
  // Always the default file: a file chosen earlier is not remembered.
  open_font(objects, DEFAULT_FONT_PATH);
}

void system_set_font_size(NuvraSystem* system, int size) {
  objects_set_font_size(&system->objects, uint8_t(size));
}

void set_font_size(int size) { objects_set_font_size(&g_system->objects, uint8_t(size)); }
