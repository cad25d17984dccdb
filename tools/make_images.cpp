// tools/make_images.cpp: draws the demonstration's button images, a game pad, a robot and toys,
// each in a normal, a hover and a pressed look, and writes them as 250 x 250 RGBA PNGs.
// Usage: make_images OUTPUT_DIR
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

constexpr int kSize = 250;
// Samples per pixel along each axis; colour is averaged inside the shape only.
constexpr int kSubsamples = 4;

// ---- Geometry

struct Vec {
  float x, y;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, float f) { return {a.x * f, a.y * f}; }
Vec operator/(Vec a, float f) { return {a.x / f, a.y / f}; }
float dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
float length(Vec a) { return std::sqrt(dot(a, a)); }

constexpr Vec kCentre = {kSize / 2.0f, kSize / 2.0f};
constexpr float kPi = 3.14159265f;

struct Box {
  float x0, y0, x1, y1;
};

Box grow(Box b, float by) { return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by}; }
Box hull(Box a, Box b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
bool contains(Box b, Vec p) { return p.x >= b.x0 && p.x <= b.x1 && p.y >= b.y0 && p.y <= b.y1; }

// A shape is a signed distance (negative inside) and a box that holds all of its inside.
struct Shape {
  Box bounds;
  std::function<float(Vec)> distance;
};

Shape circle(Vec c, float r) {
  return {{c.x - r, c.y - r, c.x + r, c.y + r}, [=](Vec p) { return length(p - c) - r; }};
}

// Close to the true distance near the curve, which is all the outlines need.
Shape ellipse(Vec c, float rx, float ry) {
  return {{c.x - rx, c.y - ry, c.x + rx, c.y + ry}, [=](Vec p) {
            const Vec q = p - c;
            const float k0 = length({q.x / rx, q.y / ry});
            const float k1 = length({q.x / (rx * rx), q.y / (ry * ry)});
            return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(rx, ry);
          }};
}

Shape rounded_box(Vec c, Vec half, float r) {
  return {{c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y}, [=](Vec p) {
            const Vec q = {std::abs(p.x - c.x) - half.x + r, std::abs(p.y - c.y) - half.y + r};
            return length({std::max(q.x, 0.0f), std::max(q.y, 0.0f)}) +
                   std::min(std::max(q.x, q.y), 0.0f) - r;
          }};
}

Shape capsule(Vec a, Vec b, float r) {
  const Box bounds = {std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r,
                      std::max(a.y, b.y) + r};
  return {bounds, [=](Vec p) {
            const Vec pa = p - a, ba = b - a;
            const float h = std::clamp(dot(pa, ba) / dot(ba, ba), 0.0f, 1.0f);
            return length(pa - ba * h) - r;
          }};
}

// Any simple polygon; `rounding` grows it by that much with round corners.
Shape polygon(std::vector<Vec> points, float rounding = 0) {
  Box bounds = {points[0].x, points[0].y, points[0].x, points[0].y};
  for (Vec v : points) bounds = hull(bounds, {v.x, v.y, v.x, v.y});
  return {grow(bounds, rounding), [points = std::move(points), rounding](Vec p) {
            float nearest = dot(p - points[0], p - points[0]);
            float sign = 1;
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
              const Vec e = points[j] - points[i], w = p - points[i];
              const Vec b = w - e * std::clamp(dot(w, e) / dot(e, e), 0.0f, 1.0f);
              nearest = std::min(nearest, dot(b, b));
              // Crossing count of a ray to the right tells inside from outside.
              const bool above = p.y >= points[i].y, below = p.y < points[j].y;
              const bool left = e.x * w.y > e.y * w.x;
              if ((above && below && left) || (!above && !below && !left)) sign = -sign;
            }
            return sign * std::sqrt(nearest) - rounding;
          }};
}

// The union of two shapes; `smooth` fills the inner corners where they meet.
Shape join(Shape a, Shape b, float smooth = 0) {
  return {grow(hull(a.bounds, b.bounds), smooth), [=](Vec p) {
            const float da = a.distance(p), db = b.distance(p);
            if (smooth <= 0) return std::min(da, db);
            const float h = std::max(smooth - std::abs(da - db), 0.0f) / smooth;
            return std::min(da, db) - h * h * smooth / 4;
          }};
}

Shape cut(Shape a, Shape b) {
  return {a.bounds, [=](Vec p) { return std::max(a.distance(p), -b.distance(p)); }};
}

