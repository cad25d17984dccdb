// Choosing the font file and size: what is opened, what is closed, and the halts.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "nuvra.h"
#include "tests/support/child.h"
#include "tests/support/window.h"

namespace {

// Another TrueType file, with a family of its own.
constexpr const char* kOtherFont = "/usr/share/fonts/truetype/nanum/NanumMyeongjo.ttf";
constexpr const char* kMissing = "./Data/fonts/missing.ttf";

const std::string kFontFailed = "font 로드에 실패 했습니다.\n";

// Which file a handle came from (its family) and at what size (its line height).
struct FontState {
  std::string family;
  int height;
  friend bool operator==(const FontState&, const FontState&) = default;
  friend std::ostream& operator<<(std::ostream& out, const FontState& font) {
    return out << font.family << " " << font.height << "px";
  }
};

FontState state_of(TTF_Font* font) {
  const char* family = TTF_FontFaceFamilyName(font);
  return {family ? family : "(none)", TTF_FontHeight(font)};
}

FontState opened(const char* path, int size) {
  TTF_Font* font = TTF_OpenFont(path, size);
  if (!font) return {"(cannot open)", 0};
  FontState state = state_of(font);
  TTF_CloseFont(font);
  return state;
}

// An open font keeps its file open: the descriptors on a file tell how many handles use it.
int handles_on(const char* path) {
  const std::filesystem::path file = std::filesystem::canonical(path);
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(entry.path(), error) == file) ++count;
  }
  return count;
}

class Font : public testing::Test {
 protected:
  void SetUp() override {
    start_system_quietly();
    objects_ = &g_system->objects;
    ASSERT_NE(opened(kOtherFont, 22).family, opened(DEFAULT_FONT_PATH, 22).family)
        << "the other font must be told apart from the default";
  }
  void TearDown() override { shutdown_system(); }
  FontState current() const { return state_of(objects_->font); }
  ObjectManager* objects_ = nullptr;
};

TEST_F(Font, UnreadablePathChangesNothingAndSaysNothing) {
  TTF_Font* const font = objects_->font;
  testing::internal::CaptureStdout();
  set_font_file(kMissing);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(objects_->font, font);
  EXPECT_EQ(objects_->font_size, 22);
  EXPECT_EQ(current(), opened(DEFAULT_FONT_PATH, 22));
}

TEST_F(Font, FileThenSizeOpensTheDefaultFileAtTheNewSize) {
  set_font_file(kOtherFont);
  EXPECT_EQ(current(), opened(kOtherFont, 22));
  set_font_size(30);
  EXPECT_EQ(objects_->font_size, 30);
  EXPECT_EQ(current(), opened(DEFAULT_FONT_PATH, 30)) << "the chosen file is not remembered";
}

TEST_F(Font, SizeThenFileOpensTheNewFileAtThatSize) {
  set_font_size(30);
  EXPECT_EQ(current(), opened(DEFAULT_FONT_PATH, 30));
  system_set_font_file(g_system, kOtherFont);
  EXPECT_EQ(objects_->font_size, 30);
  EXPECT_EQ(current(), opened(kOtherFont, 30));
}

