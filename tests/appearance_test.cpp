// The appearance setters: what each writes, by kind, for one object and through a group.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "nuvra.h"
#include "tests/support/store.h"

namespace {

// One object of each kind, and of kind 7, gathered in one group.
struct Scene {
  // The members are initialised in the order they are declared, and each needs those above it: the
  // manager comes from the system, the identifiers from the manager, and the group from all five
  // identifiers. Moving group up would gather identifiers not yet made.
  BareSystem system = make_bare_system();
  ObjectManager* objects = &system->objects;
  int32_t label = objects_create(objects, KIND_LABEL, 1, 2, 30, 40);
  int32_t button = objects_create(objects, KIND_BUTTON, 3, 4, 50, 60);
  int32_t panel = objects_create(objects, KIND_PANEL, 5, 6, 70, 80);
  int32_t list = objects_create(objects, KIND_LIST, 7, 8, 90, 100);
  int32_t other = objects_create(objects, 7, 9, 10, 11, 12);
  int32_t group = make_group();

  // The kind 7 object joins too, so a setter called through the group also meets an object without
  // a payload and must pass over it where only payloads are written.
  int32_t make_group() {
    const int32_t handle = objects_create_group(objects);
    for (int32_t id : {label, button, panel, list, other})
      objects_add_to_group(objects, handle, id);
    return handle;
  }
  // In a new scene identifier n lies in slot n - 1: the label, identifier 1, is nodes[0]. The
  // index is not checked, so pass only the five object identifiers, never 0 or the group's handle.
  ObjectNode& node(int32_t id) { return objects->nodes[id - 1]; }
};

// What a scene holds, copied byte for byte, so an unexpected write anywhere shows. Pointers are
// left out (scenes live at different addresses); list lines are kept by content.
struct Snapshot {
  // Everything compared byte by byte sits in this one block, so a single memcmp covers it. A new
  // kind in Scene needs its record here, and a larger nodes array.
  struct Records {
    ObjectNode nodes[5];
    LabelData label;
    ButtonData button;
    PanelData panel;
    ListData list;
  } records;
  // Kept outside the records, since strings own memory and cannot be compared by their bytes.
  std::vector<std::string> lines;

