// tests/support/own_display.cpp: a program in a private Xvfb.
#include "tests/support/own_display.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

OwnDisplayProgram::OwnDisplayProgram(const std::vector<std::string>& argv,
                                     const std::string& ready) {
  // Children are started without a search of PATH; env does that. Without -noreset the server
  // resets when its last client leaves, and SDL, which opens the display once to probe it and
  // closes it, would find it resetting when it comes back.
  server_ = std::make_unique<Child>(
      std::vector<std::string>{"/usr/bin/env", "Xvfb", "-displayfd", "1", "-screen", "0",
                               "1024x768x24", "-nolisten", "tcp", "-noreset"},
      ChildOptions{});
  // Xvfb writes the display's number once it takes connections.
  if (!server_->read_stdout_until("\n", kOwnDisplayWaitMs)) {
    ADD_FAILURE() << "Xvfb did not start: " << server_->err();
    return;
  }
  display_ = ":" + server_->out().substr(0, server_->out().find('\n'));
  shots_ = std::filesystem::temp_directory_path() /
           ("nuvra-own-display-" + std::to_string(getpid()));
  std::filesystem::create_directories(shots_);

  // Both SDLs honour SDL_VIDEO_WINDOW_POS (sdl12-compat would centre the window otherwise), and
  // the pointer waits in the far corner, off the window, so the program starts without an event
  // of the real pointer.
  move_to(1023, 767);
  ChildOptions options;
  options.env = {{"DISPLAY", display_}, {"SDL_VIDEO_WINDOW_POS", "0,0"}};
  skip_leak_check_after_driver_unload(options);
  program_ = std::make_unique<Child>(argv, options);
  // A halt waits for one character of input; with none to come it ends at once.
  program_->close_stdin();
  started_ = program_->read_stdout_until(ready, kOwnDisplayWaitMs);
  if (!started_)
    ADD_FAILURE() << argv[0] << " did not write " << ready << "; it wrote:\n"
                  << program_->out() << "\nand on standard error:\n"
                  << program_->err();
}

OwnDisplayProgram::~OwnDisplayProgram() {
  program_.reset();
  server_.reset();
  if (!shots_.empty()) std::filesystem::remove_all(shots_);
}

ChildResult OwnDisplayProgram::run(std::vector<std::string> argv) {
  ChildOptions options;
  options.env = {{"DISPLAY", display_}};
  Child tool(argv, options);
  return tool.finish();
}

void OwnDisplayProgram::xdotool(std::vector<std::string> args) {
  args.insert(args.begin(), {"/usr/bin/env", "xdotool"});
  const ChildResult result = run(args);
  ASSERT_EQ(result.exit_status, 0) << result.err;
}

void OwnDisplayProgram::move_to(int x, int y) {
  xdotool({"mousemove", "--sync", std::to_string(client_x_ + x), std::to_string(client_y_ + y)});
}

void OwnDisplayProgram::expect_client_size(int width, int height) {
  client_width_ = width;
  client_height_ = height;
  client_found_ = false;
}

void OwnDisplayProgram::expect_line(const std::string& line) {
  ASSERT_TRUE(program_->read_stdout_until(line, kOwnDisplayWaitMs, read_))
      << line << program_->err();
  read_ = program_->out().find(line, read_) + line.size();
}

Picture OwnDisplayProgram::shot() { return take(true); }

Picture OwnDisplayProgram::shot_until(const std::function<bool(const Picture&)>& wanted) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  Picture picture;
  do {
    picture = take(false);
    if (wanted(picture)) return picture;
  } while (std::chrono::steady_clock::now() < deadline);
  ADD_FAILURE() << "the window never showed the picture waited for";
  return picture;
}

Picture OwnDisplayProgram::take(bool changed) {
  const std::string file = shots_ / ("shot-" + std::to_string(shot_count_++) + ".png");
  std::vector<std::string> argv = {NUVRA_X11_SHOT, "--timeout", "20"};
  argv.insert(argv.end(), window_.begin(), window_.end());
  if (changed && !last_shot_.empty()) argv.insert(argv.end(), {"--changed-from", last_shot_});
  argv.push_back(file);
  const ChildResult result = run(argv);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  last_shot_ = file;
  Picture picture = load_picture(file);
  if (client_width_ <= 0 || picture.width < client_width_ || picture.height < client_height_)
    return picture;
  if (!client_found_) {
    client_x_ = (picture.width - client_width_) / 2;
    client_y_ = picture.height - client_height_ - client_x_;
    client_found_ = true;
  }
  if (picture.width == client_width_ && picture.height == client_height_) return picture;
  Picture client = picture;
  client.width = client_width_;
  client.height = client_height_;
  client.pixels.clear();
  for (int y = 0; y < client_height_; ++y)
    for (int x = 0; x < client_width_; ++x)
      client.pixels.push_back(picture.at(client_x_ + x, client_y_ + y));
  return client;
}

ChildResult OwnDisplayProgram::close(const std::string& title) {
  const ChildResult closer = run({NUVRA_X11_CLOSE, title});
  EXPECT_EQ(closer.exit_status, 0) << closer.err;
  return program_->finish();
}
