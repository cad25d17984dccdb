// Start-up, the console report, halting, the frame-rate tick and shut-down.
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <thread>

#include "nuvra.h"
#include "platform/console.h"
#include "tests/support/child.h"

namespace {

// "Nuvra System 초기화 중....." and "완료", CP949.
const std::string kProgress = "Nuvra System \xc3\xca\xb1\xe2\xc8\xad \xc1\xdf.....";
const std::string kDone = "\xbf\xcf\xb7\xe1";
// "font 로드에 실패 했습니다.", CP949.
const std::string kFontFailedCp949 =
    "font \xb7\xce\xb5\xe5\xbf\xa1 \xbd\xc7\xc6\xd0 \xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9.";

CHILD_SCENARIO(start_only) {
  create_system();
  return 0;
}

CHILD_SCENARIO(start_then_report_exit) {
  std::atexit([] { std::fputs("exit handlers ran\n", stderr); });
  create_system();
  return 0;
}

CHILD_SCENARIO(halt) {
  std::atexit([] { std::fputs("exit handlers ran\n", stderr); });
  halt_with_message("stopped");
}

CHILD_SCENARIO(unbuffered_console) {
  console_take_streams();
  std::fputs("out line", stdout);
  std::fputs("err line", stderr);
  _exit(0);  // skips stdio's flush: only what was already written arrives
}

TEST(StartupReport, NormalStartWritesProgressAndDoneOnly) {
  const ChildResult result = run_child("start_only");
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.out, kProgress + kDone + "\n") << result.err;
}

TEST(StartupReport, MissingFontHaltsOnTheProgressLineAfterOneInputCharacter) {
  char dir[] = "/tmp/nuvra-nofont-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  ChildOptions options;
  options.working_dir = dir;
  Child child("start_then_report_exit", options);
  const std::string expected = kProgress + kFontFailedCp949 + "\n";
  // Up to the first line end, which every halting message has: a start that fails otherwise
  // shows here instead of waiting for a text that never comes.
  child.read_stdout_until("\n");
  ASSERT_EQ(child.out(), expected) << child.err();
  // The message is out and nothing was typed yet: the process must still be waiting.
  EXPECT_FALSE(child.has_exited());
  child.write_stdin("\n");
  const ChildResult result = child.finish();
  rmdir(dir);
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out, expected);
  EXPECT_NE(result.err.find("exit handlers ran"), std::string::npos) << "exit, not _exit";
}

TEST(Halt, PrintsMessageReadsOneCharacterAndExitsWithOne) {
  Child child("halt");
  ASSERT_TRUE(child.read_stdout_until("stopped\n"));
  EXPECT_FALSE(child.has_exited());
  child.write_stdin("xy");
  const ChildResult result = child.finish();
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out, "stopped\n");
  EXPECT_NE(result.err.find("exit handlers ran"), std::string::npos);
}

TEST(Halt, EndOfInputCountsAsTheCharacter) {
  const ChildResult result = run_child("halt");  // stdin closed at once, as in CI
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out, "stopped\n");
}

TEST(Console, StreamsAreUnbuffered) {
  const ChildResult result = run_child("unbuffered_console");
  EXPECT_EQ(result.out, "out line");
  EXPECT_EQ(result.err, "err line");
}

TEST(Startup, CreatedSystemStartsEmpty) {
  testing::internal::CaptureStdout();
  const int result = create_system();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(result, 1);
  NuvraSystem* system = g_system;
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->frame_count, 0u);
  EXPECT_EQ(system->fps, 0u);
  EXPECT_TRUE(std::all_of(std::begin(system->fps_text), std::end(system->fps_text),
                          [](char c) { return c == 0; }));
  EXPECT_EQ(system->screen, nullptr);
  EXPECT_EQ(system->objects.font_size, DEFAULT_FONT_SIZE);
  EXPECT_EQ(system->objects.font_size, 22);
  EXPECT_EQ(system->objects.current_id, 0u);
  ASSERT_NE(system->objects.font, nullptr);
  // The default font at 22 points: its line height grows with the point size.
  TTF_Font* at_22 = TTF_OpenFont(DEFAULT_FONT_PATH, 22);
  ASSERT_NE(at_22, nullptr);
  EXPECT_EQ(TTF_FontHeight(system->objects.font), TTF_FontHeight(at_22));
  TTF_CloseFont(at_22);
  EXPECT_EQ(list_first(&system->objects.free_objects), &system->objects.nodes[0]);
  EXPECT_EQ(system->objects.free_objects.tail.prev, &system->objects.nodes[OBJECT_POOL_SIZE - 1]);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_TIMER | SDL_INIT_VIDEO), uint32_t(SDL_INIT_TIMER | SDL_INIT_VIDEO));

  shutdown_system();
  EXPECT_EQ(g_system, system) << "the record outlives shut-down";
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
  EXPECT_EQ(TTF_WasInit(), 0);
}

// The tick on a record of its own, so the real one-second timer cannot interleave.
class Tick : public testing::Test {
 protected:
  void SetUp() override { std::memset(static_cast<void*>(&record_), 0, sizeof record_); }
  static NuvraSystem record_;
};
NuvraSystem Tick::record_;

TEST_F(Tick, TurnsFramesIntoFpsAndRestartsTheCount) {
  for (int i = 0; i < 57; ++i) system_count_frame(&record_);
  EXPECT_EQ(fps_timer_tick(1000, &record_), 1000u);
  EXPECT_EQ(record_.fps, 57u);
  EXPECT_STREQ(record_.fps_text, "57 / 60 fps");
  EXPECT_EQ(record_.frame_count, 0u);

  EXPECT_EQ(fps_timer_tick(1000, &record_), 1000u);
  EXPECT_EQ(record_.fps, 0u);
  EXPECT_STREQ(record_.fps_text, "0 / 60 fps");

  system_count_frame(&record_);
  EXPECT_EQ(fps_timer_tick(250, &record_), 250u) << "the interval comes back unchanged";
  EXPECT_STREQ(record_.fps_text, "1 / 60 fps");
}

TEST_F(Tick, LosesNoFrameCountedDuringTicksAndTextsStayWhole) {
  constexpr uint32_t kFrames = 2'000'000;
  std::atomic<bool> counting{true};
  uint64_t ticked = 0;
  bool torn = false;

  std::thread ticker([&] {
    while (counting.load()) {
      fps_timer_tick(1000, &record_);
      ticked += record_.fps;
    }
  });
  std::thread reader([&] {
    const std::regex whole("[0-9]+ / 60 fps|");
    while (counting.load()) {
      char text[32];
      system_copy_fps_text(&record_, text);
      if (!std::regex_match(text, whole)) torn = true;
    }
  });
  for (uint32_t i = 0; i < kFrames; ++i) system_count_frame(&record_);
  counting = false;
  ticker.join();
  reader.join();
  fps_timer_tick(1000, &record_);
  ticked += record_.fps;

  EXPECT_EQ(ticked, kFrames);
  EXPECT_FALSE(torn);
}

}  // namespace
