// The gallery end to end: the frame rate in its caption, an object hidden and shown from a
// callback, a font size change and its layout after a resize, seen on a real X server through a
// real X pointer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/own_display.h"

namespace {

constexpr Rgba kGround = rgb(52, 60, 78);
// Inside the robot's panel, clear of its outline.
constexpr int kRobotLeft = 560, kRobotTop = 175, kRobotSide = 200;
constexpr int kHideX = 400, kHideY = 230, kSizeX = 400, kSizeY = 320;

double share_of_ground_in_robot(const Picture& window, int dx = 0) {
  int ground = 0;
  for (int y = kRobotTop; y < kRobotTop + kRobotSide; ++y)
    for (int x = kRobotLeft + dx; x < kRobotLeft + dx + kRobotSide; ++x)
      ground += window.at(x, y) == kGround;
  return double(ground) / (kRobotSide * kRobotSide);
}

// Dark pixels of the title's text on its white label.
int title_ink(const Picture& window) {
  int ink = 0;
  for (int y = 15; y < 65; ++y)
    for (int x = 20; x < 780; ++x) ink += window.at(x, y).r < 128;
  return ink;
}

// A point of the list under the veil, clear of the list's lines.
constexpr int kVeiledX = 240, kVeiledY = 365;
constexpr Rgba kListFill = rgb(245, 245, 235);
constexpr int kToggleX = 660, kToggleY = 465;

class Gallery : public testing::Test {
 protected:
  void SetUp() override { start({NUVRA_GALLERY}); }

  void start(const std::vector<std::string>& command) {
    gallery_ = std::make_unique<OwnDisplayProgram>(command, "glWindowPos");
    ASSERT_TRUE(gallery_->started());
    // The caption turns into the frame rate after the first second.
    const ChildResult found = gallery_->run({"/usr/bin/env", "timeout", "30", "xdotool",
                                             "search", "--sync", "--name",
                                             "^Nuvra gallery$| fps$"});
    ASSERT_EQ(found.exit_status, 0) << found.err;
    window_ = found.out.substr(0, found.out.find('\n'));
    gallery_->name_window({"--id", window_});
  }

  std::string caption() {
    const ChildResult name = gallery_->run({"/usr/bin/env", "xdotool", "getwindowname", window_});
    EXPECT_EQ(name.exit_status, 0) << name.err;
    return name.out.substr(0, name.out.find('\n'));
  }

  // The caption may change between reading and closing: then it is read again.
  ChildResult close() {
    for (int attempt = 0; attempt < 5; ++attempt) {
      const ChildResult closer = gallery_->run({NUVRA_X11_CLOSE, caption()});
      if (closer.exit_status == 0) break;
    }
    return gallery_->program().finish();
  }

  // Presses the hide button, shown with the robot, and then again, each press waited for in the
  // picture. The frame-rate label changes by itself, so pictures are waited for by what they
  // show.
  void hide_and_show_robot() {
    const double robot = share_of_ground_in_robot(gallery_->shot());
    EXPECT_LT(robot, 0.7);
    gallery_->move_to(kHideX, kHideY);
    gallery_->expect_line("pointer on the hide button\n");
    gallery_->xdotool({"mousedown", "1"});
    gallery_->expect_line("robot hidden\n");
    gallery_->shot_until([](const Picture& p) { return share_of_ground_in_robot(p) == 1.0; });

    gallery_->xdotool({"mouseup", "1"});
    gallery_->xdotool({"mousedown", "1"});
    gallery_->expect_line("robot shown\n");
    gallery_->shot_until([&](const Picture& p) { return share_of_ground_in_robot(p) == robot; });
  }

