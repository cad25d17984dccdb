// objects/pools.h: laying the node pools onto their free lists, and creating objects.
#pragma once
#include <cstdint>
#include "objects/records.h"
struct NuvraSystem;

void objects_lay_pools(ObjectManager*);  // the list step of objects_init; needs a zeroed manager

// The new object's identifier, or 0 when no node is free, its payload cannot be allocated or
// every identifier up to INT32_MAX has been given.
int32_t objects_create(ObjectManager*, int kind, uint16_t x, uint16_t y, uint16_t width,
                       uint16_t height);
int32_t system_create(NuvraSystem*, int kind, int x, int y, int width, int height);
int32_t create_label(int x, int y, int width, int height);
int32_t create_button(int x, int y, int width, int height);
int32_t create_panel(int x, int y, int width, int height);
int32_t create_list(int x, int y, int width, int height);
int32_t create_entry(int x, int y, int width, int height);  // focusable from the start
