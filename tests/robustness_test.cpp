// Calls a careless application makes: null pointers, a second system, identifiers run out. Each is
// refused with a defined result and leaves everything it could have touched as it was.
#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "nuvra.h"
#include "tests/support/events.h"
#include "tests/support/stdout_capture.h"
#include "tests/support/window.h"

namespace {

// Runs a table of calls with unusable arguments against one live scene and compares a text dump of
// the system's state from before and after each. A row supplies the call, its expected result and,
// where needed, a step that prepares the state and a further check. The rows share the scene and
// g_system, so the loop drains the event queue before each row and restores the creation count
// after it. A separate test shuts a system down and creates another.
constexpr int kNoResult = INT_MIN;  // the call has no result to compare

// 8 x 8 opaque white, in both pixel sizes an upload takes.
const std::vector<uint8_t> kWhite32(8 * 8 * 4, 255), kWhite24(8 * 8 * 3, 255);
// The records borrow their pixels from the vectors above, which must stay defined first: objects
// in one file are initialised in order of definition.
const ImageData kImage{8, 8, 32, kWhite32.data()};
const ImageData kImage24{8, 8, 24, kWhite24.data()};
// Size and depth are those of kImage, so the null pointer is the only thing wrong with this
// record.
const ImageData kNoPixels{8, 8, 32, nullptr};

constexpr const char* kPicture = "./Data/Image/game.png";

struct Scene {
  int32_t label, button, panel, list, group;
};

// Everything a refused call could have changed, written out so a difference reads plainly.
std::string snapshot() {
  // Reads through g_system, so a system must exist when this is called.
  ObjectManager* objects = &g_system->objects;
  std::ostringstream out;
  // The system, screen and font are written as addresses, so a replacement shows even if its
  // contents are equal. Free nodes are handed out in pool order, so taking one would move the
  // first free index.
  out << "system " << g_system << " screen " << g_system->screen << " font " << objects->font
      << " created " << objects->top_level.count << " changes " << objects->tree_changes
      << " current " << objects->current_id << " first free "
      << objects->free_objects.head.next - objects->nodes << "\n";
  ObjectNode* const end = list_end(&objects->top_level);
  // The walk ends at the list's tail sentinel; it does not look for null.
  for (ObjectNode* node = list_first(&objects->top_level); node != end; node = tree_next(node)) {
    // Eight-bit values go through int because a stream would write a uint8_t as a raw character.
    out << node->id << ": kind " << int(node->kind) << " state " << int(node->state)
        << " textured " << int(node->textured) << " tex " << int(node->tex_scaled) << " "
        << node->tex_u << " " << node->tex_v;
    // The accessors' null result means the node has no such part. These are separate tests, not
    // alternatives: ButtonData, for one, holds both a text block and states.
    if (const TextBlock* block = text_block(node))
      out << " text '" << block->text << "' align " << int(block->h_align) << int(block->v_align);
    if (const ButtonData* button = button_data(node))
      for (const StateBlock& state : button->states) out << " texture " << state.texture;
    if (const PanelData* panel = panel_data(node)) out << " texture " << panel->face.texture;
    if (const ListData* list = list_data(node)) {
      out << " lines " << int(list->line_count);
      // A list without lines may have a null lines pointer; bounding the loop by line_count keeps
      // it from being read.
      for (int i = 0; i < list->line_count; ++i) out << " '" << list->lines[i] << "'";
    }
    out << "\n";
  }
  return out.str();
}

// SDL_PeepEvents does not gather input itself, hence the pump first. SDL_PEEKEVENT copies the
// event and leaves it queued, so asking does not alter what is being tested.
bool motion_waits() {
  SDL_Event event;
  SDL_PumpEvents();
  return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_EVENTMASK(SDL_MOUSEMOTION)) == 1;
}

