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
#ifdef _WIN32
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/process.h"
#endif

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

#ifndef _WIN32
TEST(Console, StreamsAreUnbuffered) {
  const ChildResult result = run_child("unbuffered_console");
  EXPECT_EQ(result.out, "out line");
  EXPECT_EQ(result.err, "err line");
}
#else
// On Windows the program's lines go to a console window of its own. The scenarios copy what it
// shows into the file NUVRA_CONSOLE_COPY names, since their streams no longer reach the parent.

void copy_console() {
  std::ofstream(std::getenv("NUVRA_CONSOLE_COPY"), std::ios::binary) << console_text();
}

std::string file_text(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string without_blanks(std::string text) {
  std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
  return text;
}

CHILD_SCENARIO(console_report) {
  console_take_streams();
  create_system();
  open_window(800, 600, 32);
  std::fputs("on standard error\n", stderr);
  // What the parent needs to build the expected report, in a file of its own.
  std::ofstream(std::string(std::getenv("NUVRA_CONSOLE_COPY")) + ".gl", std::ios::binary)
      << glGetString(GL_VERSION) << '\n'
      << glGetString(GL_EXTENSIONS);
  copy_console();
  return 0;
}

// The console copy in a temporary folder of its own, removed with it.
class ConsoleCopy {
 public:
  ConsoleCopy() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nuvra-console-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
  }
  ~ConsoleCopy() {
    std::error_code ignored;  // Wine's console host may hold a file a moment after the exit
    std::filesystem::remove_all(dir_, ignored);
  }
  const std::filesystem::path& dir() const { return dir_; }
  std::string path() const { return (dir_ / "console.txt").string(); }
  std::string text() const { return file_text(path()); }

 private:
  std::filesystem::path dir_;
};

TEST(Console, TheReportReachesAConsoleOfItsOwn) {
  const ConsoleCopy copy;
  ChildOptions options;
  options.env = {{"NUVRA_CONSOLE_COPY", copy.path()}};
  const ChildResult result = run_child("console_report", options);
  ASSERT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.out, "") << "the pipe it started with keeps nothing";
  EXPECT_EQ(result.err, "");

  std::istringstream gl(file_text(copy.path() + ".gl"));
  std::string version, extensions;
  std::getline(gl, version);
  std::getline(gl, extensions);
  // "OpenGL 초기화 실행 =======", "OpenGL 확장 초기화 실행 =======", "glBlendColor 함수 확장
  // 중.....", "glWindowPos 함수 확장 중....." and "완료!", CP949.
  const std::string gl_heading = "OpenGL \xc3\xca\xb1\xe2\xc8\xad \xbd\xc7\xc7\xe0 =======";
  const std::string extension_heading =
      "OpenGL \xc8\xae\xc0\xe5 \xc3\xca\xb1\xe2\xc8\xad \xbd\xc7\xc7\xe0 =======";
  const std::string looked_up = " \xc7\xd4\xbc\xf6 \xc8\xae\xc0\xe5 \xc1\xdf.....\xbf\xcf\xb7\xe1!";
  const std::string head = kProgress + kDone + "\n\n" + gl_heading + "\nOpenGL " + version +
                           "\n\nExtension List -------------------\n";
  const std::string tail = "\n" + extension_heading + "\nglBlendColor" + looked_up +
                           "\nglWindowPos" + looked_up + "\non standard error\n";
  const std::string shown = copy.text();
  // Byte for byte, but for the extension list, which the console wraps at its width.
  EXPECT_EQ(shown.substr(0, head.size()), head);
  ASSERT_GE(shown.size(), tail.size());
  EXPECT_EQ(shown.substr(shown.size() - tail.size()), tail);
  EXPECT_EQ(without_blanks(shown), without_blanks(head + extensions + "\n" + tail));
}

// SDL's main wrapper sends both streams to stdout.txt and stderr.txt beside the program until
// the console takes them, and removes each at exit if it stayed empty.
CHILD_SCENARIO(streams_then_console) {
  if (std::string_view(std::getenv("NUVRA_EARLY")) == "1") {
    std::fputs("early out\n", stdout);
    std::fputs("early err\n", stderr);
  }
  console_take_streams();
  std::fputs("late out\n", stdout);
  std::fputs("late err\n", stderr);
  copy_console();
  return 0;
}

TEST(Console, StreamsFilesHoldWhatCameBeforeAndGoWhenEmpty) {
  struct Case {
    const char* name;
    bool early;
  };
  for (const Case c : {Case{"written before", true}, Case{"nothing before", false}}) {
    SCOPED_TRACE(c.name);
    const ConsoleCopy copy;
    // The files go beside the program: a copy of it in a folder of its own.
    const std::filesystem::path program = copy.dir() / "streams.exe";
    std::filesystem::copy_file(process_own_path(), program);
    ChildOptions options;
    options.env = {{"SDL_STDIO_REDIRECT", ""},
                   {"NUVRA_CONSOLE_COPY", copy.path()},
                   {"NUVRA_EARLY", c.early ? "1" : "0"}};
    Child child({program.string(), "--child", "streams_then_console"}, options);
    const ChildResult result = child.finish();
    ASSERT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out + result.err, "");
    EXPECT_EQ(copy.text(), "late out\nlate err\n");
    if (c.early) {
      EXPECT_EQ(file_text(copy.dir() / "stdout.txt"), "early out\n");
      EXPECT_EQ(file_text(copy.dir() / "stderr.txt"), "early err\n");
    } else {
      EXPECT_FALSE(std::filesystem::exists(copy.dir() / "stdout.txt"));
      EXPECT_FALSE(std::filesystem::exists(copy.dir() / "stderr.txt"));
    }
  }
}
#endif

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
