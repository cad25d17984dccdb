// Images into textures: formats, the padded square for drivers that refuse a size, groups, files.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "nuvra.h"
#include "tests/support/child.h"
#include "tests/support/png.h"
#include "tests/support/window.h"

namespace {

// Level 0 of a texture as GL hands it back. Texels are read as RGBA whatever the internal format,
// so an RGB texture shows alpha 255; a name without an image gives width 0, height 0 and no
// texels.
struct Texture {
  GLint width = 0, height = 0, internal_format = 0;
  std::vector<Rgba> texels;  // rows from the first uploaded one
};

Texture read_texture(GLuint name) {
  Texture t;
  // The binding is not restored: the texture read last stays bound. Binding also turns a name that
  // has none into a texture, so a glIsTexture check has to come before this call.
  glBindTexture(GL_TEXTURE_2D, name);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &t.width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &t.height);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &t.internal_format);
  t.texels.resize(size_t(t.width) * size_t(t.height));
  // Tight rows match the size given to texels. With an alignment of 8, a row of odd width would be
  // padded and the copy would run past the vector's end.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (!t.texels.empty())
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.texels.data());
  return t;
}

// A picture whose every texel differs: red and green follow the position, blue the picture.
Rgba texel_of(uint32_t x, uint32_t y, uint8_t picture, bool with_alpha) {
  // The casts wrap at 256, and the blue ranges of pictures 0, 1 and 2 (0-49, 60-109, 120-169) do
  // not overlap. Texel (40, 3) of picture 1 with alpha is red 280 - 256 = 24, green 15, blue 60 +
  // 43 = 103, alpha 230 + 49 % 26 = 253.
  return {uint8_t(x * 7), uint8_t(y * 5), uint8_t(picture * 60 + (x + y) % 50),
          uint8_t(with_alpha ? 230 + (x + 3 * y) % 26 : 255)};
}

std::vector<uint8_t> picture_bytes(uint32_t w, uint32_t h, int channels, uint8_t picture) {
  std::vector<uint8_t> bytes;
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      const Rgba c = texel_of(x, y, picture, channels == 4);
      const uint8_t all[4] = {c.r, c.g, c.b, c.a};
      // Only the first channels bytes are kept: three drop the alpha, and one leaves the red value
      // alone as a grey level.
      bytes.insert(bytes.end(), all, all + channels);
    }
  return bytes;
}

// The picture as an upload description, rows padded to 4 bytes as SDL delivers them.
struct Picture {
  // The image below is given the address of this buffer, so a Picture has to live for as long as
  // its image is used.
  std::vector<uint8_t> bytes;
  ImageData image;
  Picture(uint32_t w, uint32_t h, int channels, uint8_t picture) {
    // Rounds the row up to a multiple of 4: five RGB texels are 15 bytes and become 18 & ~3 = 16,
    // while five RGBA texels stay at 20.
    const size_t row = (w * uint32_t(channels) + 3) & ~3u;
    const std::vector<uint8_t> packed = picture_bytes(w, h, channels, picture);
    bytes.assign(row * h, 0);
    for (uint32_t y = 0; y < h; ++y)
      std::copy_n(packed.begin() + ptrdiff_t(y * w * uint32_t(channels)), w * uint32_t(channels),
                  bytes.begin() + ptrdiff_t(y * row));
    image = {w, h, uint8_t(channels * 8), bytes.data()};
  }
};

// Whether the texture's top-left w x h texels hold the picture.
bool holds_picture(const Texture& t, uint32_t w, uint32_t h, uint8_t picture, bool with_alpha) {
  // Rows are stepped by the texture's own width, not by w: in a 512-wide padded texture, row 1 of
  // a 300-wide picture starts at texel 512. The texture must be at least w x h, since the index is
  // not checked.
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x)
      if (!(t.texels[size_t(y) * size_t(t.width) + x] == texel_of(x, y, picture, with_alpha)))
        return false;
  return true;
}

// The result of the lookup is dereferenced unchecked, so the identifier must name a live object; a
// group handle will not do. button_of further needs that object to be a button.
ObjectNode& node_of(int32_t id) { return *objects_find(&g_system->objects, id); }
ButtonData& button_of(int32_t id) { return *button_data(&node_of(id)); }

