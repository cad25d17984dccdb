// ops/appearance.h: the setters that change how an object, or every member of a group, looks.
// Each comes as objects_NAME (a manager), system_NAME (a system) and NAME (the process-wide one).
// set_text_offset, set_text_align and add_list_line take object identifiers only.
#pragma once
#include <cstdint>
struct NuvraSystem; struct ObjectManager;

// Text: labels, buttons, panels and entries. set_text also centres the text, but for an entry,
// which keeps its alignment and puts its caret at the end. Texts and list lines keep at most 63
// bytes, cut before a UTF-8 sequence that would not fit whole.
void objects_set_text_offset(ObjectManager*, int32_t id, int16_t dx, int16_t dy);
void system_set_text_offset(NuvraSystem*, int32_t id, int16_t dx, int16_t dy);
void set_text_offset(int32_t id, int16_t dx, int16_t dy);
void objects_set_text_align(ObjectManager*, int32_t id, uint8_t h_align, uint8_t v_align);
void system_set_text_align(NuvraSystem*, int32_t id, uint8_t h_align, uint8_t v_align);
void set_text_align(int32_t id, uint8_t h_align, uint8_t v_align);
void objects_set_text(ObjectManager*, int32_t id, const char* text);
void system_set_text(NuvraSystem*, int32_t id, const char* text);
void set_text(int32_t id, const char* text);
// Copies the text of a label, button, panel or entry with its terminator into `destination`,
// which holds 64 bytes; "" for lists, group handles and ids naming nothing.
void objects_get_text(ObjectManager*, int32_t id, char* destination);
void system_get_text(NuvraSystem*, int32_t id, char* destination);
void get_text(int32_t id, char* destination);

// Lists: one more line at the end, at most 255, cut as set_text cuts.
void objects_add_list_line(ObjectManager*, int32_t id, const char* text);
void system_add_list_line(NuvraSystem*, int32_t id, const char* text);
void add_list_line(int32_t id, const char* text);

// Translucency and alphas.
void objects_set_translucent(ObjectManager*, int32_t id, uint8_t translucent);
void system_set_translucent(NuvraSystem*, int32_t id, uint8_t translucent);
void set_translucent(int32_t id, uint8_t translucent);
void objects_set_state_alphas(ObjectManager*, int32_t id, uint8_t normal, uint8_t hover,
                              uint8_t pressed);
void system_set_state_alphas(NuvraSystem*, int32_t id, uint8_t normal, uint8_t hover,
                             uint8_t pressed);
void set_state_alphas(int32_t id, uint8_t normal, uint8_t hover, uint8_t pressed);
void objects_set_panel_alpha(ObjectManager*, int32_t id, uint8_t alpha);
void system_set_panel_alpha(NuvraSystem*, int32_t id, uint8_t alpha);
void set_panel_alpha(int32_t id, uint8_t alpha);

// Visibility.
void objects_hide_object(ObjectManager*, int32_t id);
void system_hide_object(NuvraSystem*, int32_t id);
void hide_object(int32_t id);
void objects_show_object(ObjectManager*, int32_t id);
void system_show_object(NuvraSystem*, int32_t id);
void show_object(int32_t id);
void objects_set_visible(ObjectManager*, int32_t id, uint8_t visible);
void system_set_visible(NuvraSystem*, int32_t id, uint8_t visible);
void set_visible(int32_t id, uint8_t visible);

// Borders.
void objects_set_state_borders(ObjectManager*, int32_t id, uint8_t normal, uint8_t hover,
                               uint8_t pressed);
void system_set_state_borders(NuvraSystem*, int32_t id, uint8_t normal, uint8_t hover,
                              uint8_t pressed);
void set_state_borders(int32_t id, uint8_t normal, uint8_t hover, uint8_t pressed);
void objects_set_panel_border(ObjectManager*, int32_t id, uint8_t border);
void system_set_panel_border(NuvraSystem*, int32_t id, uint8_t border);
void set_panel_border(int32_t id, uint8_t border);

// Colours: labels, panels and lists have one fill; buttons one colour per state.
void objects_set_fill_colour(ObjectManager*, int32_t id, uint32_t colour);
void system_set_fill_colour(NuvraSystem*, int32_t id, uint32_t colour);
void set_fill_colour(int32_t id, uint32_t colour);
void objects_set_state_colours(ObjectManager*, int32_t id, uint32_t normal, uint32_t hover,
                               uint32_t pressed);
void system_set_state_colours(NuvraSystem*, int32_t id, uint32_t normal, uint32_t hover,
                              uint32_t pressed);
void set_state_colours(int32_t id, uint32_t normal, uint32_t hover, uint32_t pressed);

// Text colours: labels, buttons, panels and lists (every line) take one for every state; buttons
// may take one per state, the normal one kept in the text block.
void objects_set_text_colour(ObjectManager*, int32_t id, uint32_t colour);
void system_set_text_colour(NuvraSystem*, int32_t id, uint32_t colour);
void set_text_colour(int32_t id, uint32_t colour);
void objects_set_state_text_colours(ObjectManager*, int32_t id, uint32_t normal, uint32_t hover,
                                    uint32_t pressed);
void system_set_state_text_colours(NuvraSystem*, int32_t id, uint32_t normal, uint32_t hover,
                                   uint32_t pressed);
void set_state_text_colours(int32_t id, uint32_t normal, uint32_t hover, uint32_t pressed);
// Outlines of buttons and panels; black by default.
void objects_set_border_colour(ObjectManager*, int32_t id, uint32_t colour);
void system_set_border_colour(NuvraSystem*, int32_t id, uint32_t colour);
void set_border_colour(int32_t id, uint32_t colour);
// The text of a disabled object, of any kind with text; DEFAULT_DISABLED_TEXT_COLOUR at first.
void objects_set_disabled_text_colour(ObjectManager*, int32_t id, uint32_t colour);
void system_set_disabled_text_colour(NuvraSystem*, int32_t id, uint32_t colour);
void set_disabled_text_colour(int32_t id, uint32_t colour);