Shape clip(Shape a, Shape b) {
  const Box bounds = {std::max(a.bounds.x0, b.bounds.x0), std::max(a.bounds.y0, b.bounds.y0),
                      std::min(a.bounds.x1, b.bounds.x1), std::min(a.bounds.y1, b.bounds.y1)};
  return {bounds, [=](Vec p) { return std::max(a.distance(p), b.distance(p)); }};
}

// A thick quadratic curve from a to b, bent towards `bend`.
Shape cord(Vec a, Vec bend, Vec b, float r) {
  auto at = [&](float t) {
    return a * ((1 - t) * (1 - t)) + bend * (2 * t * (1 - t)) + b * (t * t);
  };
  constexpr int kPieces = 10;
  Shape whole = capsule(a, at(1.0f / kPieces), r);
  for (int i = 1; i < kPieces; ++i)
    whole = join(whole, capsule(at(float(i) / kPieces), at(float(i + 1) / kPieces), r));
  return whole;
}

// ---- Colour

struct Rgb {
  float r, g, b;
};

Rgb operator*(Rgb c, float f) { return {c.r * f, c.g * f, c.b * f}; }
Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb mix(Rgb a, Rgb b, float t) { return a * (1 - t) + b * t; }

constexpr Rgb kInk = {46, 36, 78};
constexpr Rgb kWhite = {255, 255, 255};
constexpr float kLine = 3.5f;

using Paint = std::function<Rgb(Vec)>;

Paint flat(Rgb c) {
  return [=](Vec) { return c; };
}

// Light from above: a little brighter at `top`, darker towards `bottom`.
Paint lit(Paint base, float top, float bottom) {
  return [=](Vec p) {
    const float t = std::clamp((p.y - top) / (bottom - top), 0.0f, 1.0f);
    return base(p) * (1.14f - 0.3f * t);
  };
}
Paint lit(Rgb c, float top, float bottom) { return lit(flat(c), top, bottom); }

// A ball lit from the upper left, with a soft highlight.
Paint sphere(Paint base, Vec centre, float r) {
  const float lx = -0.45f, ly = -0.6f, lz = 0.66f;
  return [=](Vec p) {
    const Vec n = (p - centre) / r;
    const float nz = std::sqrt(std::max(0.0f, 1 - dot(n, n)));
    const float diffuse = std::max(0.0f, n.x * lx + n.y * ly + nz * lz);
    const float half_z = lz + 1, half_len = std::sqrt(lx * lx + ly * ly + half_z * half_z);
    const float facing = std::max(0.0f, (n.x * lx + n.y * ly + nz * half_z) / half_len);
    const float shine = std::pow(facing, 40.0f) * 0.55f;
    return mix(base(p) * (0.62f + 0.5f * diffuse), kWhite, shine);
  };
}
Paint sphere(Rgb c, Vec centre, float r) { return sphere(flat(c), centre, r); }

// ---- Pictures

struct Layer {
  Shape shape;
  Paint paint;
  float outline;
};

// Layers in drawing order: each is outlined in ink, then filled, over the ones before.
struct Picture {
  std::vector<Layer> layers;
  void add(Shape shape, Paint paint, float outline = kLine) {
    layers.push_back({std::move(shape), std::move(paint), outline});
  }
};

Picture game_pad() {
  Picture pad;
  const Rgb purple = {124, 98, 230}, dark = {64, 58, 92}, grey = {196, 194, 214};
  pad.add(cord({125, 76}, {124, 36}, {170, 26}, 4.5f), lit(grey, 20, 80));
  // A wide body with two grips, blended into one piece.
  const Shape body =
      join(join(rounded_box({125, 112}, {96, 44}, 40), capsule({82, 118}, {66, 170}, 34), 16),
           capsule({168, 118}, {184, 170}, 34), 16);
  pad.add(body, lit(purple, 70, 204));
  pad.add(ellipse({125, 84}, 64, 8), flat(mix(purple, kWhite, 0.38f)), 0);
  // Direction cross in a shallow well.
  pad.add(circle({76, 112}, 29), lit(mix(purple, dark, 0.45f), 83, 141), 0);
  const Shape cross = join(rounded_box({76, 112}, {23, 8}, 3), rounded_box({76, 112}, {8, 23}, 3));
  pad.add(cross, lit(dark, 89, 135), 2.5f);
  pad.add(circle({76, 112}, 4), flat(mix(dark, kWhite, 0.25f)), 0);
  // Four face buttons in a diamond.
  const Vec face = {174, 112};
  const std::pair<Vec, Rgb> buttons[] = {{{0, -19}, {80, 210, 120}},
                                         {{19, 0}, {240, 80, 96}},
                                         {{0, 19}, {80, 160, 245}},
                                         {{-19, 0}, {255, 196, 64}}};
  for (const auto& [offset, colour] : buttons)
    pad.add(circle(face + offset, 10.5f), sphere(colour, face + offset, 10.5f), 2.5f);
  // Select and start.
  for (float x : {108.0f, 142.0f})
    pad.add(capsule({x - 6, 94}, {x + 6, 94}, 4.5f), lit(grey, 89, 99), 2.5f);
  // Two thumb sticks.
  for (float x : {102.0f, 148.0f}) {
    pad.add(circle({x, 139}, 15), lit(dark, 124, 154), 2.5f);
    pad.add(circle({x, 136}, 10), sphere(mix(dark, grey, 0.5f), {x, 136}, 10), 0);
  }
  return pad;
}

