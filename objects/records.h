// objects/records.h: the object store's records, constants and pool sizes (no .cpp: all inline).
#pragma once
#include <GL/gl.h>
#include <cstdint>

#include "objects/index.h"

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

using Callback = void (*)();  // a callback: no arguments, no result

inline constexpr uint8_t KIND_LABEL = 0;
inline constexpr uint8_t KIND_BUTTON = 1;
inline constexpr uint8_t KIND_PANEL = 2;
inline constexpr uint8_t KIND_LIST = 3;
inline constexpr uint8_t KIND_ENTRY = 4;  // a one-line text entry

inline constexpr uint8_t STATE_NORMAL = 0;
inline constexpr uint8_t STATE_HOVER = 1;
inline constexpr uint8_t STATE_PRESSED = 2;

inline constexpr int32_t ON_HOVER = 1;
inline constexpr int32_t ON_PRESS = 2;
inline constexpr int32_t ON_LEAVE = 4;
inline constexpr int32_t ON_CHANGE = 8;   // entries: the text changed by typing or editing
inline constexpr int32_t ON_SUBMIT = 16;  // entries: Return or keypad Enter
inline constexpr int32_t ON_ENTER = 32;  // normal to hover, once, after on_hover
inline constexpr int32_t ON_CLICK = 64;  // a release inside the object its press went down on
inline constexpr int32_t ON_SELECT = 128;

inline constexpr uint32_t DEFAULT_SELECTION_COLOUR = 0xE0A040;

inline constexpr uint32_t OBJECT_POOL_SIZE = 65535;
inline constexpr uint32_t GROUP_POOL_SIZE = 32768;

// Texts and list lines live in fixed fields: 63 bytes of UTF-8 and the terminator.
inline constexpr uint32_t TEXT_FIELD_SIZE = 64;

// Fonts opened beside the manager's own: handles 1 ... FONT_HANDLES.
inline constexpr uint8_t FONT_HANDLES = 15;

// Packed colour: red in bits 0-7, green in 8-15, blue in 16-23; the top byte is unused.
constexpr uint32_t pack_colour(uint8_t red, uint8_t green, uint8_t blue) {
  return uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16;
}

inline constexpr uint32_t DEFAULT_DISABLED_TEXT_COLOUR = 0x808080;

struct TextBlock {
  uint8_t h_align;  // 0 left, 1 centre, 2 right
  uint8_t v_align;  // 0 top, 1 middle, 2 bottom
  int16_t text_dx;
  int16_t text_dy;
  uint32_t fill_colour;    // labels only
  uint8_t text_colour[3];  // red, green, blue; a button's is its normal state's
  char text[TEXT_FIELD_SIZE];
};

// How a button looks in one state, or how a panel looks.
struct StateBlock {
  uint8_t border;  // outline width in pixels; 0 draws none
  uint32_t colour;
  uint8_t alpha;
  GLuint texture;  // 0 until an image is loaded
};

struct LabelData {
  TextBlock text_block;
};

struct ButtonData {
  TextBlock text_block;
  StateBlock states[3];  // indexed by the node's state
  // The normal state's text colour is the text block's.
  uint32_t hover_text_colour;
  uint32_t pressed_text_colour;
  uint32_t border_colour;
  uint8_t toggle;   // each click flips `checked`
  uint8_t checked;  // a checked button's normal look is its pressed look
};

struct PanelData {
  StateBlock face;
  TextBlock text_block;
  uint32_t border_colour;
};

struct ListData {
  uint8_t line_count;
  uint32_t colour;
  char (*lines)[TEXT_FIELD_SIZE];  // line_count slots; null while there are none
  uint32_t text_colour;            // of every line
  // Picking and scrolling, zero-filled like the rest: a list that none of their setters reached
  // keeps today's looks. Read through objects/list_view.h.
  uint8_t selectable;
  uint8_t scroll_set;          // set_list_scroll was called: the list scrolls from then on
  uint8_t first_line;          // the first line shown while the list scrolls, as last set
  uint8_t has_selection;
  uint8_t selected;
  uint8_t selection_coloured;  // 0: the band takes DEFAULT_SELECTION_COLOUR
  uint32_t selection_colour;
  Callback on_select;
};