// One row of the table. What prepare changes belongs to the expected state, which is why it runs
// ahead of the snapshot; rows that need neither hook leave the last two members out.
struct BadCall {
  const char* name;
  std::function<int(const Scene&)> call;
  int result;  // kNoResult: none
  std::function<void(const Scene&)> prepare = nullptr;  // before the snapshot
  std::function<void(const Scene&)> check = nullptr;    // more that must hold afterwards
};

// The table is built before any scene exists, so the lambdas capture nothing and receive the
// identifiers when they run.
const BadCall kBadCalls[] = {
    {"set_text with a null text",
     [](const Scene& s) {
       set_text(s.label, nullptr);
       return kNoResult;
     },
     kNoResult},
    {"set_text with a null text on a group, through every form",
     [](const Scene& s) {
       set_text(s.group, nullptr);
       system_set_text(g_system, s.group, nullptr);
       objects_set_text(&g_system->objects, s.button, nullptr);
       return kNoResult;
     },
     kNoResult},
    {"add_list_line with a null text",
     [](const Scene& s) {
       add_list_line(s.list, nullptr);
       objects_add_list_line(&g_system->objects, s.list, nullptr);
       return kNoResult;
     },
     kNoResult},
    {"query with a null destination, for every question",
     [](const Scene&) {
       // Three questions about two targets, each through three forms of the call: 18 calls in all.
       for (int what : {QUERY_ID, QUERY_KIND, QUERY_RECORD})
         for (int which : {QUERY_CURRENT, QUERY_NEIGHBOUR}) {
           query_object(what, which, nullptr);
           system_query(g_system, what, which, nullptr);
           objects_query(&g_system->objects, uint8_t(what), uint8_t(which), nullptr);
         }
       return kNoResult;
     },
     kNoResult},
    {"load_button_images with a null path in any place",
     [](const Scene& s) {
       load_button_images(s.button, nullptr, kPicture, kPicture);
       load_button_images(s.button, kPicture, nullptr, kPicture);
       system_load_button_images(g_system, s.group, kPicture, kPicture, nullptr);
       return kNoResult;
     },
     kNoResult},
    {"load_panel_image with a null path",
     [](const Scene& s) {
       load_panel_image(s.panel, nullptr);
       system_load_panel_image(g_system, s.group, nullptr);
       return kNoResult;
     },
     kNoResult},
    {"upload_button_images with a null record in any place",
     [](const Scene& s) {
       ObjectManager* objects = &g_system->objects;
       objects_upload_button_images(objects, s.button, nullptr, &kImage, &kImage);
       objects_upload_button_images(objects, s.button, &kImage, nullptr, &kImage);
       // The valid records here are the 24-bit ones, so both pixel sizes accompany a null.
       objects_upload_button_images(objects, s.group, &kImage24, &kImage24, nullptr);
       return kNoResult;
     },
     kNoResult},
    {"upload_button_images with a record without pixels in any place",
     [](const Scene& s) {
       ObjectManager* objects = &g_system->objects;
       objects_upload_button_images(objects, s.button, &kNoPixels, &kImage, &kImage);
       objects_upload_button_images(objects, s.button, &kImage, &kNoPixels, &kImage);
       objects_upload_button_images(objects, s.group, &kImage, &kImage, &kNoPixels);
       return kNoResult;
     },
     kNoResult},
    {"upload_panel_image with a null record or one without pixels",
     [](const Scene& s) {
       objects_upload_panel_image(&g_system->objects, s.panel, nullptr);
       objects_upload_panel_image(&g_system->objects, s.group, &kNoPixels);
       return kNoResult;
     },
     kNoResult},
    {"poll_event without a record, nothing waiting", [](const Scene&) { return poll_event(nullptr); },
     0},
    {"poll_event without a record, a motion over the button waiting",
     [](const Scene&) { return poll_event(nullptr); }, 1,
     [](const Scene&) { push_motion(150, 50); },
     [](const Scene&) {
       // The motion at (150, 50) lies inside the button, so dispatching it would turn the button
       // to STATE_HOVER and show in the snapshot as well.
       EXPECT_TRUE(motion_waits()) << "the event is still there, not taken nor dispatched";
     }},
    {"a second create_system", [](const Scene&) { return create_system(); }, 1},
    {"creating once every identifier up to 2^31 - 1 was given",
     [](const Scene&) {
       // Each creation is tried only if the one before gave 0, so the result is 0 only when all
       // three are refused. With the count at 2147483647, the next number would no longer fit a
       // positive int32_t.
       int32_t id = create_label(0, 0, 1, 1);
       if (id == 0) id = create_button(0, 0, 1, 1);
       if (id == 0) id = objects_create(&g_system->objects, KIND_LIST, 0, 0, 1, 1);
       return int(id);
     },
     0, [](const Scene&) { g_system->objects.top_level.count = uint32_t(INT32_MAX); }},
};

