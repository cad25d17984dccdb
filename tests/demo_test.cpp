// The demonstration end to end: the real program in an X server of its own, a real X pointer
// driven with xdotool, the window read back from the server, and the close a window manager
// sends.
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/own_display.h"

namespace {

constexpr Rgba kYellow = rgb(255, 255, 0);

enum Look { NORMAL, HOVER, PRESSED };

struct Button {
  const char* picture;
  int x, y;
};
constexpr int kSide = 250;
constexpr Button kButtons[] = {{"game", 10, 110}, {"robot", 270, 110}, {"toys", 530, 110}};
constexpr int kCentreY = 110 + kSide / 2;
int centre_x(int button) { return kButtons[button].x + kSide / 2; }
// Below the buttons: the pointer there is over no object.
constexpr int kEmptyX = 400, kEmptyY = 500;

std::string demo_line(int id, const char* what) {
  return std::to_string(id) + " 적재된 모듈 테스트, 마우스 " + what + "!\n";
}

// The demonstration's own lines, in order, out of everything it wrote.
std::vector<std::string> demo_lines(const std::string& out) {
  std::vector<std::string> lines;
  const std::string mark = " 적재된 모듈 테스트";
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    end = end == std::string::npos ? out.size() : end + 1;
    const std::string line = out.substr(start, end - start);
    if (line.find(mark) != std::string::npos) lines.push_back(line);
    start = end;
  }
  return lines;
}

// What one button should show: its picture in one look, and a text centred on it (or none).
struct Expected {
  Look look;
  std::string text;
};

Picture button_image(int button, Look look) {
  static const char* const suffixes[] = {"", "2", "3"};
  return load_picture(std::string("./Data/Image/") + kButtons[button].picture + suffixes[look] +
                      ".png");
}

// The text as the framework renders it: the run folder's font at its default size, in black.
Picture rendered_text(const std::string& text) {
  Picture mask;
  if (text.empty()) return mask;
  if (!TTF_WasInit() && TTF_Init() != 0) return mask;
  TTF_Font* font = TTF_OpenFont("./Data/fonts/Solmar.ttf", 22);
  if (!font) return mask;
  if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), {0, 0, 0, 0})) {
    mask = picture_from_surface(surface);
    SDL_FreeSurface(surface);
  }
  TTF_CloseFont(font);
  return mask;
}

uint8_t mix(uint8_t over, uint8_t under, uint8_t alpha) {
  return uint8_t((over * alpha + under * (255 - alpha) + 127) / 255);
}

// A button's pixels composed as the renderer draws them: texels under the alpha test's limit not
// drawn, the rest blended by their own alpha over the yellow ground; then black text, which
// darkens by its coverage. Which way round the image is shown is the renderer's business, so
// either can be composed.
std::vector<Rgba> composed_button(int button, const Expected& expected, bool mirrored) {
  const Picture image = button_image(button, expected.look);
  std::vector<Rgba> out(size_t(kSide) * kSide, kYellow);
  if (image.width != kSide || image.height != kSide) return {};
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const Rgba& texel = image.at(mirrored ? kSide - 1 - x : x, y);
      Rgba& pixel = out[size_t(y) * kSide + x];
      if (texel.a >= 230)
        pixel = rgb(mix(texel.r, pixel.r, texel.a), mix(texel.g, pixel.g, texel.a),
                    mix(texel.b, pixel.b, texel.a));
    }
  const Picture text = rendered_text(expected.text);
  const int left = kSide / 2 - text.width / 2, top = kSide / 2 - text.height / 2;
  for (int y = 0; y < text.height; ++y)
    for (int x = 0; x < text.width; ++x) {
      const uint8_t coverage = text.at(x, y).a;
      Rgba& pixel = out[size_t(top + y) * kSide + size_t(left + x)];
      pixel = rgb(mix(0, pixel.r, coverage), mix(0, pixel.g, coverage), mix(0, pixel.b, coverage));
    }
  return out;
}

bool close_to(const Rgba& a, const Rgba& b) {
  constexpr int kTolerance = 8;
  return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance &&
         std::abs(a.b - b.b) <= kTolerance;
}

