// core/font.cpp: choosing the font file and the point size.
#include "core/font.h"

#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/system.h"
#include "objects/groups.h"

namespace {

// UTF-8, as every message after start-up is; start-up's own font failure says the same in CP949
// (core/system.cpp), the encoding of all its texts.
constexpr char kFontFailed[] = "font 로드에 실패 했습니다.";

// The old handle is closed only once its successor is open: the font is never null.
void replace_font(ObjectManager* objects, const char* path) {
  TTF_Font* font = TTF_OpenFont(path, objects->font_size);
  if (!font) halt_with_message(kFontFailed);
  TTF_Font* replaced = objects->font;
  objects->font = font;
  objects_number_font(objects);
  if (replaced) TTF_CloseFont(replaced);
}

uint32_t next_font_serial() {
  static uint32_t fonts_opened = 0;
  return ++fonts_opened;
}

}  // namespace

void objects_number_font(ObjectManager* objects) {
  objects->font_serial = next_font_serial();
  ++objects->draw_changes;
}

void objects_set_font_file(ObjectManager* objects, const char* path) {
  replace_font(objects, path);
}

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
  replace_font(objects, DEFAULT_FONT_PATH);
}

void system_set_font_size(NuvraSystem* system, int size) {
  objects_set_font_size(&system->objects, uint8_t(size));
}

void set_font_size(int size) { objects_set_font_size(&g_system->objects, uint8_t(size)); }

uint8_t objects_open_font(ObjectManager* objects, const char* path, uint8_t size) {
  if (!path || !size) return 0;
  uint8_t free_handle = 0;
  for (uint8_t handle = 1; handle <= FONT_HANDLES; ++handle) {
    if (!objects->fonts[handle]) {
      if (!free_handle) free_handle = handle;
    } else if (objects->font_sizes[handle] == size &&
               std::strcmp(objects->font_paths[handle], path) == 0) {
      return handle;
    }
  }
  if (!free_handle) return 0;
  char* kept_path = static_cast<char*>(std::malloc(std::strlen(path) + 1));
  if (!kept_path) return 0;
  TTF_Font* font = TTF_OpenFont(path, size);
  if (!font) {
    std::free(kept_path);
    return 0;
  }
  std::strcpy(kept_path, path);
  objects->fonts[free_handle] = font;
  objects->font_paths[free_handle] = kept_path;
  objects->font_sizes[free_handle] = size;
  objects->font_serials[free_handle] = next_font_serial();
  return free_handle;
}

void objects_set_object_font(ObjectManager* objects, int32_t id, uint8_t font) {
  if (font > FONT_HANDLES || (font && !objects->fonts[font])) return;
  objects_for_each_target(objects, id, [&](ObjectNode* node) {
    if (node->kind <= KIND_ENTRY) node->font = font;
  });
}

void objects_close_fonts(ObjectManager* objects) {
  for (uint8_t handle = 1; handle <= FONT_HANDLES; ++handle) {
    if (objects->fonts[handle]) TTF_CloseFont(objects->fonts[handle]);
    std::free(objects->font_paths[handle]);
    objects->fonts[handle] = nullptr;
    objects->font_paths[handle] = nullptr;
  }
}
