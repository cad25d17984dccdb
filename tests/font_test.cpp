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
    testing::internal::CaptureStdout();
    create_system();
    testing::internal::GetCapturedStdout();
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

TEST(FontFailure, HaltsWithTheMessageWhenTheFileCannotBeOpenedAsAFont) {
  for (const char* scenario : {"system_font_file_missing", "font_file_not_a_font"}) {
    SCOPED_TRACE(scenario);
    const ChildResult result = run_child(scenario);
    EXPECT_EQ(result.exit_status, 1) << result.err;
    EXPECT_EQ(result.out, kStartupLine + kFontFailed) << result.err;
  }
}

}  // namespace
