// The demonstration's button images, as the build drew them into the run folder, read back with
// SDL_image; and the painter that draws them.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/child.h"
#include "tests/support/picture.h"

namespace {

constexpr const char* kButtons[] = {"game", "robot", "toys"};
// The values index kLookSuffixes, so their order must match it: the hover look of "game" is
// game2.png and the pressed one game3.png.
enum { NORMAL, HOVER, PRESSED };
constexpr const char* kLookSuffixes[] = {"", "2", "3"};
constexpr int kSize = 250;
// The renderer's alpha test passes 230 and above.
constexpr int kLeastOpaqueAlpha = 230;
// The path is relative, so the tests must run from the folder that holds Data.
const std::string kRunFolderImages = "./Data/Image";

std::string image_path(const std::string& dir, const char* button, int look) {
  return dir + "/" + button + kLookSuffixes[look] + ".png";
}

using Image = Picture;

// A failed load is reported but does not end the test; the caller gets a picture without pixels.
Image load(const std::string& path) {
  Image image = load_picture(path);
  if (image.pixels.empty()) ADD_FAILURE() << path << ": " << IMG_GetError();
  return image;
}

// The smallest rectangle holding every opaque pixel.
struct Extent {
  // Starts inside out, so the first opaque pixel sets all four sides. Right and bottom are the
  // last pixels included, and a fully clear image leaves the starting values.
  int left = kSize, top = kSize, right = -1, bottom = -1;
};

Extent opaque_extent(const Image& image) {
  Extent e;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.at(x, y).a != 0) {
        e.left = std::min(e.left, x);
        e.top = std::min(e.top, y);
        e.right = std::max(e.right, x);
        e.bottom = std::max(e.bottom, y);
      }
  return e;
}

// Averages a weighted sum of red, green and blue over the pixels that are not clear, so the size
// of the clear ground has no effect. An image without such pixels gives 0 instead of a division by
// zero.
double mean_brightness(const Image& image) {
  double sum = 0;
  int count = 0;
  for (const Rgba& p : image.pixels)
    if (p.a != 0) {
      sum += 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
      ++count;
    }
  return count ? sum / count : 0;
}

// Pixels a viewer would tell apart: in one image and not the other, or clearly another colour.
int differing_pixels(const Image& a, const Image& b) {
  // Compares pixels by position, up to the end of the shorter image. The colour distance is the
  // sum over the three channels: 8 in each makes 24 and does not count, 25 does.
  int count = 0;
  for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
    const Rgba &p = a.pixels[i], &q = b.pixels[i];
    if ((p.a != 0) != (q.a != 0))
      ++count;
    else if (p.a != 0 && std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24)
      ++count;
  }
  return count;
}

// A file that cannot be opened reads as an empty string.
std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string make_temp_dir() {
  // mkdtemp writes the chosen name over the X's, so this must be a writable array. The caller
  // removes the folder.
  char dir[] = "/tmp/nuvra-images-XXXXXX";
  if (!mkdtemp(dir)) ADD_FAILURE() << "mkdtemp";
  return dir;
}

// The program's own path goes first in the argument list, then the given arguments; with none
// given the painter runs without an output folder.
ChildResult run_painter(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {NUVRA_MAKE_IMAGES};
  argv.insert(argv.end(), args.begin(), args.end());
  Child painter(argv, {});
  return painter.finish();
}

TEST(ButtonImages, AreOpaqueShapesOnAClearGround) {
  for (const char* button : kButtons)
    for (int look : {NORMAL, HOVER, PRESSED}) {
      const std::string path = image_path(kRunFolderImages, button, look);
      SCOPED_TRACE(path);
      const Image image = load(path);
      // The size is asserted because the loops below run over kSize in both directions, not over
      // the image's own size.
      ASSERT_EQ(image.width, kSize);
      ASSERT_EQ(image.height, kSize);
      ASSERT_EQ(image.bits_per_pixel, 32);
      EXPECT_TRUE(image.has_alpha);
      int opaque = 0, partial = 0, edge = 0;
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
          const uint8_t alpha = image.at(x, y).a;
          // Alpha values from 1 to 229 count here, and below as opaque too, so the share and edge
          // checks cover every pixel that is not fully clear.
          if (alpha != 0 && alpha < kLeastOpaqueAlpha) ++partial;
          if (alpha != 0) ++opaque;
          const bool on_edge = x < 2 || y < 2 || x >= kSize - 2 || y >= kSize - 2;
          if (alpha != 0 && on_edge) ++edge;
        }
      EXPECT_EQ(partial, 0) << "pixels the alpha test would drop";
      EXPECT_EQ(edge, 0) << "opaque pixels in the two outermost rows and columns";
      // The image has 62500 pixels, so the shape must cover between 12500 and 50000 of them.
      const double share = double(opaque) / (kSize * kSize);
      EXPECT_GE(share, 0.2);
      EXPECT_LE(share, 0.8);
    }
}