// Gives each test a window and a fresh directory for its image files. The tests then go through
// g_system and read the results back from GL, which needs the context that the window brings.
class TextureUpload : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // A writable array, not a pointer to a literal, because mkdtemp replaces the six X characters
    // in place.
    char pattern[] = "/tmp/nuvra-images-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    WindowTest::TearDown();
  }
  // Writes the picture as a PNG and returns its path. The texels follow texel_of, so holds_picture
  // can check the texture later from the picture number alone. Using a name twice in a test gives
  // the same path.
  std::string file(const char* name, uint32_t w, uint32_t h, int channels, uint8_t picture) {
    const std::string path = dir_ + "/" + name;
    EXPECT_TRUE(write_png(path, w, h, channels, picture_bytes(w, h, channels, picture)));
    return path;
  }
  std::string dir_;
};

struct SetCase {
  const char* name;
  int channels;
  GLint internal_format;
};
constexpr SetCase kSets[] = {
    {"24-bit files upload as RGB", 3, GL_RGB},
    {"32-bit files upload as RGBA, bytes read red to alpha", 4, GL_RGBA},
};

TEST_F(TextureUpload, ButtonFilesBecomeOneTexturePerState) {
  for (const SetCase& c : kSets) {
    SCOPED_TRACE(c.name);
    const int32_t button = create_button(0, 0, 50, 40);
    // The picture numbers 0, 1 and 2 equal the state indexes, so the loop below notices files that
    // end up in the wrong state. The temporary strings behind c_str() live until the call has
    // returned.
    load_button_images(button, file("n.png", 50, 40, c.channels, 0).c_str(),
                       file("h.png", 50, 40, c.channels, 1).c_str(),
                       file("p.png", 50, 40, c.channels, 2).c_str());
    EXPECT_EQ(node_of(button).textured, 1);
    EXPECT_EQ(node_of(button).tex_scaled, 0) << "a driver taking any size needs no padding";
    for (uint8_t state = 0; state < 3; ++state) {
      const GLuint name = button_of(button).states[state].texture;
      // Stops here on name 0, because read_texture would otherwise bind and read GL's default
      // texture.
      ASSERT_NE(name, 0u);
      const Texture t = read_texture(name);
      EXPECT_EQ(t.width, 50);
      EXPECT_EQ(t.height, 40);
      EXPECT_EQ(t.internal_format, c.internal_format);
      EXPECT_TRUE(holds_picture(t, 50, 40, state, c.channels == 4)) << "state " << int(state);
    }
  }
}

TEST_F(TextureUpload, PowerOfTwoImageKeepsTheScalingFields) {
  const int32_t button = create_button(0, 0, 10, 10);
  // Values that this upload has no reason to produce: for 256 x 256 the padded side would be 512
  // and both factors 0.5. Quarters are exact in a float, so plain equality is enough afterwards.
  node_of(button).tex_scaled = 1;
  node_of(button).tex_u = 0.25f;
  node_of(button).tex_v = 0.75f;
  const Picture picture(256, 256, 4, 0);
  objects_upload_button_images(&g_system->objects, button, &picture.image, &picture.image,
                               &picture.image);
  EXPECT_EQ(read_texture(button_of(button).states[0].texture).width, 256);
  EXPECT_EQ(node_of(button).tex_scaled, 1);
  EXPECT_EQ(node_of(button).tex_u, 0.25f);
  EXPECT_EQ(node_of(button).tex_v, 0.75f);
}

TEST_F(TextureUpload, EightBitImageIsNotUploadedButMarksTheButton) {
  const int32_t button = create_button(0, 0, 10, 10);
  const Picture grey(16, 16, 1, 0);
  objects_upload_button_images(&g_system->objects, button, &grey.image, &grey.image, &grey.image);
  EXPECT_EQ(node_of(button).textured, 1);
  for (const StateBlock& state : button_of(button).states) {
    ASSERT_NE(state.texture, 0u) << "named all the same";
    // A name counts as a texture only once it has been bound, so this shows that the upload bound
    // it even though it gave no image. It must run before read_texture, whose own bind would make
    // it true in any case.
    EXPECT_TRUE(glIsTexture(state.texture));
    EXPECT_EQ(read_texture(state.texture).width, 0) << "and left empty";
  }
}

TEST_F(TextureUpload, OtherPixelSizesAreConvertedToTheNormalImages) {
  const int32_t button = create_button(0, 0, 10, 10);
  // Five RGB texels fill 15 bytes of a 16-byte row, so a conversion that ignored the padding would
  // shift the hover image's second row. The normal image's four channels decide the format of the
  // hover texture.
  const Picture normal(5, 3, 4, 0), hover(5, 3, 3, 1), pressed(5, 3, 1, 2);
  objects_upload_button_images(&g_system->objects, button, &normal.image, &hover.image,
                               &pressed.image);
  const Texture h = read_texture(button_of(button).states[1].texture);
  EXPECT_EQ(h.internal_format, GL_RGBA);
  EXPECT_TRUE(holds_picture(h, 5, 3, 1, false)) << "RGB read as RGB, made opaque";
  EXPECT_EQ(read_texture(button_of(button).states[2].texture).width, 0)
      << "no conversion from grey";
}