// A button's looks and its text block, plus what typing and editing keep.
struct EntryData {
  TextBlock text_block;
  StateBlock states[3];  // indexed by the node's state; images are never loaded
  uint32_t hover_text_colour;
  uint32_t pressed_text_colour;
  uint32_t border_colour;
  uint8_t caret;        // a byte offset into the text, always on a character boundary
  int16_t scroll;       // pixels the text is shifted left to keep the caret inside, as last drawn
  uint16_t surrogate;   // a high surrogate waiting for its low half; 0 when none
  Callback on_change;
  Callback on_submit;
};

struct ObjectNode {
  uint8_t kind;
  uint32_t id;
  uint8_t visible;
  uint8_t textured;
  uint8_t translucent;
  uint8_t state;
  uint16_t x;  // a child's position counts from its parent's top-left corner
  uint16_t y;
  uint16_t width;
  uint16_t height;
  void* payload;  // LabelData, ButtonData, PanelData, ListData or EntryData by kind; null for
                  // other kinds
  ObjectNode* parent;
  ObjectNode* prev;  // first child: its parent
  ObjectNode* next;  // last child: its parent
  ObjectNode* first_child;
  uint8_t tex_scaled;  // the image sits in a corner of a larger power-of-two texture
  float tex_u;         // image width / texture side
  float tex_v;         // image height / texture side
  uint8_t has_callbacks;
  Callback on_hover;
  Callback on_press;
  Callback on_leave;
  uint8_t clip;    // its text, and its children, are drawn and hit only inside its rectangle
  uint8_t anchor;  // ANCHOR_* bits: the edges of its container it keeps its distance to
  // What anchoring computes from: the rectangle as last set and its container's size then.
  // Top-level objects made before the window opens learn their container's size from it.
  uint8_t ref_container_known;
  uint16_t ref_x, ref_y, ref_width, ref_height;
  uint16_t ref_container_width, ref_container_height;
  void* user_data;  // the application's
  uint8_t enabled;  // 0: no pointer input; drawn normal, its text in the disabled colour
  uint32_t disabled_text_colour;
  Callback on_enter;
  Callback on_click;
  uint8_t armed;      // pressed by a button down inside, so the next up inside clicks it
  uint8_t click_due;  // clicked by a release, once every object has had its effects
  uint8_t font;       // its text's font: 0 the manager's, else a handle of open_font
  uint8_t focusable;  // keys and the gamepad may focus it (buttons, entries, selectable lists)
};

struct GroupNode {
  uint32_t id;  // (group number | 0x8000) << 16
  uint32_t member_count;
  int32_t* members;
  GroupNode* prev;
  GroupNode* next;
};

// A list holds its sentinels inline: walks start after head and stop at tail.
struct ObjectList {
  uint32_t count;  // in top_level: objects ever created, the source of identifiers
  ObjectNode head;
  ObjectNode tail;
};

struct GroupList {
  uint32_t count;  // in groups: groups ever created, the source of group numbers
  GroupNode head;
  GroupNode tail;
};

struct ObjectManager {
  TTF_Font* font;
  uint8_t font_size;
  ObjectNode nodes[OBJECT_POOL_SIZE];
  GroupNode group_nodes[GROUP_POOL_SIZE];
  uint32_t current_id;  // the object the pointer last entered or pressed; 0 when none
  ObjectList free_objects;
  ObjectList top_level;
  GroupList free_groups;
  GroupList groups;

