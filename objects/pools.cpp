// objects/pools.cpp: the node pools and object creation.
#include "objects/pools.h"

#include <cstdint>
#include <cstdlib>

#include "objects/index.h"
#include "objects/lists.h"
#include "objects/looks.h"
#include "objects/placement.h"

namespace {

size_t payload_size(uint8_t kind) {
  switch (kind) {
    case KIND_LABEL: return sizeof(LabelData);
    case KIND_BUTTON: return sizeof(ButtonData);
    case KIND_PANEL: return sizeof(PanelData);
    case KIND_LIST: return sizeof(ListData);
    case KIND_ENTRY: return sizeof(EntryData);
    default: return 0;
  }
}

}  // namespace

void objects_lay_pools(ObjectManager* objects) {
  list_init(&objects->free_objects);
  list_init(&objects->top_level);
  list_init(&objects->free_groups);
  list_init(&objects->groups);
  for (ObjectNode& node : objects->nodes) list_append_numbered(&objects->free_objects, &node);
  for (GroupNode& node : objects->group_nodes) list_append_numbered(&objects->free_groups, &node);
}

int32_t objects_create(ObjectManager* objects, int kind, uint16_t x, uint16_t y, uint16_t width,
                       uint16_t height) {
  ObjectNode* node = list_first(&objects->free_objects);
  if (node == list_end(&objects->free_objects)) return 0;
  // Identifiers are positive and never given twice: past the last one, none is left.
  if (objects->top_level.count >= uint32_t(INT32_MAX)) return 0;

  const uint8_t kind_byte = uint8_t(kind);
  void* payload = nullptr;
  if (const size_t size = payload_size(kind_byte)) {
    payload = std::calloc(1, size);
    if (!payload) return 0;
  }

  list_take_first(&objects->free_objects);
  // A node taken again starts as on its first use: no state, texture or callbacks left over.
  *node = ObjectNode{};
  node->kind = kind_byte;
  node->visible = 1;
  node->x = x;
  node->y = y;
  node->width = width;
  node->height = height;
  node->payload = payload;
  node->anchor = ANCHOR_LEFT | ANCHOR_TOP;
  objects_take_reference(objects, node);
  node->enabled = 1;
  node->disabled_text_colour = DEFAULT_DISABLED_TEXT_COLOUR;
  if (EntryData* entry = entry_data(node)) {
    // Left and middle, as a typed line reads; focusable from the start, so presses look for focus.
    entry->text_block.v_align = 1;
    node->focusable = 1;
    objects->focus_in_use = 1;
  }
  // Marked as visited by every walk under way, so the new object takes part from the next one.
  objects->visit_mark[node - objects->nodes] = objects->walk_serial;
  ++objects->tree_changes;
  ++objects->draw_changes;
  const int32_t id = list_append_numbered(&objects->top_level, node);
  index_add_object(objects, node);
  objects_apply_prototype(objects, node);
  return id;
}