Picture robot() {
  Picture bot;
  const Rgb steel = {196, 210, 228}, teal = {64, 180, 196}, orange = {250, 142, 58};
  const Rgb screen = {40, 48, 86}, glow = {120, 236, 255}, grey = {150, 160, 182};
  // Antenna.
  bot.add(capsule({125, 56}, {125, 34}, 4), lit(grey, 34, 56));
  bot.add(circle({125, 30}, 9), sphere(Rgb{240, 70, 80}, {125, 30}, 9));
  // Ears, then the head over them.
  for (float x : {62.0f, 188.0f}) bot.add(rounded_box({x, 88}, {10, 17}, 5), lit(orange, 71, 105));
  bot.add(rounded_box({125, 88}, {58, 36}, 16), lit(steel, 52, 124));
  bot.add(rounded_box({125, 88}, {45, 25}, 12), lit(screen, 63, 113), 2.5f);
  for (float x : {105.0f, 145.0f}) {
    bot.add(circle({x, 82}, 10), sphere(glow, {x, 82}, 10), 0);
    bot.add(circle({x - 3, 79}, 3), flat(kWhite), 0);
  }
  // A smile: the lower half of a thin ring.
  const Shape ring = cut(circle({125, 92}, 15), circle({125, 92}, 11));
  bot.add(clip(ring, rounded_box({125, 104}, {16, 8}, 0)), flat(glow), 0);
  // Neck and body.
  bot.add(rounded_box({125, 131}, {13, 9}, 3), lit(grey, 122, 140));
  // The left arm hangs, the right one waves.
  bot.add(capsule({80, 150}, {58, 186}, 9), lit(grey, 141, 195));
  bot.add(circle({55, 192}, 12), sphere(orange, {55, 192}, 12));
  bot.add(capsule({170, 150}, {196, 116}, 9), lit(grey, 107, 159));
  bot.add(circle({200, 108}, 12), sphere(orange, {200, 108}, 12));
  // Legs with feet.
  for (float x : {106.0f, 144.0f}) {
    bot.add(rounded_box({x, 210}, {9, 12}, 3), lit(grey, 198, 222));
    bot.add(rounded_box({x - 2, 224}, {17, 7}, 6), lit(orange, 217, 231));
  }
  bot.add(rounded_box({125, 172}, {50, 38}, 14), lit(teal, 134, 210));
  bot.add(rounded_box({125, 168}, {30, 20}, 7), lit(mix(teal, kWhite, 0.55f), 148, 188), 2.5f);
  const Rgb lights[] = {{240, 80, 96}, {255, 206, 64}, {90, 214, 120}};
  for (int i = 0; i < 3; ++i) {
    const Vec at = {110.0f + 15.0f * float(i), 162};
    bot.add(circle(at, 5.5f), sphere(lights[i], at, 5.5f), 2);
  }
  bot.add(rounded_box({125, 179}, {18, 3}, 3), flat(mix(teal, kInk, 0.5f)), 0);
  return bot;
}

// A star (radii alternating between `outer` and `inner`) or a circle (both equal), sheared by
// `slope` so that it lies on a slanted face of the block.
std::vector<Vec> on_face(Vec centre, float slope, float outer, float inner, int count) {
  std::vector<Vec> points;
  for (int i = 0; i < count; ++i) {
    const float angle = float(i) * 2 * kPi / float(count) - kPi / 2;
    const float r = i % 2 ? inner : outer;
    const Vec v = {r * std::cos(angle), r * std::sin(angle)};
    points.push_back(centre + Vec{v.x, v.y + v.x * slope});
  }
  return points;
}

