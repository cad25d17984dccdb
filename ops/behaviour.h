// ops/behaviour.h: what an object does beside how it looks: whether it takes input, toggles, which
// mouse buttons press, and the application's own pointer. Group handles as the group rule has them,
// except for the getters and the press mask.
#pragma once
#include <cstdint>
struct NuvraSystem; struct ObjectManager;

// Every kind. Disabling puts a hovered or pressed object in normal at once, silently.
void objects_set_enabled(ObjectManager*, int32_t id, uint8_t on);
void system_set_enabled(NuvraSystem*, int32_t id, uint8_t on);
void set_enabled(int32_t id, uint8_t on);

// Null by default and for identifiers that name nothing.
void objects_set_user_data(ObjectManager*, int32_t id, void* data);
void system_set_user_data(NuvraSystem*, int32_t id, void* data);
void set_user_data(int32_t id, void* data);
void* objects_get_user_data(ObjectManager*, int32_t id);
void* system_get_user_data(NuvraSystem*, int32_t id);
void* get_user_data(int32_t id);

// Buttons. A toggle flips `checked` on each click; 0 from get_checked for anything else.
void objects_set_toggle(ObjectManager*, int32_t id, uint8_t on);
void system_set_toggle(NuvraSystem*, int32_t id, uint8_t on);
void set_toggle(int32_t id, uint8_t on);
void objects_set_checked(ObjectManager*, int32_t id, uint8_t on);
void system_set_checked(NuvraSystem*, int32_t id, uint8_t on);
void set_checked(int32_t id, uint8_t on);
uint8_t objects_get_checked(ObjectManager*, int32_t id);
uint8_t system_get_checked(NuvraSystem*, int32_t id);
uint8_t get_checked(int32_t id);

// Bit n for button n + 1, buttons 9 and above as bit 7; 0xFF, every button and the wheel, at first.
// A button outside the mask is ignored: its down and its up change nothing.
void objects_set_press_buttons(ObjectManager*, uint8_t mask);
void system_set_press_buttons(NuvraSystem*, uint8_t mask);
void set_press_buttons(uint8_t mask);