TEST_F(TextureUpload, GroupsGiveEveryButtonItsOwnTexturesAndMarkEveryMember) {
  const int32_t group = create_group();
  const int32_t label = create_label(0, 0, 5, 5);
  const int32_t first = create_button(0, 0, 5, 5);
  const int32_t second = create_button(0, 0, 5, 5);
  for (int32_t id : {label, first, second}) add_to_group(group, id);
  const std::string n = file("n.png", 8, 8, 4, 0), h = file("h.png", 8, 8, 4, 1),
                    p = file("p.png", 8, 8, 4, 2);
  load_button_images(group, n.c_str(), h.c_str(), p.c_str());

  EXPECT_EQ(node_of(label).textured, 1);
  std::vector<GLuint> names;
  for (int32_t id : {first, second})
    for (const StateBlock& state : button_of(id).states) {
      // The distance from the first state gives 0, 1 or 2, which is also the picture number of
      // that state's file.
      EXPECT_TRUE(holds_picture(read_texture(state.texture), 8, 8,
                                uint8_t(&state - button_of(id).states), true));
      names.push_back(state.texture);
    }
  // std::unique finds only adjacent repeats, so the names are sorted first; it returns the end
  // when two buttons times three states gave six different names.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << "six distinct names";
}

TEST_F(TextureUpload, ALaterLoadReplacesAndDeletesTheTextures) {
  const int32_t button = create_button(0, 0, 5, 5);
  const std::string n = file("n.png", 4, 4, 4, 0);
  load_button_images(button, n.c_str(), n.c_str(), n.c_str());
  const GLuint before = button_of(button).states[0].texture;
  // GL may hand out a deleted name again. The two checks below therefore also need the new
  // textures to be named while the old ones still exist, or the old name could come back as a live
  // texture.
  load_button_images(button, n.c_str(), n.c_str(), n.c_str());
  EXPECT_NE(button_of(button).states[0].texture, before);
  EXPECT_FALSE(glIsTexture(before));
}

// How many of the first texture names are textures now: a name counts from its first binding on.
int textures_alive() {
  int alive = 0;
  // Names above 8192 are not counted. The largest user, the rebuilding test, uploads 3 x 1800 =
  // 5400 textures, which stays within the range even if no name is used twice.
  for (GLuint name = 1; name <= 8192; ++name) alive += glIsTexture(name) ? 1 : 0;
  return alive;
}

// One picture serves all three states, yet each state gets a texture of its own: the removal cases
// below count three for a button.
void upload_button(int32_t id, const Picture& picture) {
  objects_upload_button_images(&g_system->objects, id, &picture.image, &picture.image,
                               &picture.image);
}