// A beach ball: segments between meridians around a pole that leans towards the upper left.
Paint beach_ball(Vec centre, float r) {
  const Rgb white = {250, 250, 246};
  const Rgb segments[] = {{240, 70, 84}, white, {70, 150, 245}, white, {255, 200, 60}, white};
  // The pole and two directions square to it, as seen from the front.
  const float ax = -0.3f, ay = -0.55f, az = 0.78f;
  const float a_len = std::sqrt(ax * ax + ay * ay + az * az);
  const float px = ax / a_len, py = ay / a_len, pz = az / a_len;
  const float ux_len = std::sqrt(pz * pz + px * px);
  const float ux = pz / ux_len, uz = -px / ux_len;
  const float vx = py * uz, vy = pz * ux - px * uz, vz = -py * ux;
  return [=](Vec p) {
    const Vec n = (p - centre) / r;
    const float nz = std::sqrt(std::max(0.0f, 1 - dot(n, n)));
    const float height = n.x * px + n.y * py + nz * pz;
    if (height > 0.972f) return white;
    if (height > 0.962f) return kInk;
    const float longitude = std::atan2(n.x * vx + n.y * vy + nz * vz, n.x * ux + nz * uz) + kPi;
    return segments[(int(longitude / (kPi / 3)) + 2) % 6];
  };
}

Picture toys() {
  Picture toys;
  // A wooden block seen from above a corner: top, left and right faces.
  const Vec top = {82, 42}, right = {134, 66}, front = {82, 90}, left = {30, 66};
  const Vec drop = {0, 58};
  const Rgb blue = {72, 142, 240};
  toys.add(polygon({left, front, front + drop, left + drop}, 2), lit(blue, 66, 148));
  toys.add(polygon({front, right, right + drop, front + drop}, 2),
           lit(mix(blue, kInk, 0.28f), 66, 148));
  toys.add(polygon({top, right, front, left}, 2), flat(mix(blue, kWhite, 0.35f)));
  const float face_slope = (right.y - front.y) / (right.x - front.x);
  toys.add(polygon(on_face({56, 108}, -face_slope, 21, 9, 10), 1), flat({255, 206, 64}), 2.5f);
  toys.add(polygon(on_face({108, 108}, face_slope, 13, 13, 32)), flat({240, 80, 96}), 2.5f);
  // The ball, in front of the block.
  const Vec ball = {172, 146};
  toys.add(circle(ball, 55), sphere(beach_ball(ball, 55), ball, 55));
  // A spinning top on its point, with a knob to twist.
  const Vec spin = {72, 170};
  toys.add(capsule(spin + Vec{0, -6}, spin + Vec{0, -32}, 6), lit(Rgb{170, 110, 60}, 136, 170));
  toys.add(circle(spin + Vec{0, -36}, 8), sphere(Rgb{190, 124, 66}, spin + Vec{0, -36}, 8));
  const Rgb stripes[] = {{250, 130, 60}, {96, 200, 120}};
  const Paint striped = [=](Vec p) { return stripes[int((p.y - spin.y + 40) / 9) % 2]; };
  const Shape body = join(
      ellipse(spin, 42, 13),
      polygon({spin + Vec{-38, 4}, spin + Vec{38, 4}, spin + Vec{4, 48}, spin + Vec{-4, 48}}, 3),
      10);
  toys.add(body, lit(striped, spin.y - 13, spin.y + 50));
  toys.add(ellipse(spin + Vec{0, -3}, 30, 7), flat(mix(stripes[0], kWhite, 0.4f)), 0);
  return toys;
}

// ---- Looks and drawing

struct Look {
  const char* suffix;  // added to the picture's name in the file name
  Vec shift;           // where the picture moves, in pixels
  float scale;         // about the centre of the image
  float light;         // above 0 brighter, below 0 darker
  float glow;          // width of the lit ring around the outline, 0 for none
  Vec shadow;          // where the cast shadow falls, relative to the picture
};

// Hover lifts the picture towards the viewer and lights it; pressed pushes it into its shadow.
constexpr Look kLooks[] = {
    {"", {0, 0}, 1.0f, 0.0f, 0.0f, {5, 6}},
    {"2", {-2, -3}, 1.03f, 0.16f, 6.0f, {8, 10}},
    {"3", {4, 5}, 0.96f, -0.28f, 0.0f, {1, 1}},
};

constexpr Rgb kShadow = {168, 150, 40};
constexpr Rgb kGlowInner = {255, 255, 255};
constexpr Rgb kGlowOuter = {255, 236, 150};