  // Bumped by every create, attach and remove, so a walk that calls application code can tell
  // that the links it was about to follow may have moved.
  uint32_t tree_changes;
  // Walk bookkeeping of the pointer handlers: the serial of the last walk that visited each node,
  // or that was the latest when the node's object was created; and how many walks are under way.
  uint32_t walk_serial;
  uint32_t walk_depth;
  uint32_t visit_mark[OBJECT_POOL_SIZE];
  // Set whenever `font` is replaced, from a count shared by the whole process, so a cache of
  // rendered text can tell a new font from an old one whose handle's address was reused.
  uint32_t font_serial;
  // Bumped by every operation that may change what is drawn: object lookups (through which every
  // setter reaches its objects), creation, walks of the input handlers, font and window changes.
  // The frame loop compares it with its value at the last drawn frame.
  uint32_t draw_changes;
  // The window's size, the container of top-level objects, once a window is open.
  uint8_t window_known;
  uint16_t window_width, window_height;
  // Mouse buttons that do not press (bit n for button n + 1); 0, so every button presses.
  uint8_t ignored_buttons;
  // Objects marked for a click that is not made yet; more when marked objects were removed.
  uint32_t clicks_due;
  // The focused object, null when none: always a candidate, so anything that ends that (removal,
  // hiding, disabling, set_focusable or set_list_selectable 0, a scope without it) drops focus
  // at once.
  ObjectNode* focus;
  uint8_t focus_pressed;  // an activate down pressed it, and focus has not moved since
  int32_t focus_scope;    // the group navigation keeps to; 0: the whole tree
  uint8_t focus_in_use;   // something was made focusable: pointer presses then look for focus
  // Lookups by id and handle and the pointer's grid, kept by the tree's operations.
  ObjectIndex index;
  // The further fonts by handle (slot 0 unused), with the path and size each was opened with
  // and a serial from the same count as font_serial's.
  TTF_Font* fonts[FONT_HANDLES + 1];
  char* font_paths[FONT_HANDLES + 1];
  uint8_t font_sizes[FONT_HANDLES + 1];
  uint32_t font_serials[FONT_HANDLES + 1];
  // By kind: the object new objects of that kind copy their looks from; 0 for none.
  int32_t prototypes[256];
};

// A node's payload as its kind's record, or null when the node is of another kind.
inline LabelData* label_data(ObjectNode* node) {
  return node && node->kind == KIND_LABEL ? static_cast<LabelData*>(node->payload) : nullptr;
}
inline ButtonData* button_data(ObjectNode* node) {
  return node && node->kind == KIND_BUTTON ? static_cast<ButtonData*>(node->payload) : nullptr;
}
inline PanelData* panel_data(ObjectNode* node) {
  return node && node->kind == KIND_PANEL ? static_cast<PanelData*>(node->payload) : nullptr;
}
inline ListData* list_data(ObjectNode* node) {
  return node && node->kind == KIND_LIST ? static_cast<ListData*>(node->payload) : nullptr;
}
inline EntryData* entry_data(ObjectNode* node) {
  return node && node->kind == KIND_ENTRY ? static_cast<EntryData*>(node->payload) : nullptr;
}

// Calls `look(record)` with a button's or an entry's record, whose looks share their fields'
// names; false for other kinds.
template <class Look>
bool with_button_looks(ObjectNode* node, Look&& look) {
  if (ButtonData* button = button_data(node)) {
    look(*button);
    return true;
  }
  if (EntryData* entry = entry_data(node)) {
    look(*entry);
    return true;
  }
  return false;
}

// The font a node's text is drawn in.
inline TTF_Font* object_font(const ObjectManager* objects, const ObjectNode* node) {
  return node->font ? objects->fonts[node->font] : objects->font;
}
inline uint32_t object_font_serial(const ObjectManager* objects, const ObjectNode* node) {
  return node->font ? objects->font_serials[node->font] : objects->font_serial;
}

// The text block of a label, button, panel or entry; null for lists and other kinds.
inline TextBlock* text_block(ObjectNode* node) {
  if (LabelData* label = label_data(node)) return &label->text_block;
  if (ButtonData* button = button_data(node)) return &button->text_block;
  if (PanelData* panel = panel_data(node)) return &panel->text_block;
  if (EntryData* entry = entry_data(node)) return &entry->text_block;
  return nullptr;
}
