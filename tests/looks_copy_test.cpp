// Looks copied from one object to another, and prototypes: field by field over every pair of
// kinds, what is copied and what is left.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "nuvra.h"
#include "tests/support/store.h"

namespace {

// A field of a node or of its kind's record; null where the kind has none.
struct Field {
  const char* name;
  size_t size;
  void* (*at)(ObjectNode*);
  bool look;  // what copy_looks copies between two kinds that both have it
};

template <class T>
void* in(T* record, size_t offset) {
  return record ? reinterpret_cast<char*>(record) + offset : nullptr;
}

#define NODE(field, look) \
  {#field, sizeof(ObjectNode::field), [](ObjectNode* n) -> void* { return &n->field; }, look}
#define TEXT(field, look)                                                               \
  {"text." #field, sizeof(TextBlock::field),                                            \
   [](ObjectNode* n) -> void* { return in(text_block(n), offsetof(TextBlock, field)); }, \
   look}
#define STATE(i, field)                                                                     \
  {"states[" #i "]." #field, sizeof(StateBlock::field), [](ObjectNode* n) -> void* {         \
     if (EntryData* e = entry_data(n)) return &e->states[i].field;                          \
     ButtonData* b = button_data(n);                                                        \
     return b ? &b->states[i].field : nullptr;                                              \
   },                                                                                       \
   std::strcmp(#field, "texture") != 0}
#define FACE(field, look)                                                      \
  {"face." #field, sizeof(StateBlock::field), [](ObjectNode* n) -> void* {      \
     PanelData* p = panel_data(n);                                             \
     return p ? &p->face.field : nullptr;                                      \
   },                                                                          \
   look}
#define BUTTON(field, look)                                                                   \
  {"button." #field, sizeof(ButtonData::field),                                               \
   [](ObjectNode* n) -> void* { return in(button_data(n), offsetof(ButtonData, field)); }, look}
#define PANEL(field, look)                                                                    \
  {"panel." #field, sizeof(PanelData::field),                                                 \
   [](ObjectNode* n) -> void* { return in(panel_data(n), offsetof(PanelData, field)); }, look}
#define ENTRY(field, look)                                                                    \
  {"entry." #field, sizeof(EntryData::field),                                                 \
   [](ObjectNode* n) -> void* { return in(entry_data(n), offsetof(EntryData, field)); }, look}
#define LIST(field, look)                                                                     \
  {"list." #field, sizeof(ListData::field),                                                   \
   [](ObjectNode* n) -> void* { return in(list_data(n), offsetof(ListData, field)); }, look}

// Every field a test can write freely; links, identifiers and payload pointers stay as made.
const std::vector<Field>& fields() {
  static const std::vector<Field> all = {
      NODE(visible, false), NODE(textured, false), NODE(translucent, true), NODE(state, false),
      NODE(x, false), NODE(y, false), NODE(width, false), NODE(height, false),
      NODE(tex_scaled, false), NODE(tex_u, false), NODE(tex_v, false),
      NODE(has_callbacks, false), NODE(on_hover, false), NODE(on_press, false),
      NODE(on_leave, false), NODE(clip, true), NODE(anchor, false),
      NODE(ref_container_known, false), NODE(ref_x, false), NODE(ref_width, false),
      NODE(ref_container_width, false), NODE(font, true),
      TEXT(h_align, true), TEXT(v_align, true), TEXT(text_dx, true), TEXT(text_dy, true),
      TEXT(fill_colour, true), TEXT(text_colour, false), TEXT(text, false),
      STATE(0, border), STATE(0, colour), STATE(0, alpha), STATE(0, texture),
      STATE(1, border), STATE(1, colour), STATE(1, alpha), STATE(1, texture),
      STATE(2, border), STATE(2, colour), STATE(2, alpha), STATE(2, texture),
      FACE(border, true), FACE(colour, true), FACE(alpha, true), FACE(texture, false),
      LIST(colour, true), LIST(line_count, false),
      NODE(user_data, false), NODE(enabled, false), NODE(disabled_text_colour, true),
      NODE(on_enter, false), NODE(on_click, false),
      // Text and border colours map between records: expected() says how.
      BUTTON(hover_text_colour, false), BUTTON(pressed_text_colour, false),
      BUTTON(border_colour, false), BUTTON(toggle, false), BUTTON(checked, false),
      PANEL(border_colour, false), LIST(text_colour, false),
      ENTRY(hover_text_colour, false), ENTRY(pressed_text_colour, false),
      ENTRY(border_colour, false), ENTRY(caret, false), ENTRY(scroll, false),
      ENTRY(surrogate, false), ENTRY(on_change, false), ENTRY(on_submit, false),
  };
  return all;
}

// Bytes that differ from field to field and from one seed to another.
std::vector<uint8_t> pattern(size_t size, uint8_t seed, size_t index) {
  std::vector<uint8_t> bytes(size);
  for (size_t k = 0; k < size; ++k) bytes[k] = uint8_t(seed + 13 * index + 3 * k) | 1;
  return bytes;
}

void fill(ObjectNode* node, uint8_t seed) {
  for (size_t i = 0; i < fields().size(); ++i) {
    const Field& field = fields()[i];
    void* at = field.at(node);
    if (!at) continue;
    std::vector<uint8_t> bytes = pattern(field.size, seed, i);
    if (std::strcmp(field.name, "text.text") == 0) bytes.back() = 0;
    if (std::strcmp(field.name, "list.line_count") == 0) continue;  // its lines are real
    // Packed colours leave their top byte 0, as the setters do.
    if (std::strstr(field.name, "colour") && field.size == 4) bytes[3] = 0;
    std::memcpy(at, bytes.data(), field.size);
  }
}

using Snapshot = std::vector<std::vector<uint8_t>>;  // by field; empty where the kind has none

Snapshot snapshot(ObjectNode* node) {
  Snapshot snap;
  for (const Field& field : fields()) {
    const auto* at = static_cast<const uint8_t*>(field.at(node));
    snap.push_back(at ? std::vector<uint8_t>(at, at + field.size) : std::vector<uint8_t>{});
  }
  return snap;
}

bool has_text(uint8_t kind) { return kind <= KIND_ENTRY; }

size_t field_index(const char* name) {
  for (size_t i = 0; i < fields().size(); ++i)
    if (std::strcmp(fields()[i].name, name) == 0) return i;
  ADD_FAILURE() << "no field " << name;
  return 0;
}

// A kind's one text colour (a button's or entry's normal one), packed, from where its record keeps it.
std::vector<uint8_t> one_text_colour(const Snapshot& snap, uint8_t kind) {
  if (kind == KIND_LIST) return snap[field_index("list.text_colour")];
  std::vector<uint8_t> packed = snap[field_index("text.text_colour")];
  packed.push_back(0);
  return packed;
}

// Text colours: one colour gives a button or entry all three, a button's or entry's normal one
// gives the one colour; a border colour between the kinds that draw outlines.
void map_colours(const Snapshot& source, Snapshot* result, uint8_t from, uint8_t to) {
  if (has_text(from) && has_text(to)) {
    const std::vector<uint8_t> one = one_text_colour(source, from);
    if (to == KIND_LIST) {
      (*result)[field_index("list.text_colour")] = one;
    } else {
      (*result)[field_index("text.text_colour")] = {one[0], one[1], one[2]};
    }
    const auto per_state = [](uint8_t kind) {
      return kind == KIND_BUTTON ? "button." : kind == KIND_ENTRY ? "entry." : nullptr;
    };
    if (per_state(to))
      for (const char* name : {"hover_text_colour", "pressed_text_colour"})
        (*result)[field_index((std::string(per_state(to)) + name).c_str())] =
            per_state(from) ? source[field_index((std::string(per_state(from)) + name).c_str())]
                            : one;
  }
  const auto border = [](uint8_t kind) {
    return kind == KIND_BUTTON  ? "button.border_colour"
           : kind == KIND_PANEL ? "panel.border_colour"
           : kind == KIND_ENTRY ? "entry.border_colour"
                                : nullptr;
  };
  if (border(from) && border(to))
    (*result)[field_index(border(to))] = source[field_index(border(from))];
}

// What the target holds after copy_looks: each look both kinds keep in the same record comes
// from the source; the font and the disabled text colour between two kinds with text; a label's
// fill only between labels; text and border colours as map_colours has them.
Snapshot expected(const Snapshot& source, const Snapshot& target, uint8_t from, uint8_t to) {
  Snapshot result = target;
  for (size_t i = 0; i < fields().size(); ++i) {
    const Field& field = fields()[i];
    if (!field.look || source[i].empty() || target[i].empty()) continue;
    if ((std::strcmp(field.name, "font") == 0 || std::strcmp(field.name, "text.text_colour") == 0 ||
         std::strcmp(field.name, "disabled_text_colour") == 0) &&
        !(has_text(from) && has_text(to)))
      continue;
    if (std::strcmp(field.name, "text.fill_colour") == 0 &&
        !(from == KIND_LABEL && to == KIND_LABEL))
      continue;
    result[i] = source[i];
  }
  map_colours(source, &result, from, to);
  return result;
}

class CopyLooks : public testing::Test {
 protected:
  BareSystem system = make_bare_system();
  ObjectManager* objects = &system->objects;

  int32_t make(uint8_t kind, uint8_t seed) {
    const int32_t id = objects_create(objects, kind, 1, 2, 3, 4);
    if (kind == KIND_LIST) objects_add_list_line(objects, id, std::to_string(seed).c_str());
    fill(objects_find(objects, id), seed);
    return id;
  }
  // No texture outlives the test: there is no GL context to delete it in.
  void TearDown() override {
    ObjectNode* const end = list_end(&objects->top_level);
    for (ObjectNode* node = list_first(&objects->top_level); node != end; node = tree_next(node)) {
      for (const Field& field : fields())
        if (std::strstr(field.name, "texture"))
          if (void* at = field.at(node)) std::memset(at, 0, field.size);
    }
  }
  void expect_fields(const Snapshot& seen, const Snapshot& wanted, const std::string& what) {
    for (size_t i = 0; i < fields().size(); ++i)
      EXPECT_EQ(seen[i], wanted[i]) << what << ": " << fields()[i].name;
  }
};

constexpr uint8_t kKinds[] = {KIND_LABEL, KIND_BUTTON, KIND_PANEL, KIND_LIST, KIND_ENTRY, 7};

TEST_F(CopyLooks, EveryPairOfKindsFieldByField) {
  for (uint8_t from : kKinds)
    for (uint8_t to : kKinds) {
      const std::string what = "kind " + std::to_string(from) + " to kind " + std::to_string(to);
      const int32_t source = make(from, 40);
      const int32_t target = make(to, 90);
      const Snapshot source_before = snapshot(objects_find(objects, source));
      const Snapshot target_before = snapshot(objects_find(objects, target));
      objects_copy_looks(objects, target, source);
      expect_fields(snapshot(objects_find(objects, target)),
                    expected(source_before, target_before, from, to), what);
      expect_fields(snapshot(objects_find(objects, source)), source_before, what + ", source");
      if (const ListData* list = list_data(objects_find(objects, target))) {
        EXPECT_STREQ(list->lines[0], "90") << what << ": a list's lines stay";
      }
    }
}

TEST_F(CopyLooks, GroupsOfTargetsAndSourcesThatNameNothing) {
  const int32_t source = make(KIND_BUTTON, 40);
  const int32_t first = make(KIND_BUTTON, 90), second = make(KIND_LABEL, 120);
  const int32_t group = objects_create_group(objects);
  objects_add_to_group(objects, group, first);
  objects_add_to_group(objects, group, second);
  const Snapshot before[2] = {snapshot(objects_find(objects, first)),
                              snapshot(objects_find(objects, second))};
  // A source that names nothing, or a group, changes nothing.
  for (int32_t nothing : {0, -5, 999, group}) objects_copy_looks(objects, group, nothing);
  expect_fields(snapshot(objects_find(objects, first)), before[0], "no source");
  expect_fields(snapshot(objects_find(objects, second)), before[1], "no source");

  const Snapshot from = snapshot(objects_find(objects, source));
  system_copy_looks(system.get(), group, source);
  expect_fields(snapshot(objects_find(objects, first)),
                expected(from, before[0], KIND_BUTTON, KIND_BUTTON), "first member");
  expect_fields(snapshot(objects_find(objects, second)),
                expected(from, before[1], KIND_BUTTON, KIND_LABEL), "second member");
  // Onto itself: nothing changes.
  objects_copy_looks(objects, source, source);
  expect_fields(snapshot(objects_find(objects, source)), from, "itself");
}

TEST_F(CopyLooks, PrototypesGiveNewObjectsOfTheirKindTheSourcesLooks) {
  const int32_t source = make(KIND_BUTTON, 40);
  const Snapshot looks = snapshot(objects_find(objects, source));
  const auto fresh = [this](uint8_t kind) {
    const int32_t id = objects_create(objects, kind, 5, 6, 7, 8);
    return snapshot(objects_find(objects, id));
  };
  const Snapshot plain_button = fresh(KIND_BUTTON);
  const Snapshot plain_label = fresh(KIND_LABEL);

  system_set_prototype(system.get(), KIND_BUTTON, source);
  expect_fields(fresh(KIND_BUTTON), expected(looks, plain_button, KIND_BUTTON, KIND_BUTTON),
                "a button after the prototype");
  expect_fields(fresh(KIND_LABEL), plain_label, "a label: another kind");
  // The source's looks as they are when each object is made.
  objects_find(objects, source)->clip = 0;
  EXPECT_EQ(objects_find(objects, objects_create(objects, KIND_BUTTON, 0, 0, 1, 1))->clip, 0);

  // Cleared by 0; a group or nothing as the source makes objects as today.
  objects_set_prototype(objects, KIND_BUTTON, 0);
  expect_fields(fresh(KIND_BUTTON), plain_button, "cleared");
  for (int32_t nothing : {objects_create_group(objects), int32_t(999)}) {
    objects_set_prototype(objects, KIND_BUTTON, nothing);
    expect_fields(fresh(KIND_BUTTON), plain_button, "no source");
  }

  // Ended by the source's removal, for good.
  objects_set_prototype(objects, KIND_BUTTON, source);
  for (const Field& field : fields())
    if (std::strstr(field.name, "texture"))
      if (void* at = field.at(objects_find(objects, source))) std::memset(at, 0, field.size);
  objects_find(objects, source)->textured = 0;
  objects_remove(objects, source);
  expect_fields(fresh(KIND_BUTTON), plain_button, "source removed");
  EXPECT_EQ(objects->prototypes[KIND_BUTTON], 0);
}

}  // namespace