  std::unique_ptr<OwnDisplayProgram> gallery_;
  std::string window_;
};

TEST_F(Gallery, ShowsTheFrameRateInItsCaptionOnceTheFirstSecondIsCounted) {
  gallery_->expect_line("frame rate ");
  const std::string text = caption();
  EXPECT_TRUE(text.ends_with(" / 60 fps")) << text;
  EXPECT_GT(std::stoi(text), 0) << text;

  const ChildResult result = close();
  EXPECT_EQ(result.exit_status, 0) << result.err;
}

TEST_F(Gallery, HidesAndShowsTheRobotFromACallback) {
  hide_and_show_robot();

  const ChildResult result = close();
  EXPECT_EQ(result.exit_status, 0) << result.err;
}

TEST_F(Gallery, ChangesTheSizeOfEveryTextFromACallback) {
  const int small = title_ink(gallery_->shot());
  EXPECT_GT(small, 100);

  gallery_->move_to(kSizeX, kSizeY);
  gallery_->xdotool({"mousedown", "1"});
  gallery_->expect_line("text size 24\n");
  // Glyphs of 24 points against 18 cover more than a third more.
  gallery_->shot_until([&](const Picture& p) { return title_ink(p) > small * 4 / 3; });

  const ChildResult result = close();
  EXPECT_EQ(result.exit_status, 0) << result.err;
}

// The save slots are picked by a press on a line; the wheel scrolls them a line, so the same
// point picks the next slot; the band follows the pick.
TEST_F(Gallery, PicksSaveSlotsWithThePointerAndScrollsThemByTheWheel) {
  constexpr int kSlotsX = 440, kSlotsY = 430;
  constexpr Rgba kBand = rgb(250, 200, 110);
  EXPECT_NE(gallery_->shot().at(333, kSlotsY), kBand);
  gallery_->move_to(kSlotsX, kSlotsY);
  gallery_->xdotool({"click", "1"});
  gallery_->expect_line("save slot 1 picked\n");
  gallery_->shot_until([&](const Picture& p) { return p.at(333, kSlotsY) == kBand; });
  gallery_->xdotool({"click", "5"});
  gallery_->xdotool({"click", "1"});
  gallery_->expect_line("save slot 2 picked\n");
  gallery_->xdotool({"click", "4"});
  gallery_->shot_until([&](const Picture& p) { return p.at(333, kSlotsY) != kBand; });

  const ChildResult result = close();
  EXPECT_EQ(result.exit_status, 0) << result.err;
}

// Real keys reach the save slots past the two buttons; Down picks the first slot, End the last,
// scrolling the first out of view, Home the first again; Up there picks nothing.
TEST_F(Gallery, PicksSaveSlotsWithTheKeys) {
  // Rows in the first and the third (the last) line shown.
  constexpr int kSlotsX = 333, kSlotsY = 430, kLastShownY = 490;
  constexpr Rgba kBand = rgb(250, 200, 110);
  auto band_below_first_line = [&](const Picture& p) {
    return p.at(kSlotsX, kLastShownY) == kBand;
  };
  gallery_->move_to(400, 560);
  gallery_->xdotool({"key", "Tab", "Down"});
  gallery_->expect_line("pointer on the size button\n");
  gallery_->xdotool({"key", "Down", "Down"});
  gallery_->expect_line("save slot 1 picked\n");
  gallery_->shot_until([&](const Picture& p) { return p.at(kSlotsX, kSlotsY) == kBand; });
  gallery_->xdotool({"key", "End"});
  gallery_->expect_line("save slot 6 picked\n");
  gallery_->shot_until([&](const Picture& p) {
    return p.at(kSlotsX, kSlotsY) != kBand && band_below_first_line(p);
  });
  gallery_->xdotool({"key", "Home"});
  gallery_->expect_line("save slot 1 picked\n");
  gallery_->shot_until([&](const Picture& p) {
    return p.at(kSlotsX, kSlotsY) == kBand && !band_below_first_line(p);
  });
  gallery_->xdotool({"key", "Up", "Down"});
  gallery_->expect_line("save slot 2 picked\n");
  const std::string out = gallery_->program().out();
  size_t picks = 0;
  for (size_t at = out.find("picked"); at != std::string::npos; at = out.find("picked", at + 1))
    ++picks;
  EXPECT_EQ(picks, 4u) << out;

  const ChildResult result = close();
  EXPECT_EQ(result.exit_status, 0) << result.err;
}

// Each click (press and release on the toggle) flips it and shows or hides the veil; a press
// taken off the toggle before its release clicks nothing.
TEST_F(Gallery, TheToggleHidesAndShowsTheVeil) {
  EXPECT_NE(gallery_->shot().at(kVeiledX, kVeiledY), kListFill) << "the veil starts shown";

  gallery_->move_to(kToggleX, kToggleY);
  gallery_->xdotool({"mousedown", "1"});
  gallery_->xdotool({"mouseup", "1"});
  gallery_->expect_line("veil hidden\n");
  gallery_->shot_until([](const Picture& p) { return p.at(kVeiledX, kVeiledY) == kListFill; });

  // Pressed on the toggle, released on the hide button; the size button's enter comes after the
  // release, so everything the release wrote is in by then.
  gallery_->xdotool({"mousedown", "1"});
  gallery_->move_to(kHideX, kHideY);
  gallery_->xdotool({"mouseup", "1"});
  gallery_->move_to(kSizeX, kSizeY);
  gallery_->expect_line("pointer on the size button\n");
  const std::string out = gallery_->program().out();
  EXPECT_EQ(out.find("veil", out.find("veil hidden\n") + 1), std::string::npos) << out;

  gallery_->move_to(kToggleX, kToggleY);
  gallery_->xdotool({"click", "1"});
  gallery_->expect_line("veil shown\n");
  gallery_->shot_until([](const Picture& p) { return p.at(kVeiledX, kVeiledY) != kListFill; });

  const ChildResult result = close();
  EXPECT_EQ(result.exit_status, 0) << result.err;
}

// Real keys, with the pointer over no button: Tab and Down focus the two buttons in turn, each
// shown in its hover look and announced as the pointer's arrival is; Return presses; Right
// reaches the toggle and Space clicks it; Escape lets it go.
TEST_F(Gallery, KeysFocusPressAndClickWhatThePointerDoes) {
  constexpr Rgba kHoverFill = rgb(255, 240, 150), kNormalFill = rgb(235, 235, 245);
  // Inside each button, clear of its outline and its text.
  constexpr int kHideInsideX = 310, kHideInsideY = 212, kSizeInsideX = 490, kSizeInsideY = 302;
  gallery_->move_to(400, 560);
  gallery_->xdotool({"key", "Tab"});
  gallery_->expect_line("pointer on the hide button\n");
  gallery_->shot_until([&](const Picture& p) {
    return p.at(kHideInsideX, kHideInsideY) == kHoverFill &&
           p.at(kSizeInsideX, kSizeInsideY) == kNormalFill;
  });
  gallery_->xdotool({"key", "Down"});
  gallery_->expect_line("pointer on the size button\n");
  gallery_->shot_until([&](const Picture& p) {
    return p.at(kHideInsideX, kHideInsideY) == kNormalFill &&
           p.at(kSizeInsideX, kSizeInsideY) == kHoverFill;
  });
  gallery_->xdotool({"key", "Return"});
  gallery_->expect_line("text size 24\n");
  gallery_->xdotool({"key", "Right", "space"});
  gallery_->expect_line("veil hidden\n");
  gallery_->shot_until([](const Picture& p) { return p.at(kVeiledX, kVeiledY) == kListFill; });
  gallery_->xdotool({"key", "Escape"});
  gallery_->shot_until([&](const Picture& p) {
    return p.at(kSizeInsideX, kSizeInsideY) == kNormalFill &&
           p.at(kToggleX - 95, kToggleY - 25) == rgb(235, 235, 245);
  });

  const ChildResult result = close();
  EXPECT_EQ(result.exit_status, 0) << result.err;
}

// Resized by the X server, 200 pixels wider and 100 taller: the header and the footer stretch
// across, the footer keeps to the bottom edge and the robot to the right one.
TEST_F(Gallery, KeepsItsLayoutWhenResized) {
  const double robot = share_of_ground_in_robot(gallery_->shot());
  gallery_->xdotool({"windowsize", window_, "1000", "700"});
  gallery_->expect_line("window 1000 x 700\n");
  const Picture p = gallery_->shot();
  ASSERT_EQ(p.width, 1000);
  ASSERT_EQ(p.height, 700);
  constexpr Rgba kHeader = rgb(255, 255, 255), kFooter = rgb(220, 225, 235);
  EXPECT_EQ(p.at(979, 40), kHeader);
  EXPECT_EQ(p.at(980, 40), kGround);
  EXPECT_EQ(p.at(979, 679), kFooter);
  EXPECT_EQ(p.at(30, 630), kFooter);
  EXPECT_EQ(p.at(30, 629), kGround);
  EXPECT_EQ(p.at(30, 560), kGround) << "the footer left its old place";
  EXPECT_EQ(share_of_ground_in_robot(p, 200), robot);
  EXPECT_EQ(p.at(kRobotLeft + 10, kRobotTop + 10), kGround);

  const ChildResult result = close();
  EXPECT_EQ(result.exit_status, 0) << result.err;
}

// Drawn on change, the gallery still draws its first frame, and each frame a callback changes.
class GalleryOnChange : public Gallery {
 protected:
  void SetUp() override { start({NUVRA_GALLERY, "--redraw-on-change"}); }
};

// The callback prints its line before the pass that took its event swaps: wait for that frame.
TEST_F(GalleryOnChange, DrawsTheFramesItsCallbacksChange) {
  hide_and_show_robot();

  const ChildResult result = close();
  EXPECT_EQ(result.exit_status, 0) << result.err;
}

}  // namespace