// Removing an object deletes the textures of its images, and no other: not its children's, which
// stay as top-level objects, nor those of images it had before, which their replacement deleted.
TEST_F(TextureUpload, RemovalDeletesTheTexturesTheObjectOwned) {
  const Picture picture(8, 8, 4, 0);
  const int at_start = textures_alive();
  // Each case builds one object and says by how many textures the count must drop when it is
  // removed.
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything and take the picture
    // as an argument.
    int32_t (*make)(const Picture&);  // the object to remove
    int deleted;
  };
  const Case cases[] = {
      {"a button", [](const Picture& p) {
         const int32_t id = create_button(0, 0, 8, 8);
         upload_button(id, p);
         return id;
       }, 3},
      {"a panel", [](const Picture& p) {
         const int32_t id = create_panel(0, 0, 8, 8);
         objects_upload_panel_image(&g_system->objects, id, &p.image);
         return id;
       }, 1},
      {"a button whose images were replaced", [](const Picture& p) {
         const int32_t id = create_button(0, 0, 8, 8);
         upload_button(id, p);
         upload_button(id, p);
         return id;
       }, 3},
      {"a panel whose image was not uploaded", [](const Picture& p) {
         const int32_t id = create_panel(0, 0, 8, 8);
         // Describes the first 64 of the picture's 256 bytes as an 8-bit image. No image is
         // uploaded from it, but the panel still gets a texture name, so one deletion is expected.
         const ImageData eight_bits{8, 8, 8, p.image.pixels};
         objects_upload_panel_image(&g_system->objects, id, &eight_bits);
         return id;
       }, 1},
      {"a panel with an imaged child", [](const Picture& p) {
         const int32_t id = create_panel(0, 0, 8, 8);
         objects_upload_panel_image(&g_system->objects, id, &p.image);
         const int32_t child = create_button(0, 0, 8, 8);
         upload_button(child, p);
         attach_child(id, child);
         return id;
       }, 1},
      {"a label", [](const Picture&) { return create_label(0, 0, 8, 8); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t id = c.make(picture);
    std::vector<GLuint> owned;
    // The names are collected before the removal, which releases the payload holding them. A panel
    // adds its single face and a label adds nothing, so for a label only the count is checked.
    if (ButtonData* button = button_data(&node_of(id)))
      for (const StateBlock& look : button->states) owned.push_back(look.texture);
    if (PanelData* panel = panel_data(&node_of(id))) owned.push_back(panel->face.texture);
    const int before = textures_alive();
    remove_object(id);
    EXPECT_EQ(textures_alive(), before - c.deleted);
    for (GLuint name : owned) EXPECT_FALSE(glIsTexture(name)) << name;
  }
  // The child's three are the only ones left.
  EXPECT_EQ(textures_alive(), at_start + 3);
}

// A screen of image buttons rebuilt again and again leaves no more textures than it holds.
TEST_F(TextureUpload, RebuildingImageButtonsKeepsTheTexturesBounded) {
  const Picture picture(8, 8, 3, 0);
  std::vector<int32_t> ids;
  int alive = 0;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 600; ++i) {
      // Forty buttons to a row in steps of 20, so the last one, number 599, lies at 780, 280.
      ids.push_back(create_button(i % 40 * 20, i / 40 * 20, 20, 20));
      upload_button(ids.back(), picture);
    }
    objects_render(&g_system->objects);
    // The baseline is taken after the first drawing, so it includes textures that the pass makes
    // for itself. Later rounds must reach the same number, which fails if a removal or the pass
    // leaves one behind.
    if (round == 0) alive = textures_alive();
    EXPECT_EQ(textures_alive(), alive) << "round " << round;
    for (int32_t id : ids) remove_object(id);
    ids.clear();
  }
  // 600 buttons with three textures each are gone after the last round.
  EXPECT_EQ(textures_alive(), alive - 1800) << "the pass's own are left";
}

// The drawing pass's kept textures of a window opened again are deleted, not left behind. SDL may
// keep a texture of its own for every mode it sets (sdl12-compat does, for SDL_OPENGLBLIT): as
// many as setting the mode alone leaves are allowed for.
TEST_F(TextureUpload, ReopeningTheWindowLeavesNoTexturesBehind) {
  const int before_mode = textures_alive();
  // Sets the mode once without going through system_open_window, to measure how many textures SDL
  // alone leaves for one mode change.
  g_system->screen = SDL_SetVideoMode(800, 600, 32, g_system->screen->flags);
  ASSERT_NE(g_system->screen, nullptr);
  const int sdl_keeps = textures_alive() - before_mode;
  set_text(create_label(10, 10, 200, 40), "Again");
  objects_render(&g_system->objects);
  const int alive = textures_alive();
  for (int i = 0; i < 20; ++i) {
    // The sizes alternate, 800 x 600 for even i and 640 x 480 for odd i, so from the second
    // opening on the mode really changes. Drawing after each opening lets the pass make its
    // textures again before they are counted.
    system_open_window(g_system, uint16_t(i % 2 ? 640 : 800), uint16_t(i % 2 ? 480 : 600), 32);
    objects_render(&g_system->objects);
    ASSERT_EQ(textures_alive(), alive + (i + 1) * sdl_keeps) << "after " << i + 1 << " openings";
  }
}

TEST_F(TextureUpload, PanelImagesGoToPanelsOnly) {
  const int32_t panel = create_panel(0, 0, 5, 5);
  const int32_t button = create_button(0, 0, 5, 5);
  // Six RGB texels are 18 bytes, which a 4-byte alignment pads to 20; the second row shows whether
  // the upload allowed for that.
  const std::string path = file("panel.png", 6, 2, 3, 1);
  load_panel_image(panel, path.c_str());
  load_panel_image(button, path.c_str());

  const Texture t = read_texture(panel_data(&node_of(panel))->face.texture);
  EXPECT_EQ(t.internal_format, GL_RGB);
  EXPECT_TRUE(holds_picture(t, 6, 2, 1, false));
  EXPECT_EQ(node_of(panel).textured, 1);
  EXPECT_EQ(node_of(button).textured, 1) << "the only change to a button";
  for (const StateBlock& state : button_of(button).states) EXPECT_EQ(state.texture, 0u);
}

