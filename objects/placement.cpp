// objects/placement.cpp: clipping, moving, anchoring, and the one writer of rectangles.
#include "objects/placement.h"

#include <algorithm>

#include "objects/groups.h"
#include "objects/index.h"
#include "objects/lists.h"
#include "objects/tree.h"

namespace {

// Results outside the 16-bit fields stop at 0 or 65535 here, whereas move_node lets them wrap.
uint16_t at_least_zero(int32_t value) { return uint16_t(std::clamp(value, 0, int32_t(UINT16_MAX))); }

// One axis of the anchoring formulas: the container `grown` pixels larger than at the reference.
void anchor_axis(bool near, bool far, int32_t grown, uint16_t ref_start, uint16_t ref_extent,
                 uint16_t* start, uint16_t* extent) {
  // Worked in signed 32 bits so that a negative result reaches the clamp. With start 10, extent 50
  // and grown 30: both edges give extent 80, far alone start 40, neither start 25, and near alone
  // changes nothing.
  int32_t position = ref_start;
  int32_t size = ref_extent;
  if (near && far)
    size += grown;
  else if (far)
    position += grown;
  else if (!near)
    position += grown / 2;  // rounded toward zero
  *start = at_least_zero(position);
  *extent = at_least_zero(size);
}

// False only for a top-level object while no window size is known; the sizes written then are not
// to be counted from.
bool container_size(const ObjectManager* objects, const ObjectNode* node, uint16_t* width,
                    uint16_t* height) {
  if (node->parent) {
    *width = node->parent->width;
    *height = node->parent->height;
    return true;
  }
  *width = objects->window_width;
  *height = objects->window_height;
  return objects->window_known;
}

// Places the node by its anchors in a container of that size. The default anchors leave the
// rectangle as it stands, so an application that never anchors sees nothing move.
void follow_anchors(ObjectManager* objects, ObjectNode* node, uint16_t width, uint16_t height) {
  // Without a known reference size the growth would mean nothing. Positions are worked out from
  // the reference, not from the current rectangle, so rounding does not add up over many resizes:
  // a centred object in a container grown by 1 twice ends 1 pixel along, not 0.
  if (node->anchor == (ANCHOR_LEFT | ANCHOR_TOP) || !node->ref_container_known) return;
  uint16_t x, y, w, h;
  anchor_axis(node->anchor & ANCHOR_LEFT, node->anchor & ANCHOR_RIGHT,
              int32_t(width) - node->ref_container_width, node->ref_x, node->ref_width, &x, &w);
  anchor_axis(node->anchor & ANCHOR_TOP, node->anchor & ANCHOR_BOTTOM,
              int32_t(height) - node->ref_container_height, node->ref_y, node->ref_height, &y, &h);
  // No new reference is taken here, which keeps later resizes counting from the same start. The
  // call also carries a size change down to the node's own children.
  objects_change_rect(objects, node, x, y, w, h);
}

// Offsets, like the fields, wrap at 16 bits.
void move_node(ObjectManager* objects, ObjectNode* node, int dx, int dy) {
  // An x of 5 moved by -10 becomes 65531.
  objects_change_rect(objects, node, uint16_t(node->x + dx), uint16_t(node->y + dy), node->width,
                      node->height);
  // Otherwise the next container resize would put an anchored object back where it stood before
  // the move.
  objects_take_reference(objects, node);
}

}  // namespace

void objects_set_clip(ObjectManager* objects, int32_t id, uint8_t on) {
  objects_for_each_target(objects, id, [&](ObjectNode* node) { node->clip = on ? 1 : 0; });
}

void objects_set_rect(ObjectManager* objects, int32_t id, uint16_t x, uint16_t y, uint16_t width,
                      uint16_t height) {
  // Group handles have the top bit set and so are negative: they change nothing here.
  ObjectNode* const node = id > 0 ? objects_find(objects, id) : nullptr;
  if (!node) return;
  objects_change_rect(objects, node, x, y, width, height);
  objects_take_reference(objects, node);
}

void objects_move_by(ObjectManager* objects, int32_t id, int dx, int dy) {
  objects_for_each_target(objects, id, [&](ObjectNode* node) { move_node(objects, node, dx, dy); });
}

// Changing anchors moves nothing by itself. The new edges count from the rectangle and container
// as they are now, not from an older reference.
void objects_set_anchor(ObjectManager* objects, int32_t id, uint8_t edges) {
  objects_for_each_target(objects, id, [&](ObjectNode* node) {
    node->anchor = edges;
    objects_take_reference(objects, node);
  });
}

void objects_change_rect(ObjectManager* objects, ObjectNode* node, uint16_t x, uint16_t y,
                         uint16_t width, uint16_t height) {
  ++objects->draw_changes;
  // Compared before the fields are overwritten, or it would always be false.
  const bool resized = node->width != width || node->height != height;
  node->x = x;
  node->y = y;
  node->width = width;
  node->height = height;
  index_rect_changed(objects, node);
  // The children's links lead back to the parent, which is where the loop below stops; a node
  // without children must leave here, as the loop would start from null. Each anchored child comes
  // back through this function, so a resize works its way down the tree.
  if (!resized || !node->first_child) return;
  // Children count from the parent's corner, so a move alone carries them.
  for (ObjectNode* child = node->first_child; child != node; child = child->next)
    follow_anchors(objects, child, width, height);
}

void objects_take_reference(ObjectManager* objects, ObjectNode* node) {
  node->ref_x = node->x;
  node->ref_y = node->y;
  node->ref_width = node->width;
  node->ref_height = node->height;
  // A top-level object made before the window is known gets false here and ignores its anchors
  // until objects_window_resized takes its reference.
  node->ref_container_known = container_size(objects, node, &node->ref_container_width,
                                             &node->ref_container_height);
}

void objects_window_resized(ObjectManager* objects, uint16_t width, uint16_t height) {
  // The size and the flag are stored before the loop because objects_take_reference reads them
  // through container_size.
  objects->window_width = width;
  objects->window_height = height;
  objects->window_known = 1;
  ObjectNode* const end = list_end(&objects->top_level);
  for (ObjectNode* node = list_first(&objects->top_level); node != end; node = node->next) {
    // Only top-level objects are walked; children follow when their parent's size changes.
    if (node->ref_container_known)
      follow_anchors(objects, node, width, height);
    else
      objects_take_reference(objects, node);
  }
}
