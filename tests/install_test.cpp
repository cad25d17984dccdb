// Using the framework from outside the tree: the build installed into a prefix, and the hello
// example built against it through the CMake package and through pkg-config, then run.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/child.h"

namespace {

namespace fs = std::filesystem;

// A sanitized library needs the sanitizers' runtime in the program that links it.
#ifdef __SANITIZE_ADDRESS__
const std::string kConsumerFlags = "-fsanitize=address,undefined";
#else
const std::string kConsumerFlags;
#endif

ChildResult run(const std::vector<std::string>& argv, const ChildOptions& options = {}) {
  Child child(argv, options);
  return child.finish();
}

// Asserts success, showing what the command said otherwise.
#define ASSERT_RUNS(...)                                                   \
  do {                                                                     \
    const ChildResult result_ = run(__VA_ARGS__);                          \
    ASSERT_EQ(result_.exit_status, 0) << result_.out << result_.err;       \
  } while (0)

class Installed : public testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/nuvra-install-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    work_ = dir;
    prefix_ = work_ / "prefix";
    ASSERT_RUNS({"/usr/bin/env", "cmake", "--install", NUVRA_BUILD_DIR, "--prefix", prefix_});
  }
  void TearDown() override { fs::remove_all(work_); }

  fs::path work_, prefix_;
};

TEST_F(Installed, HoldsTheHeadersTheLibraryAndBothPackageDescriptions) {
  const fs::path include = prefix_ / "include" / "nuvra";
  for (const char* header : {"nuvra.h", "core/system.h", "objects/records.h", "ops/appearance.h",
                             "input/pointer.h", "render/renderer.h", "platform/console.h"}) {
    SCOPED_TRACE(header);
    EXPECT_TRUE(fs::is_regular_file(include / header));
  }
  // Every header the umbrella names is there beside it.
  std::ifstream umbrella(include / "nuvra.h");
  std::string line;
  int named = 0;
  while (std::getline(umbrella, line)) {
    const std::string mark = "#include \"";
    if (!line.starts_with(mark)) continue;
    const std::string header = line.substr(mark.size(), line.find('"', mark.size()) - mark.size());
    EXPECT_TRUE(fs::is_regular_file(include / header)) << header;
    ++named;
  }
  EXPECT_GE(named, 10);
  EXPECT_TRUE(fs::is_regular_file(prefix_ / NUVRA_LIBDIR / "libnuvra.a"));
  EXPECT_TRUE(fs::is_regular_file(prefix_ / NUVRA_LIBDIR / "cmake/Nuvra/NuvraConfig.cmake"));
  EXPECT_TRUE(fs::is_regular_file(prefix_ / NUVRA_LIBDIR / "pkgconfig/nuvra.pc"));
}

// hello builds both ways and runs until the window is closed as a window manager does.
TEST_F(Installed, BuildsAndRunsTheHelloExampleThroughCMakeAndPkgConfig) {
  const std::string source = std::string(NUVRA_SOURCE_DIR) + "/examples/hello";
  const fs::path cmake_build = work_ / "cmake-build";
  ASSERT_RUNS({"/usr/bin/env", "cmake", "-S", source, "-B", cmake_build,
               "-DCMAKE_PREFIX_PATH=" + prefix_.string(), "-DCMAKE_CXX_FLAGS=" + kConsumerFlags,
               "-DCMAKE_CXX_COMPILER=" NUVRA_CXX});
  ASSERT_RUNS({"/usr/bin/env", "cmake", "--build", cmake_build});

  // What a makefile would do with `pkg-config --cflags --libs nuvra`.
  ChildOptions pkg_config;
  pkg_config.env = {{"PKG_CONFIG_PATH", (prefix_ / NUVRA_LIBDIR / "pkgconfig").string()}};
  const ChildResult found =
      run({"/usr/bin/env", "pkg-config", "--cflags", "--libs", "nuvra"}, pkg_config);
  ASSERT_EQ(found.exit_status, 0) << found.err;
  std::vector<std::string> compile = {NUVRA_CXX, "-std=c++20", source + "/main.cpp", "-o",
                                      work_ / "hello-pkg-config"};
  if (!kConsumerFlags.empty()) compile.push_back(kConsumerFlags);
  std::string word;
  for (char c : found.out + " ") {
    if (c != ' ' && c != '\n') {
      word += c;
    } else if (!word.empty()) {
      compile.push_back(word);
      word.clear();
    }
  }
  ASSERT_RUNS(compile);

  for (const fs::path& program : {cmake_build / "hello", work_ / "hello-pkg-config"}) {
    SCOPED_TRACE(program.string());
    ChildOptions options;
    skip_leak_check_after_driver_unload(options);
    // Started in the run folder, where its font is.
    options.working_dir = NUVRA_BUILD_DIR;
    Child hello({program}, options);
    // A halt waits for one character of input; with none to come it ends at once.
    hello.close_stdin();
    // Its output sits in the buffer of a pipe until exit, so the window tells that it is up:
    // until then no window has its title (or takes the close), and x11_close says 1.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    ChildResult closer;
    do {
      closer = run({NUVRA_X11_CLOSE, "Hello, Nuvra"});
    } while (closer.exit_status == 1 && !hello.has_exited() &&
             std::chrono::steady_clock::now() < deadline);
    EXPECT_EQ(closer.exit_status, 0) << closer.err;
    const ChildResult result = hello.finish();
    EXPECT_EQ(result.exit_status, 0) << result.err;
  }
}

}  // namespace