TEST_F(TextureUpload, AMissingFileUploadsNothingAndSaysWhichFile) {
  const int32_t button = create_button(0, 0, 5, 5);
  const int32_t panel = create_panel(0, 0, 5, 5);
  const std::string good = file("good.png", 4, 4, 4, 0);
  const std::string missing = dir_ + "/missing.png";
  testing::internal::CaptureStderr();
  // Only the hover file is missing. The two good ones must not be uploaded either, so a button
  // never gets part of a set.
  load_button_images(button, good.c_str(), missing.c_str(), good.c_str());
  load_panel_image(panel, missing.c_str());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("missing.png"), std::string::npos) << said;
  EXPECT_EQ(node_of(button).textured, 0);
  EXPECT_EQ(node_of(panel).textured, 0);
  for (const StateBlock& state : button_of(button).states) EXPECT_EQ(state.texture, 0u);
}

struct SideCase {
  uint32_t width, height, side;
};
// The side is strictly above the longer one, even when that is a power of two already: 256 gives
// 512 and 100 x 128 gives 256. The smallest result is 2, also for an empty image.
constexpr SideCase kSides[] = {
    {0, 0, 2},      {1, 1, 2},       {2, 2, 4},       {3, 1, 4},
    {255, 10, 256}, {256, 256, 512}, {300, 200, 512}, {100, 128, 256},
};

TEST(PaddedSide, IsThePowerOfTwoAboveTheLongerSide) {
  for (const SideCase& c : kSides)
    EXPECT_EQ(padded_texture_side(c.width, c.height), c.side) << c.width << " x " << c.height;
}

// With non-power-of-two sizes switched off, Mesa refuses a 300 x 200 texture.
CHILD_SCENARIO(padded_upload) {
  // Keeps what creating the system and opening the window print out of the child's output.
  testing::internal::CaptureStdout();
  create_system();
  open_window(800, 600, 32);
  testing::internal::GetCapturedStdout();
  int failures = 0;
  // Failures are counted and written to stderr, because the parent test sees just the exit status
  // and that text. A failed check does not stop the scenario.
  auto check = [&](bool ok, const char* what) {
    if (!ok) {
      std::fprintf(stderr, "failed: %s\n", what);
      ++failures;
    }
  };
  GLuint probe;
  glGenTextures(1, &probe);
  glBindTexture(GL_TEXTURE_2D, probe);
  // Proves the premise first: if the driver took this size, no padding would happen and the checks
  // below would mean nothing. Reading the error also clears it, so it is not met by later calls.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 300, 200, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  check(glGetError() == GL_INVALID_VALUE, "the driver refuses 300 x 200");

  const int32_t button = create_button(0, 0, 10, 10);
  const Picture picture(300, 200, 4, 2);
  objects_upload_button_images(&g_system->objects, button, &picture.image, &picture.image,
                               &picture.image);
  const ObjectNode& node = node_of(button);
  check(node.tex_scaled == 1, "tex_scaled");
  // 300 / 512 and 200 / 512 have a power of two below the line and are exact in a float, so they
  // can be compared with ==.
  check(node.tex_u == 0.5859375f, "tex_u is 300 / 512");
  check(node.tex_v == 0.390625f, "tex_v is 200 / 512");
  for (const StateBlock& state : button_of(button).states) {
    const Texture t = read_texture(state.texture);
    check(t.width == 512 && t.height == 512, "a 512 x 512 texture");
    check(holds_picture(t, 300, 200, 2, true), "the image in its first texels");
  }
  return failures == 0 ? 0 : 1;
}

TEST(PaddedUpload, ADriverRefusingTheSizeGetsThePictureInAPowerOfTwoSquare) {
#ifdef _WIN32
  GTEST_SKIP() << "Mesa's variables do not reach the driver through a Windows child's "
                  "environment under Wine";
#endif
  ChildOptions options;
  // The leading minus takes the extension away. It has to be in the environment before the driver
  // starts, hence a child process instead of a scenario in this one.
  options.env = {{"MESA_EXTENSION_OVERRIDE", "-GL_ARB_texture_non_power_of_two"}};
  skip_leak_check_where_blit_is_refused(options);
  const ChildResult result = run_child("padded_upload", options);
  EXPECT_EQ(result.exit_status, 0) << result.err;
}

}  // namespace