// Light scales the colour, so dark parts stay dark, plus a touch of white to lift black too.
Rgb adjust(Rgb c, float light) {
  return light >= 0 ? c * (1 + light) + kWhite * (light / 4) : c * (1 + light);
}

// Distance from p to the picture's outer edge, ink included; `reach` bounds the search.
float silhouette(const Picture& picture, Vec p, float reach) {
  float nearest = reach + 1;
  for (const Layer& layer : picture.layers) {
    // The smooth joins pull a distance in a little beyond a box; the margin covers it.
    if (!contains(grow(layer.shape.bounds, layer.outline + reach + 4), p)) continue;
    nearest = std::min(nearest, layer.shape.distance(p) - layer.outline);
  }
  return nearest;
}

// The colour at point q of the image, or nothing where the background shows.
std::optional<Rgb> sample(const Picture& picture, const Look& look, Vec q) {
  const Vec p = (q - kCentre - look.shift) / look.scale + kCentre;
  for (auto layer = picture.layers.rbegin(); layer != picture.layers.rend(); ++layer) {
    if (!contains(grow(layer->shape.bounds, layer->outline), p)) continue;
    const float d = layer->shape.distance(p);
    if (d <= 0) return adjust(layer->paint(p), look.light);
    if (d <= layer->outline) return kInk;
  }
  const float reach = look.glow / look.scale;
  if (reach > 0) {
    const float d = silhouette(picture, p, reach);
    if (d <= reach) return mix(kGlowInner, kGlowOuter, std::max(d, 0.0f) / reach);
  }
  if (silhouette(picture, p - look.shadow / look.scale, 0) <= 0) return kShadow;
  return std::nullopt;
}

using Pixels = std::vector<uint8_t>;  // kSize * kSize RGBA, rows from the top

Pixels draw(const Picture& picture, const Look& look) {
  Pixels pixels(size_t(kSize) * kSize * 4, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      int covered = 0;
      Rgb sum = {0, 0, 0};
      for (int sy = 0; sy < kSubsamples; ++sy)
        for (int sx = 0; sx < kSubsamples; ++sx) {
          const Vec q = {float(x) + (float(sx) + 0.5f) / kSubsamples,
                         float(y) + (float(sy) + 0.5f) / kSubsamples};
          if (const std::optional<Rgb> c = sample(picture, look, q)) {
            ++covered;
            sum = sum + *c;
          }
        }
      // The renderer's alpha test drops partial alpha: a pixel is in or out, by majority.
      if (2 * covered < kSubsamples * kSubsamples) continue;
      const Rgb c = sum * (1.0f / float(covered));
      uint8_t* out = &pixels[(size_t(y) * kSize + x) * 4];
      out[0] = uint8_t(std::clamp(std::lround(c.r), 0L, 255L));
      out[1] = uint8_t(std::clamp(std::lround(c.g), 0L, 255L));
      out[2] = uint8_t(std::clamp(std::lround(c.b), 0L, 255L));
      out[3] = 255;
    }
  return pixels;
}

// Transparent pixels beside the edge take their neighbours' colour, so that filtering a scaled
// image does not pull black into the outline.
void bleed_edge_colour(Pixels& pixels) {
  const Pixels source = pixels;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      uint8_t* out = &pixels[(size_t(y) * kSize + x) * 4];
      if (out[3] != 0) continue;
      int count = 0, sum[3] = {0, 0, 0};
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= kSize || ny >= kSize) continue;
          const uint8_t* in = &source[(size_t(ny) * kSize + nx) * 4];
          if (in[3] == 0) continue;
          ++count;
          for (int i = 0; i < 3; ++i) sum[i] += in[i];
        }
      for (int i = 0; count > 0 && i < 3; ++i) out[i] = uint8_t(sum[i] / count);
    }
}

bool write_png(const std::string& path, const Pixels& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kSize;
  image.height = kSize;
  image.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), kSize * 4, nullptr))
    return true;
  std::fprintf(stderr, "make_images: cannot write %s: %s\n", path.c_str(), image.message);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) {
    std::fprintf(stderr, "make_images: cannot create %s: %s\n", argv[1], error.message().c_str());
    return 1;
  }
  const std::pair<const char*, Picture> pictures[] = {
      {"game", game_pad()}, {"robot", robot()}, {"toys", toys()}};
  for (const auto& [name, picture] : pictures)
    for (const Look& look : kLooks) {
      Pixels pixels = draw(picture, look);
      bleed_edge_colour(pixels);
      const std::string file = std::string(name) + look.suffix + ".png";
      if (!write_png((dir / file).string(), pixels)) return 1;
    }
  return 0;
}