  explicit Snapshot(Scene& s) {
    // The records' padding too, which memcmp reads.
    std::memset(&records, 0, sizeof records);
    // The nodes come in creation order: label, button, panel, list, then kind 7. Groups and
    // objects made later are not part of a snapshot. user_data stays in the copy although it is a
    // pointer, because the tests here store the address of the one app_data in it, the same for
    // each scene.
    std::memcpy(&records.nodes, s.objects->nodes, sizeof records.nodes);
    for (ObjectNode& n : records.nodes)
      n.payload = n.parent = n.prev = n.next = n.first_child = nullptr;
    std::memcpy(&records.label, s.node(s.label).payload, sizeof records.label);
    std::memcpy(&records.button, s.node(s.button).payload, sizeof records.button);
    std::memcpy(&records.panel, s.node(s.panel).payload, sizeof records.panel);
    std::memcpy(&records.list, s.node(s.list).payload, sizeof records.list);
    // The lines must be read before the pointer to them is cleared just below. Each is copied up
    // to its terminator, so what lies behind a short line in its slot is not compared.
    for (int i = 0; i < records.list.line_count; ++i) lines.emplace_back(records.list.lines[i]);
    records.list.lines = nullptr;
  }
  // Unlike the list lines, the text blocks are compared in full, the bytes behind a text's
  // terminator included. An expected "hi" therefore matches only if the setter leaves the rest of
  // the buffer as the snapshot had it.
  bool operator==(const Snapshot& o) const {
    return std::memcmp(&records, &o.records, sizeof records) == 0 && lines == o.lines;
  }
};

// What user data points at.
int app_data = 0;

using Apply = std::function<void(ObjectManager*, int32_t id)>;
using Expect = std::function<void(Snapshot&)>;

// One setter and its effect. The same apply serves a group handle and a single identifier, and
// expect describes the sum of the changes to the whole scene, so both ways must end in the same
// bytes.
struct SetterCase {
  const char* name;
  Apply apply;
  Expect expect;  // the changes it makes to each member, applied to a copy of the scene
};

// Three tests run this table: through the group, on each identifier, and on identifiers that name
// nothing. A row therefore belongs here only if its setter accepts groups. Each row starts from a
// new scene, so its expect lists the differences from freshly created objects, and whatever it
// leaves out must stay untouched.
const SetterCase kGroupSetters[] = {
    {"set_text writes and centres the text of labels, buttons and panels",
     [](ObjectManager* m, int32_t id) { objects_set_text(m, id, "hi"); },
     [](Snapshot& snap) {
       // The list and the kind 7 object are left out on purpose: they must not change. The value 1
       // in both alignments is the centre, which set_text writes along with the text.
       auto& s = snap.records;
       for (TextBlock* b : {&s.label.text_block, &s.button.text_block, &s.panel.text_block}) {
         b->h_align = 1;
         b->v_align = 1;
         std::strcpy(b->text, "hi");
       }
     }},
    {"set_translucent stores the byte unchanged on every kind",
     [](ObjectManager* m, int32_t id) { objects_set_translucent(m, id, 200); },
     [](Snapshot& snap) {
       auto& s = snap.records;
       // 200 is kept as given, where set_visible and set_enabled turn a non-zero value into 1.
       for (ObjectNode& n : s.nodes) n.translucent = 200;
     }},
    {"set_state_alphas writes the three button states",
     [](ObjectManager* m, int32_t id) { objects_set_state_alphas(m, id, 255, 200, 100); },
     [](Snapshot& snap) {
       // The three arguments go to blocks 0, 1 and 2 in that order; three different values make a
       // swap show.
       auto& s = snap.records;
       s.button.states[0].alpha = 255;
       s.button.states[1].alpha = 200;
       s.button.states[2].alpha = 100;
     }},
    {"set_panel_alpha writes the panel's face",
     [](ObjectManager* m, int32_t id) { objects_set_panel_alpha(m, id, 128); },
     [](Snapshot& snap) {
       auto& s = snap.records;
       s.panel.face.alpha = 128;
     }},
    {"hide_object clears visible on every kind",
     [](ObjectManager* m, int32_t id) { objects_hide_object(m, id); },
     [](Snapshot& snap) {
       auto& s = snap.records;
       // The loop takes in the fifth node as well: visibility belongs to the node, not to a
       // payload, so kind 7 has it too.
       for (ObjectNode& n : s.nodes) n.visible = 0;
     }},
    {"set_visible stores any non-zero value as 1",
     [](ObjectManager* m, int32_t id) {
       // Objects are created visible, so they are hidden first to give the second call something
       // to do. The expected change is empty: 200 must end as the 1 that creation wrote, and a raw
       // 200 would differ.
       objects_set_visible(m, id, 0);
       objects_set_visible(m, id, 200);
     },
     [](Snapshot&) {}},
    {"show_object after hiding sets visible back to 1",
     [](ObjectManager* m, int32_t id) {
       // Showing an object that is already visible would pass even if the call did nothing, hence
       // the hiding before it.
       objects_hide_object(m, id);
       objects_show_object(m, id);
     },
     [](Snapshot&) {}},
    {"set_state_borders writes the three button states",
     [](ObjectManager* m, int32_t id) { objects_set_state_borders(m, id, 1, 2, 3); },
     [](Snapshot& snap) {
       auto& s = snap.records;
       s.button.states[0].border = 1;
       s.button.states[1].border = 2;
       s.button.states[2].border = 3;
     }},
    {"set_panel_border writes the panel's face",
     [](ObjectManager* m, int32_t id) { objects_set_panel_border(m, id, 4); },
     [](Snapshot& snap) {
       auto& s = snap.records;
       s.panel.face.border = 4;
     }},
    {"set_fill_colour writes labels, panels and lists and passes buttons over",
     [](ObjectManager* m, int32_t id) { objects_set_fill_colour(m, id, 0x00123456); },
     [](Snapshot& snap) {
       // The one colour lands in a different place for each kind: the label's text block, the
       // panel's face, the list itself. A button's fill is held per state and is set by
       // set_state_colours instead.
       auto& s = snap.records;
       s.label.text_block.fill_colour = 0x00123456;
       s.panel.face.colour = 0x00123456;
       s.list.colour = 0x00123456;
     }},
    {"set_state_colours writes the three button states",
     [](ObjectManager* m, int32_t id) { objects_set_state_colours(m, id, 0xFF, 0xFF00, 0xFF0000); },
     [](Snapshot& snap) {
       auto& s = snap.records;
       s.button.states[0].colour = 0xFF;
       s.button.states[1].colour = 0xFF00;
       s.button.states[2].colour = 0xFF0000;
     }},
    {"set_text_colour writes every text's colour, a button's for every state",
     [](ObjectManager* m, int32_t id) { objects_set_text_colour(m, id, 0x00332211); },
     [](Snapshot& snap) {
       // The packed colour is split lowest byte first: 0x00332211 gives 0x11, 0x22, 0x33. Only the
       // text blocks hold it split; the button's hover and pressed colours and the list's colour
       // keep the packed number.
       auto& s = snap.records;
       for (TextBlock* b : {&s.label.text_block, &s.button.text_block, &s.panel.text_block}) {
         b->text_colour[0] = 0x11;
         b->text_colour[1] = 0x22;
         b->text_colour[2] = 0x33;
       }
       s.button.hover_text_colour = s.button.pressed_text_colour = 0x00332211;
       s.list.text_colour = 0x00332211;
     }},
    {"set_state_text_colours writes buttons alone, the normal one into the text block",
     [](ObjectManager* m, int32_t id) {
       objects_set_state_text_colours(m, id, 0x00030201, 0x00060504, 0x00090807);
     },
     [](Snapshot& snap) {
       // Only the normal colour is split into bytes, 0x00030201 into 1, 2, 3; the other two are
       // stored packed. The label and panel have text blocks too, but must stay as they were.
       auto& s = snap.records;
       s.button.text_block.text_colour[0] = 1;
       s.button.text_block.text_colour[1] = 2;
       s.button.text_block.text_colour[2] = 3;
       s.button.hover_text_colour = 0x00060504;
       s.button.pressed_text_colour = 0x00090807;
     }},
    {"set_border_colour writes buttons and panels",
     [](ObjectManager* m, int32_t id) { objects_set_border_colour(m, id, 0x00ABCDEF); },
     [](Snapshot& snap) {
       // The label and the list are passed over.
       auto& s = snap.records;
       s.button.border_colour = s.panel.border_colour = 0x00ABCDEF;
     }},
    {"set_disabled_text_colour writes every kind with text",
     [](ObjectManager* m, int32_t id) { objects_set_disabled_text_colour(m, id, 0x00404040); },
     [](Snapshot& snap) {
       auto& s = snap.records;
       // Nodes 0 to 3 are the label, button, panel and list. Node 4, of kind 7, has no text and
       // must keep its value, although the field exists in its node as well.
       for (int i = 0; i < 4; ++i) s.nodes[i].disabled_text_colour = 0x00404040;
     }},
    {"set_enabled stores 0 or 1 on every kind, and disabling leaves a normal object so",
     [](ObjectManager* m, int32_t id) {
       // The middle call enables the objects again, so the last one has a real change to make.
       // Nothing but enabled may differ afterwards: the objects were in their normal state, so
       // disabling has no state to reset.
       objects_set_enabled(m, id, 0);
       objects_set_enabled(m, id, 200);
       objects_set_enabled(m, id, 0);
     },
     [](Snapshot& snap) {
       for (ObjectNode& n : snap.records.nodes) n.enabled = 0;
     }},
    {"set_user_data stores the pointer on every kind",
     [](ObjectManager* m, int32_t id) { objects_set_user_data(m, id, &app_data); },
     [](Snapshot& snap) {
       for (ObjectNode& n : snap.records.nodes) n.user_data = &app_data;
     }},
    {"set_toggle and set_checked store 0 or 1 on buttons",
     [](ObjectManager* m, int32_t id) {
       // 7 and 9 must both end as 1. The expected change touches the button's record alone, so the
       // other four members must ignore both calls.
       objects_set_toggle(m, id, 7);
       objects_set_checked(m, id, 9);
     },
     [](Snapshot& snap) {
       snap.records.button.toggle = 1;
       snap.records.button.checked = 1;
     }},
};

// Each row's expected result is a snapshot taken before the setter runs and then edited by expect.
// The scene is captured again after the call and must match byte for byte, which catches both a
// missing write and one too many.
TEST(Setters, ThroughAGroupWriteEachKindAsTheirTableSays) {
  for (const SetterCase& c : kGroupSetters) {
    SCOPED_TRACE(c.name);
    Scene scene;
    // This copy has to come before apply; taken later it would already hold the setter's writes,
    // wrong ones included.
    Snapshot expected(scene);
    c.expect(expected);
    c.apply(scene.objects, scene.group);
    EXPECT_TRUE(Snapshot(scene) == expected);
  }
}

// Five single calls must leave the same bytes as one call through the group. A setter that treats
// a member differently from an object named directly fails in just one of the two tests, which
// tells where to look.
TEST(Setters, OnEachIdentifierWriteWhatTheGroupWrites) {
  for (const SetterCase& c : kGroupSetters) {
    SCOPED_TRACE(c.name);
    Scene scene;
    Snapshot expected(scene);
    c.expect(expected);
    for (int32_t id : {scene.label, scene.button, scene.panel, scene.list, scene.other})
      c.apply(scene.objects, id);
    EXPECT_TRUE(Snapshot(scene) == expected);
  }
}

// An unknown identifier must be a quiet no-op: no write to a neighbouring node, and no stop.
TEST(Setters, IdentifiersThatNameNothingChangeNothing) {
  for (const SetterCase& c : kGroupSetters) {
    SCOPED_TRACE(c.name);
    Scene scene;
    // A valid handle whose group has no members: the setter finds the group but has nothing to
    // write to.
    const int32_t empty_group = objects_create_group(scene.objects);
    Snapshot before(scene);
    // The scene's objects are 1 to 5, so 0 lies just below and 99 well above them. 0x80000063 is
    // 99 again with the top bit set, which makes it negative as an int32_t.
    for (int32_t id : {0, 99, empty_group, int32_t(0x80000063)}) c.apply(scene.objects, id);
    EXPECT_TRUE(Snapshot(scene) == before);
  }
}

// These two setters take one object only. They cannot join the table above, whose first test
// expects a change through the group.
const SetterCase kObjectOnlySetters[] = {
    {"set_text_offset stores signed offsets",
     [](ObjectManager* m, int32_t id) { objects_set_text_offset(m, id, -5, 12); },
     [](Snapshot& snap) {
       auto& s = snap.records;
       for (TextBlock* b : {&s.label.text_block, &s.button.text_block, &s.panel.text_block}) {
         // A negative offset checks that the sign survives being stored.
         b->text_dx = -5;
         b->text_dy = 12;
       }
     }},
    {"set_text_align stores both alignments",
     [](ObjectManager* m, int32_t id) { objects_set_text_align(m, id, 2, 1); },
     [](Snapshot& snap) {
       auto& s = snap.records;
       for (TextBlock* b : {&s.label.text_block, &s.button.text_block, &s.panel.text_block}) {
         // Two different values, so horizontal and vertical cannot be swapped unnoticed.
         b->h_align = 2;
         b->v_align = 1;
       }
     }},
};

// The group call comes first and must change nothing. After it the same scene serves for the
// single calls, so both halves are checked against one starting state.
TEST(Setters, OffsetAndAlignWriteSingleObjectsAndIgnoreGroups) {
  for (const SetterCase& c : kObjectOnlySetters) {
    SCOPED_TRACE(c.name);
    Scene scene;
    Snapshot before(scene);
    c.apply(scene.objects, scene.group);
    EXPECT_TRUE(Snapshot(scene) == before) << "a group handle is not accepted";

    Snapshot expected(scene);
    c.expect(expected);
    // The list and the kind 7 object get the call too, though expect names only the three text
    // blocks: for them it must do nothing.
    for (int32_t id : {scene.label, scene.button, scene.panel, scene.list, scene.other})
      c.apply(scene.objects, id);
    EXPECT_TRUE(Snapshot(scene) == expected);
  }
}

// The calls run in both orders. Text after alignment loses the alignment; alignment after text
// keeps both.
TEST(Setters, SetTextCentresSoAlignmentMustComeAfter) {
  Scene scene;
  // The reference is read again after each call, which relies on the setters writing into the
  // existing payload and not replacing it.
  TextBlock& block = static_cast<ButtonData*>(scene.node(scene.button).payload)->text_block;
  objects_set_text_align(scene.objects, scene.button, 2, 2);
  objects_set_text(scene.objects, scene.button, "first");
  // The 2, 2 set before the text is gone: set_text has put both back to the centre.
  EXPECT_EQ(block.h_align, 1);
  EXPECT_EQ(block.v_align, 1);
  objects_set_text_align(scene.objects, scene.button, 2, 2);
  EXPECT_EQ(block.h_align, 2);
  EXPECT_EQ(block.v_align, 2);
  EXPECT_STREQ(block.text, "first");
}

// The cast holds only because scene.list was created with KIND_LIST.
ListData& list_of(Scene& scene) { return *static_cast<ListData*>(scene.node(scene.list).payload); }

TEST(ListLines, AppendInCallOrderAndOnlyToLists) {
  Scene scene;
  Snapshot before(scene);
  // The group has the list among its members, yet the line must not reach it: adding a line does
  // not go through groups, unlike most setters above.
  for (int32_t id : {scene.label, scene.button, scene.panel, scene.other, scene.group})
    objects_add_list_line(scene.objects, id, "not a list");
  EXPECT_TRUE(Snapshot(scene) == before);

  for (const char* line : {"one", "two", "three"})
    objects_add_list_line(scene.objects, scene.list, line);
  ListData& list = list_of(scene);
  ASSERT_EQ(list.line_count, 3);
  EXPECT_STREQ(list.lines[0], "one");
  EXPECT_STREQ(list.lines[1], "two");
  EXPECT_STREQ(list.lines[2], "three");
  // The lines form one block of 64-byte slots, so the third starts at byte 128. Reading it by
  // plain byte arithmetic pins that layout, which indexing alone would not.
  EXPECT_STREQ(reinterpret_cast<const char*>(list.lines) + 2 * 64, "three") << "slot i at 64 * i";
}

// A list holds at most 255 lines. The extra one is dropped: the count does not move on or start
// again, and the last line kept is not overwritten.
TEST(ListLines, TheTwoHundredFiftySixthLineIsRefused) {
  Scene scene;
  // Each line holds its own position counted from 1, so lines[254] must read "255"; a lost or
  // shifted line would show there.
  for (int i = 1; i <= 255; ++i)
    objects_add_list_line(scene.objects, scene.list, std::to_string(i).c_str());
  objects_add_list_line(scene.objects, scene.list, "one too many");
  ListData& list = list_of(scene);
  EXPECT_EQ(list.line_count, 255);
  EXPECT_STREQ(list.lines[0], "1");
  EXPECT_STREQ(list.lines[254], "255");
}

// A text as given, and what must be read back from the store after the cut.
struct CutCase {
  const char* name;
  std::string text;
  std::string stored;
};

// A count of 0 gives an empty string. The count is of copies, not bytes: a Hangul syllable adds
// three bytes each time.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A slot of 64 bytes holds 63 and the terminator. Of the 70-byte Hangul text 1 + 20 * 3 = 61 bytes
// stay, as the next character would end at 64. 22 three-byte characters are 66 bytes and 21 fill
// the 63 exactly. 17 four-byte ones are 68 bytes; 15 make 60, and a sixteenth would end at 64. The
// limit is therefore in bytes, but the cut falls between characters.
const CutCase kCutCases[] = {
    {"63 bytes fit whole", std::string(63, 'x'), std::string(63, 'x')},
    {"ASCII is cut at 63 bytes", std::string(100, 'y'), std::string(63, 'y')},
    // 'a' and 23 three-byte characters: 70 bytes; byte 63 falls inside the 21st character.
    {"a Hangul text is cut before the character that would not fit", "a" + repeat("가", 23),
     "a" + repeat("가", 20)},
    {"a cut on a character boundary keeps 63 bytes", repeat("나", 22), repeat("나", 21)},
    {"four-byte characters", repeat("😀", 17), repeat("😀", 15)},
};

// Object texts and list lines must follow the same cutting rule, so each case is stored both ways.
TEST(LongTexts, AreCutAtAWholeUtf8CharacterWithinSixtyThreeBytes) {
  for (const CutCase& c : kCutCases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    objects_set_text(scene.objects, scene.label, c.text.c_str());
    objects_add_list_line(scene.objects, scene.list, c.text.c_str());
    EXPECT_EQ(
        std::string(static_cast<LabelData*>(scene.node(scene.label).payload)->text_block.text),
        c.stored);
    EXPECT_EQ(std::string(list_of(scene).lines[0]), c.stored);
  }
}

// Each process-wide and system form against its manager form, on scenes of their own.
struct FormCase {
  const char* name;
  // This form is given no system and works on whatever g_system points at, which the test must set
  // beforehand.
  std::function<void(int32_t group, int32_t button, int32_t list)> process_wide;
  std::function<void(NuvraSystem*, int32_t group, int32_t button, int32_t list)> system_form;
  std::function<void(ObjectManager*, int32_t group, int32_t button, int32_t list)> manager_form;
};

// Most rows use the group, so that one call reaches several kinds. The offset and alignment rows
// use the button, since those setters ignore groups, and the list line goes to the list itself.
// The arguments must differ from what creation writes, or the row changes nothing and the test
// rejects it.
const FormCase kForms[] = {
    {"text offset", [](int32_t, int32_t b, int32_t) { set_text_offset(b, 1, 2); },
     [](NuvraSystem* s, int32_t, int32_t b, int32_t) { system_set_text_offset(s, b, 1, 2); },
     [](ObjectManager* m, int32_t, int32_t b, int32_t) { objects_set_text_offset(m, b, 1, 2); }},
    {"text align", [](int32_t, int32_t b, int32_t) { set_text_align(b, 2, 0); },
     [](NuvraSystem* s, int32_t, int32_t b, int32_t) { system_set_text_align(s, b, 2, 0); },
     [](ObjectManager* m, int32_t, int32_t b, int32_t) { objects_set_text_align(m, b, 2, 0); }},
    {"text", [](int32_t g, int32_t, int32_t) { set_text(g, "t"); },
     [](NuvraSystem* s, int32_t g, int32_t, int32_t) { system_set_text(s, g, "t"); },
     [](ObjectManager* m, int32_t g, int32_t, int32_t) { objects_set_text(m, g, "t"); }},
    {"list line", [](int32_t, int32_t, int32_t l) { add_list_line(l, "l"); },
     [](NuvraSystem* s, int32_t, int32_t, int32_t l) { system_add_list_line(s, l, "l"); },
     [](ObjectManager* m, int32_t, int32_t, int32_t l) { objects_add_list_line(m, l, "l"); }},
    {"translucent", [](int32_t g, int32_t, int32_t) { set_translucent(g, 3); },
     [](NuvraSystem* s, int32_t g, int32_t, int32_t) { system_set_translucent(s, g, 3); },
     [](ObjectManager* m, int32_t g, int32_t, int32_t) { objects_set_translucent(m, g, 3); }},
    {"state alphas", [](int32_t g, int32_t, int32_t) { set_state_alphas(g, 1, 2, 3); },
     [](NuvraSystem* s, int32_t g, int32_t, int32_t) { system_set_state_alphas(s, g, 1, 2, 3); },
     [](ObjectManager* m, int32_t g, int32_t, int32_t) {
       objects_set_state_alphas(m, g, 1, 2, 3);
     }},
    {"panel alpha", [](int32_t g, int32_t, int32_t) { set_panel_alpha(g, 5); },
     [](NuvraSystem* s, int32_t g, int32_t, int32_t) { system_set_panel_alpha(s, g, 5); },
     [](ObjectManager* m, int32_t g, int32_t, int32_t) { objects_set_panel_alpha(m, g, 5); }},
    {"hide", [](int32_t g, int32_t, int32_t) { hide_object(g); },
     [](NuvraSystem* s, int32_t g, int32_t, int32_t) { system_hide_object(s, g); },
     [](ObjectManager* m, int32_t g, int32_t, int32_t) { objects_hide_object(m, g); }},
    {"hide then show",
     [](int32_t g, int32_t b, int32_t) {
       // Showing alone would change nothing on a visible scene. Hiding the group and showing only
       // the button leaves four objects hidden and one visible, so both calls count in the result.
       hide_object(g);
       show_object(b);
     },
     [](NuvraSystem* s, int32_t g, int32_t b, int32_t) {
       system_hide_object(s, g);
       system_show_object(s, b);
     },
     [](ObjectManager* m, int32_t g, int32_t b, int32_t) {
       objects_hide_object(m, g);
       objects_show_object(m, b);
     }},
    {"visible", [](int32_t g, int32_t, int32_t) { set_visible(g, 0); },
     [](NuvraSystem* s, int32_t g, int32_t, int32_t) { system_set_visible(s, g, 0); },
     [](ObjectManager* m, int32_t g, int32_t, int32_t) { objects_set_visible(m, g, 0); }},
    {"state borders", [](int32_t g, int32_t, int32_t) { set_state_borders(g, 4, 5, 6); },
     [](NuvraSystem* s, int32_t g, int32_t, int32_t) { system_set_state_borders(s, g, 4, 5, 6); },
     [](ObjectManager* m, int32_t g, int32_t, int32_t) {
       objects_set_state_borders(m, g, 4, 5, 6);
     }},
    {"panel border", [](int32_t g, int32_t, int32_t) { set_panel_border(g, 7); },
     [](NuvraSystem* s, int32_t g, int32_t, int32_t) { system_set_panel_border(s, g, 7); },
     [](ObjectManager* m, int32_t g, int32_t, int32_t) { objects_set_panel_border(m, g, 7); }},
    {"fill colour", [](int32_t g, int32_t, int32_t) { set_fill_colour(g, 0xABCDEF); },
     [](NuvraSystem* s, int32_t g, int32_t, int32_t) { system_set_fill_colour(s, g, 0xABCDEF); },
     [](ObjectManager* m, int32_t g, int32_t, int32_t) {
       objects_set_fill_colour(m, g, 0xABCDEF);
     }},
    {"state colours", [](int32_t g, int32_t, int32_t) { set_state_colours(g, 1, 2, 3); },
     [](NuvraSystem* s, int32_t g, int32_t, int32_t) { system_set_state_colours(s, g, 1, 2, 3); },
     [](ObjectManager* m, int32_t g, int32_t, int32_t) {
       objects_set_state_colours(m, g, 1, 2, 3);
     }},
    {"text colour", [](int32_t g, int32_t, int32_t) { set_text_colour(g, 0x123456); },
     [](NuvraSystem* s, int32_t g, int32_t, int32_t) { system_set_text_colour(s, g, 0x123456); },
     [](ObjectManager* m, int32_t g, int32_t, int32_t) {
       objects_set_text_colour(m, g, 0x123456);
     }},
    {"state text colours", [](int32_t g, int32_t, int32_t) { set_state_text_colours(g, 1, 2, 3); },
     [](NuvraSystem* s, int32_t g, int32_t, int32_t) {
       system_set_state_text_colours(s, g, 1, 2, 3);
     },
     [](ObjectManager* m, int32_t g, int32_t, int32_t) {
       objects_set_state_text_colours(m, g, 1, 2, 3);
     }},
    {"border colour", [](int32_t g, int32_t, int32_t) { set_border_colour(g, 0xFF); },
     [](NuvraSystem* s, int32_t g, int32_t, int32_t) { system_set_border_colour(s, g, 0xFF); },
     [](ObjectManager* m, int32_t g, int32_t, int32_t) { objects_set_border_colour(m, g, 0xFF); }},
    {"disabled text colour", [](int32_t g, int32_t, int32_t) { set_disabled_text_colour(g, 5); },
     [](NuvraSystem* s, int32_t g, int32_t, int32_t) {
       system_set_disabled_text_colour(s, g, 5);
     },
     [](ObjectManager* m, int32_t g, int32_t, int32_t) {
       objects_set_disabled_text_colour(m, g, 5);
     }},
    {"enabled", [](int32_t g, int32_t, int32_t) { set_enabled(g, 0); },
     [](NuvraSystem* s, int32_t g, int32_t, int32_t) { system_set_enabled(s, g, 0); },
     [](ObjectManager* m, int32_t g, int32_t, int32_t) { objects_set_enabled(m, g, 0); }},
    {"user data", [](int32_t g, int32_t, int32_t) { set_user_data(g, &app_data); },
     [](NuvraSystem* s, int32_t g, int32_t, int32_t) { system_set_user_data(s, g, &app_data); },
     [](ObjectManager* m, int32_t g, int32_t, int32_t) { objects_set_user_data(m, g, &app_data); }},
    {"toggle and checked",
     [](int32_t g, int32_t, int32_t) {
       set_toggle(g, 1);
       set_checked(g, 1);
     },
     [](NuvraSystem* s, int32_t g, int32_t, int32_t) {
       system_set_toggle(s, g, 1);
       system_set_checked(s, g, 1);
     },
     [](ObjectManager* m, int32_t g, int32_t, int32_t) {
       objects_set_toggle(m, g, 1);
       objects_set_checked(m, g, 1);
     }},
};

// Three scenes built alike each take one form of the same call. The manager form sets the
// standard, as the tables above already check it, and the other two must reach the same snapshot.
TEST(Setters, SystemAndProcessWideFormsDoWhatTheManagerFormDoes) {
  for (const FormCase& c : kForms) {
    SCOPED_TRACE(c.name);
    // Each has a system of its own, so a call that went to the wrong one would leave its own scene
    // unchanged and fail.
    Scene by_manager, by_system, process_wide;
    const Snapshot untouched(by_manager);
    c.manager_form(by_manager.objects, by_manager.group, by_manager.button, by_manager.list);
    c.system_form(by_system.system.get(), by_system.group, by_system.button, by_system.list);
    // Only borrowed: the scene keeps ownership of the system.
    g_system = process_wide.system.get();
    c.process_wide(process_wide.group, process_wide.button, process_wide.list);
    // Cleared before the scenes are destroyed at the end of this turn, so the global does not
    // outlive the system it points at.
    g_system = nullptr;

    const Snapshot expected(by_manager);
    // Without this a row would pass when all three forms did nothing.
    EXPECT_FALSE(expected == untouched) << "the case must change something";
    EXPECT_TRUE(Snapshot(by_system) == expected);
    EXPECT_TRUE(Snapshot(process_wide) == expected);
  }
}

}  // namespace