class BadCalls : public WindowTest {};

TEST_F(BadCalls, AreRefusedAndChangeNothing) {
  Scene s{};
  // The four objects stand side by side, each 100 wide: the button covers 100 to 200 across, so
  // (150, 50) meets it alone.
  s.label = create_label(0, 0, 100, 20);
  s.button = create_button(100, 0, 100, 100);
  s.panel = create_panel(200, 0, 100, 100);
  s.list = create_list(300, 0, 100, 100);
  s.group = create_group();
  for (int32_t id : {s.label, s.button, s.panel, s.list}) add_to_group(s.group, id);
  // Texts, a line, textures, an alignment and a current object give the scene contents whose loss
  // or replacement the snapshot can show.
  set_text(s.label, "label");
  set_text(s.button, "button");
  add_list_line(s.list, "line");
  objects_upload_button_images(&g_system->objects, s.button, &kImage, &kImage, &kImage);
  objects_upload_panel_image(&g_system->objects, s.panel, &kImage);
  set_text_align(s.panel, 2, 0);
  g_system->objects.current_id = uint32_t(s.button);
  const uint32_t created = g_system->objects.top_level.count;

  for (const BadCall& c : kBadCalls) {
    SCOPED_TRACE(c.name);
    SDL_Event event;
    // The motion one row leaves waiting must not reach the next, and the row that expects 0 from
    // poll_event needs an empty queue.
    while (SDL_PollEvent(&event)) {
    }
    if (c.prepare) c.prepare(s);
    const std::string before = snapshot();
    // Calls that return nothing hand back this same value, so one comparison serves every row.
    int result = kNoResult;
    const std::string out = capture_stdout([&] { result = c.call(s); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(out, "") << "nothing is reported";
    if (c.check) c.check(s);
    // Undoes the prepare step that raised the count to its limit, after which nothing more could
    // be created.
    g_system->objects.top_level.count = created;
  }

  // The scene still works: the window draws, the button still answers the pointer.
  render_frame();
  objects_handle_motion(&g_system->objects, 150, 50);
  EXPECT_EQ(objects_find(&g_system->objects, s.button)->state, STATE_HOVER);
}

// The first system of the test below: nothing releases a record that was shut down, and a new
// one takes g_system, so this keeps it reachable for the leak checker.
NuvraSystem* first = nullptr;

// Once shut down, a system can be created anew, as at first.
TEST(CreateSystem, AfterShutDownStartsANewSystem) {
  const std::string out = capture_stdout([&] {
    create_system();
    // Kept before shut-down, because the second create_system overwrites g_system. The button made
    // next gives this system a count of 1, so a later 0 shows that the count did not carry over.
    first = g_system;
    create_button(0, 0, 1, 1);
    shutdown_system();
    create_system();
  });
  EXPECT_EQ(out, std::string(kStartupLine) + kStartupLine);
  // The first record still exists, so the two cannot share an address by chance.
  EXPECT_NE(g_system, first);
  EXPECT_EQ(g_system->objects.top_level.count, 0u);
  shutdown_system();
}

}  // namespace