TEST(ButtonImages, EachLookOfAButtonIsVisiblyItsOwn) {
  for (const char* button : kButtons) {
    SCOPED_TRACE(button);
    const Image looks[] = {load(image_path(kRunFolderImages, button, NORMAL)),
                           load(image_path(kRunFolderImages, button, HOVER)),
                           load(image_path(kRunFolderImages, button, PRESSED))};
    // A tenth of the image, 6250 pixels, must differ between any two looks.
    const int enough = kSize * kSize / 10;
    EXPECT_GE(differing_pixels(looks[NORMAL], looks[HOVER]), enough);
    EXPECT_GE(differing_pixels(looks[NORMAL], looks[PRESSED]), enough);
    EXPECT_GE(differing_pixels(looks[HOVER], looks[PRESSED]), enough);
  }
}

TEST(ButtonImages, HoverIsLitAndPressedIsDarkerAndPushedDownRight) {
  for (const char* button : kButtons) {
    SCOPED_TRACE(button);
    const Image normal = load(image_path(kRunFolderImages, button, NORMAL));
    const Image hover = load(image_path(kRunFolderImages, button, HOVER));
    const Image pressed = load(image_path(kRunFolderImages, button, PRESSED));
    // The two margins together put the hover look more than 20 levels of brightness above the
    // pressed one.
    EXPECT_GT(mean_brightness(hover), mean_brightness(normal) + 10);
    EXPECT_LT(mean_brightness(pressed), mean_brightness(normal) - 10);
    // The shadow lies below and right of the shape, so the top and left edges are the shape's.
    const Extent at_rest = opaque_extent(normal), pushed = opaque_extent(pressed);
    EXPECT_GE(pushed.left, at_rest.left + 3);
    EXPECT_GE(pushed.top, at_rest.top + 3);
  }
}

TEST(ImagePainter, DrawsTheSameBytesOnEveryRun) {
  const std::string first = make_temp_dir(), second = make_temp_dir();
  const ChildResult first_run = run_painter({first});
  const ChildResult second_run = run_painter({second});
  EXPECT_EQ(first_run.exit_status, 0) << first_run.err;
  EXPECT_EQ(second_run.exit_status, 0) << second_run.err;
  for (const char* button : kButtons)
    for (int look : {NORMAL, HOVER, PRESSED}) {
      SCOPED_TRACE(image_path("", button, look));
      const std::string bytes = bytes_of(image_path(first, button, look));
      // Without this, files missing from every folder would read as empty and compare equal.
      EXPECT_GT(bytes.size(), 1000u);
      // Comparing inside EXPECT_TRUE keeps the raw bytes of the images out of the failure message.
      EXPECT_TRUE(bytes == bytes_of(image_path(second, button, look)));
      // The build ran the painter as it is now.
      EXPECT_TRUE(bytes == bytes_of(image_path(kRunFolderImages, button, look)));
    }
  std::filesystem::remove_all(first);
  std::filesystem::remove_all(second);
}

TEST(ImagePainter, FailsWithoutAPlaceToWrite) {
  const std::string dir = make_temp_dir();
  // A regular file takes the place of the parent folder, so no folder can be made below it.
  const std::string file = dir + "/not-a-folder";
  std::ofstream(file) << "x";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
  };
  // A failure to write ends with status 1, a wrong number of arguments with 2. Each must also say
  // something on the error stream.
  const Case cases[] = {
      {"output below a file", {file + "/Image"}, 1},
      {"no output folder named", {}, 2},
      {"two output folders", {dir, dir}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ChildResult result = run_painter(c.args);
    EXPECT_EQ(result.exit_status, c.status);
    EXPECT_FALSE(result.err.empty());
  }
  // The case with two folders names this existing, writable one, so an image here would mean the
  // painter drew before it turned the arguments down.
  EXPECT_FALSE(std::filesystem::exists(dir + "/game.png"));
  std::filesystem::remove_all(dir);
}

}  // namespace