TEST_F(Font, SizesAreCutToEightBitsInEveryForm) {
  const struct {
    const char* form;
    void (*set)(int size);
    int size;
    uint8_t stored;
  } cases[] = {
      {"process-wide", set_font_size, 300, 44},
      {"system", [](int size) { system_set_font_size(g_system, size); }, 256 + 30, 30},
      {"manager", [](int size) { objects_set_font_size(&g_system->objects, uint8_t(size)); }, 40,
       40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    c.set(c.size);
    EXPECT_EQ(objects_->font_size, c.stored);
    EXPECT_EQ(current(), opened(DEFAULT_FONT_PATH, c.stored));
  }
}

TEST_F(Font, ReplacedHandlesAreClosed) {
#ifdef _WIN32
  GTEST_SKIP() << "counts the descriptors listed in /proc/self/fd, which Windows has not";
#endif
  EXPECT_EQ(handles_on(DEFAULT_FONT_PATH), 1);
  set_font_file(kOtherFont);
  EXPECT_EQ(handles_on(DEFAULT_FONT_PATH), 0);
  EXPECT_EQ(handles_on(kOtherFont), 1);
  set_font_size(30);
  set_font_size(31);
  EXPECT_EQ(handles_on(DEFAULT_FONT_PATH), 1);
  EXPECT_EQ(handles_on(kOtherFont), 0);
}

CHILD_SCENARIO(system_font_file_missing) {
  create_system();
  system_set_font_file(g_system, kMissing);
  return 0;
}

// A readable file that is no font: this very program.
CHILD_SCENARIO(font_file_not_a_font) {
  create_system();
  set_font_file("/proc/self/exe");
  return 0;
}

// Further fonts: a handle per path and size, the same again for the same pair, 0 for what cannot
// be opened and once all 15 are taken; none of it halts or writes anything.
TEST_F(Font, FurtherFontsTakeHandlesOnePerPathAndSize) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(open_font(kMissing, 22), 0);
  EXPECT_EQ(open_font("/proc/self/exe", 22), 0);
  EXPECT_EQ(open_font(nullptr, 22), 0);
  EXPECT_EQ(open_font(kOtherFont, 0), 0);
  const uint8_t first = open_font(kOtherFont, 30);
  EXPECT_EQ(first, 1) << "failed opens take no handle";
  EXPECT_EQ(open_font(kOtherFont, 30), first);
  EXPECT_EQ(system_open_font(g_system, kOtherFont, 30), first);
  EXPECT_EQ(objects_open_font(objects_, kOtherFont, 30), first);
  EXPECT_EQ(open_font(kOtherFont, 30 + 256), first) << "sizes are cut to 8 bits";
  EXPECT_EQ(state_of(objects_->fonts[first]), opened(kOtherFont, 30));
  // Paths are compared as strings: another spelling of the same file is another font.
  const uint8_t second = open_font("/usr/share/fonts/truetype/nanum/./NanumMyeongjo.ttf", 30);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(open_font(kOtherFont, 31), 3);
  for (uint8_t handle = 4; handle <= FONT_HANDLES; ++handle)
    EXPECT_EQ(open_font(DEFAULT_FONT_PATH, 6 + handle), handle);
  EXPECT_EQ(open_font(DEFAULT_FONT_PATH, 40), 0) << "all 15 are taken";
  EXPECT_EQ(open_font(kOtherFont, 31), 3) << "an open font keeps its handle";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // The manager's font is its own: replacing it leaves the further fonts open as they were.
  TTF_Font* const kept = objects_->fonts[first];
  set_font_size(16);
  EXPECT_EQ(objects_->fonts[first], kept);
  EXPECT_EQ(state_of(kept), opened(kOtherFont, 30));
#ifndef _WIN32  // the descriptors are counted in /proc/self/fd
  EXPECT_EQ(handles_on(kOtherFont), 3);
#endif
}

TEST_F(Font, ObjectFontsTakeGivenHandlesOnly) {
  const uint8_t handle = open_font(kOtherFont, 30);
  ASSERT_EQ(handle, 1);
  const int32_t group = create_group();
  int32_t ids[6];
  for (int kind = 0; kind < 6; ++kind) {
    ids[kind] = system_create(g_system, kind, 0, 0, 10, 10);
    add_to_group(group, ids[kind]);
  }
  set_object_font(group, handle);
  for (int kind = 0; kind < 6; ++kind)
    EXPECT_EQ(objects_find(objects_, ids[kind])->font, kind <= KIND_ENTRY ? handle : 0)
        << "kind " << kind;
  // Handles never given, and ids naming nothing, change nothing.
  for (int never : {2, 15, 16, 255, 256 + 2}) set_object_font(ids[0], never);
  set_object_font(999, handle);
  EXPECT_EQ(objects_find(objects_, ids[0])->font, handle);
  // Cut to 8 bits like the other process-wide forms: 256 is 0, the manager's font.
  set_object_font(ids[0], 256);
  EXPECT_EQ(objects_find(objects_, ids[0])->font, 0);
  system_set_object_font(g_system, ids[1], 0);
  EXPECT_EQ(objects_find(objects_, ids[1])->font, 0);
}

TEST(FontFailure, HaltsWithTheMessageWhenTheFileCannotBeOpenedAsAFont) {
  for (const char* scenario : {"system_font_file_missing", "font_file_not_a_font"}) {
    SCOPED_TRACE(scenario);
    const ChildResult result = run_child(scenario);
    EXPECT_EQ(result.exit_status, 1) << result.err;
    EXPECT_EQ(result.out, kStartupLine + kFontFailed) << result.err;
  }
}

}  // namespace