// The area where any of the demonstration's texts lies on a button: what tells them apart.
constexpr int kTextLeft = kSide / 2 - 45, kTextTop = kSide / 2 - 20, kTextWidth = 90,
              kTextHeight = 40;

struct Mismatch {
  double whole = 1, text_area = 1;  // fractions of pixels off by more than the tolerance
};

Mismatch compare_button(const Picture& shot, int button, const Expected& expected,
                        bool mirrored) {
  const std::vector<Rgba> want = composed_button(button, expected, mirrored);
  Mismatch m;
  if (want.empty() || shot.width < 800 || shot.height < 600) return m;
  int off = 0, text_off = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const bool same = close_to(shot.at(kButtons[button].x + x, kButtons[button].y + y),
                                 want[size_t(y) * kSide + x]);
      off += !same;
      const bool in_text = x >= kTextLeft && x < kTextLeft + kTextWidth && y >= kTextTop &&
                           y < kTextTop + kTextHeight;
      text_off += in_text && !same;
    }
  m.whole = double(off) / (kSide * kSide);
  m.text_area = double(text_off) / (kTextWidth * kTextHeight);
  return m;
}

// The better of the two ways round.
Mismatch compare_button(const Picture& shot, int button, const Expected& expected) {
  const Mismatch plain = compare_button(shot, button, expected, false);
  const Mismatch mirrored = compare_button(shot, button, expected, true);
  return plain.whole <= mirrored.whole ? plain : mirrored;
}

// Each button is shown as expected: nearly every pixel as composed, and the text area (where
// one wrong glyph is a sizeable share) as well.
void expect_buttons(const Picture& shot, const Expected (&expected)[3]) {
  for (int button = 0; button < 3; ++button) {
    SCOPED_TRACE(std::string(kButtons[button].picture) + " look " +
                 std::to_string(expected[button].look) + " text \"" + expected[button].text +
                 "\"");
    const Mismatch m = compare_button(shot, button, expected[button]);
    EXPECT_LT(m.whole, 0.005);
    EXPECT_LT(m.text_area, 0.01);
  }
}

// The demonstration, or the command NUVRA_DEMO_COMMAND gives, its words parted by '|': the
// Windows build runs its own demonstration under Wine so, through console_tail.
std::vector<std::string> demo_command() {
  const char* command = std::getenv("NUVRA_DEMO_COMMAND");
  if (!command || !*command) return {NUVRA_DEMO};
  std::vector<std::string> words;
  for (std::string_view rest = command;;) {
    const size_t bar = rest.find('|');
    words.emplace_back(rest.substr(0, bar));
    if (bar == std::string_view::npos) return words;
    rest.remove_prefix(bar + 1);
  }
}

class Demo : public testing::Test {
 protected:
  void SetUp() override {
    demo_ = std::make_unique<OwnDisplayProgram>(demo_command(), "glWindowPos");
    ASSERT_TRUE(demo_->started());
    demo_->name_window({"--title", "Nuvra"});
    demo_->expect_client_size(800, 600);
    // Every later picture is one that differs from the one before.
    first_frame_ = shot();
  }

  void move_to(int x, int y) { demo_->move_to(x, y); }
  void xdotool(std::vector<std::string> args) { demo_->xdotool(std::move(args)); }
  void expect_line(const std::string& line) { demo_->expect_line(line); }
  Picture shot() { return demo_->shot(); }
  ChildResult close() { return demo_->close("Nuvra"); }

  std::unique_ptr<OwnDisplayProgram> demo_;
  Picture first_frame_;
};

TEST_F(Demo, ShowsThreeNormalButtonsOnYellowBeforeAnyPointerActivity) {
  const Picture& window = first_frame_;
  ASSERT_EQ(window.width, 800);
  ASSERT_EQ(window.height, 600);
  // Above, below and between the buttons.
  for (auto [x, y] : {std::pair{5, 5}, {400, 50}, {400, 500}, {795, 595}, {265, 235}, {525, 235}}) {
    SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
    EXPECT_EQ(window.at(x, y), kYellow);
  }
  expect_buttons(window, {{NORMAL, ""}, {NORMAL, ""}, {NORMAL, ""}});
  // The look is told apart: the same window does not pass for the hover look.
  EXPECT_GT(compare_button(window, 0, {HOVER, ""}).whole, 0.05);

  const ChildResult result = close();
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_TRUE(demo_lines(result.out).empty());
}

