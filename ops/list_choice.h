// ops/list_choice.h: lists to pick from and scroll. A list becomes selectable, or scrolls once it
// is scrolled; the getters answer -1 (selection) and 0 (scroll) for ids naming no list.
// set_list_selectable and set_selection_colour take group handles; the others object ids only.
#pragma once
#include <cstdint>
struct NuvraSystem; struct ObjectManager;

// Lines can be picked by the pointer, and by keys while the list has focus, which it then takes;
// the list then scrolls and clips at its rectangle. Off, it lets focus go.
void objects_set_list_selectable(ObjectManager*, int32_t id, uint8_t on);
void system_set_list_selectable(NuvraSystem*, int32_t id, uint8_t on);
void set_list_selectable(int32_t id, int on);

// Reports nothing; scrolls the line into view. -1 selects nothing; any other line out of range
// changes nothing.
void objects_set_selected_line(ObjectManager*, int32_t id, int line);
void system_set_selected_line(NuvraSystem*, int32_t id, int line);
void set_selected_line(int32_t id, int line);
int objects_get_selected_line(ObjectManager*, int32_t id);
int system_get_selected_line(NuvraSystem*, int32_t id);
int get_selected_line(int32_t id);

// The selected line's band; packed, red lowest.
void objects_set_selection_colour(ObjectManager*, int32_t id, uint32_t colour);
void system_set_selection_colour(NuvraSystem*, int32_t id, uint32_t colour);
void set_selection_colour(int32_t id, uint32_t colour);

// The first line shown, kept within 0 ... line count - lines that fit; the list scrolls from then on.
void objects_set_list_scroll(ObjectManager*, int32_t id, int first_line);
void system_set_list_scroll(NuvraSystem*, int32_t id, int first_line);
void set_list_scroll(int32_t id, int first_line);
int objects_get_list_scroll(ObjectManager*, int32_t id);
int system_get_list_scroll(NuvraSystem*, int32_t id);
int get_list_scroll(int32_t id);

// Every line goes; the selection is -1 and the scroll 0.
void objects_clear_list(ObjectManager*, int32_t id);
void system_clear_list(NuvraSystem*, int32_t id);
void clear_list(int32_t id);