TEST_F(Demo, HoveringTheFirstButtonWritesALineAndTextsOnItAndTheSecond) {
  move_to(centre_x(0), kCentreY);
  expect_line(demo_line(1, "오버"));
  expect_buttons(shot(), {{HOVER, "오버!"}, {NORMAL, "나는!"}, {NORMAL, ""}});

  // Every further motion inside the button writes the line again.
  move_to(centre_x(0) + 7, kCentreY + 3);
  expect_line(demo_line(1, "오버"));

  const ChildResult result = close();
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(demo_lines(result.out),
            (std::vector<std::string>{demo_line(1, "오버"), demo_line(1, "오버")}));
}

TEST_F(Demo, PressingAndReleasingTheThirdButtonWritesLinesAndChangesTexts) {
  move_to(centre_x(2), kCentreY);
  expect_line(demo_line(3, "오버"));
  expect_buttons(shot(), {{NORMAL, ""}, {NORMAL, "나는!"}, {HOVER, "오버!"}});

  xdotool({"mousedown", "1"});
  expect_line(demo_line(3, "클릭"));
  expect_buttons(shot(), {{NORMAL, ""}, {NORMAL, "나도!"}, {PRESSED, "클릭!"}});

  // The release over the button is a hover again.
  xdotool({"mouseup", "1"});
  expect_line(demo_line(3, "오버"));
  expect_buttons(shot(), {{NORMAL, ""}, {NORMAL, "나는!"}, {HOVER, "오버!"}});

  const ChildResult result = close();
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(demo_lines(result.out),
            (std::vector<std::string>{demo_line(3, "오버"), demo_line(3, "클릭"),
                                      demo_line(3, "오버")}));
}

TEST_F(Demo, LeavingTheSecondButtonClearsItsTextAndTheThirds) {
  move_to(centre_x(1), kCentreY);
  expect_line(demo_line(2, "오버"));
  expect_buttons(shot(), {{NORMAL, ""}, {HOVER, "오버!"}, {NORMAL, "나는!"}});

  move_to(kEmptyX, kEmptyY);
  expect_line(demo_line(2, "아웃"));
  expect_buttons(shot(), {{NORMAL, ""}, {NORMAL, ""}, {NORMAL, ""}});

  const ChildResult result = close();
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(demo_lines(result.out),
            (std::vector<std::string>{demo_line(2, "오버"), demo_line(2, "아웃")}));
}

// One motion from the third button straight onto the first, and back: the button left writes its
// line and clears its texts first, then the one entered writes its own and sets them.
TEST_F(Demo, JumpingBetweenButtonsLeavesTheOldOneBeforeEnteringTheNew) {
  move_to(centre_x(2), kCentreY);
  expect_line(demo_line(3, "오버"));
  expect_buttons(shot(), {{NORMAL, ""}, {NORMAL, "나는!"}, {HOVER, "오버!"}});

  move_to(centre_x(0), kCentreY);
  expect_line(demo_line(3, "아웃"));
  expect_line(demo_line(1, "오버"));
  expect_buttons(shot(), {{HOVER, "오버!"}, {NORMAL, "나는!"}, {NORMAL, ""}});

  move_to(centre_x(2), kCentreY);
  expect_line(demo_line(1, "아웃"));
  expect_line(demo_line(3, "오버"));
  expect_buttons(shot(), {{NORMAL, ""}, {NORMAL, "나는!"}, {HOVER, "오버!"}});

  const ChildResult result = close();
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(demo_lines(result.out),
            (std::vector<std::string>{demo_line(3, "오버"), demo_line(3, "아웃"),
                                      demo_line(1, "오버"), demo_line(1, "아웃"),
                                      demo_line(3, "오버")}));
}

}  // namespace
