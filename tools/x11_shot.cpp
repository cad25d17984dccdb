// tools/x11_shot.cpp: saves what the X server shows of a window, or of the whole screen, as an
// RGB PNG.
// Usage: x11_shot [--title TITLE | --id WINDOW] [--changed-from PNG] [--timeout SECONDS] OUT.png
// With --changed-from it waits until the picture differs from that file (at least one pixel, or
// the size), and with neither a title nor an id it takes the root window. A window whose picture
// is still wholly black has not drawn a frame yet and is waited for too.
// Exit status: 0 when saved, 1 when the window was not found or nothing changed in time, 2 on
// misuse, a missing display (or one without the DAMAGE extension) or a file that cannot be
// written.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <png.h>
#include <poll.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // rows top first
  friend bool operator==(const Picture&, const Picture&) = default;
};

struct Options {
  std::string title, out, changed_from;
  Window id = 0;
  double timeout = 10;
};

int ignore_errors(Display*, XErrorEvent*) { return 0; }

bool has_title(Display* display, Window window, Atom net_wm_name, std::string_view title) {
  for (Atom property : {Atom(XA_WM_NAME), net_wm_name}) {
    XTextProperty text{};
    if (!XGetTextProperty(display, window, &text, property) || !text.value) continue;
    const bool equal = text.format == 8 && text.nitems == title.size() &&
                       std::memcmp(text.value, title.data(), title.size()) == 0;
    XFree(text.value);
    if (equal) return true;
  }
  return false;
}

// Toolkits may put the title on a nested window, so every depth is searched. Every window met is
// watched for new children and changed properties before it is read, so a title given after the
// search wakes the next one.
Window find_titled(Display* display, Window parent, Atom net_wm_name, std::string_view title) {
  Window root = 0, up = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    XSelectInput(display, children[i], SubstructureNotifyMask | PropertyChangeMask);
    if (has_title(display, children[i], net_wm_name, title))
      found = children[i];
    else
      found = find_titled(display, children[i], net_wm_name, title);
  }
  if (children) XFree(children);
  return found;
}

int channel(unsigned long pixel, unsigned long mask) {
  if (!mask) return 0;
  int shift = 0;
  while (!(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return int(((pixel >> shift) & mask) * 255 / mask);
}

std::optional<Picture> grab(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return std::nullopt;
  XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width),
                            unsigned(attributes.height), AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  Picture picture{attributes.width, attributes.height, {}};
  picture.rgb.reserve(size_t(picture.width) * size_t(picture.height) * 3);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      picture.rgb.push_back(uint8_t(channel(pixel, image->red_mask)));
      picture.rgb.push_back(uint8_t(channel(pixel, image->green_mask)));
      picture.rgb.push_back(uint8_t(channel(pixel, image->blue_mask)));
    }
  }
  XDestroyImage(image);
  return picture;
}

bool all_black(const Picture& picture) {
  for (uint8_t c : picture.rgb)
    if (c) return false;
  return true;
}

std::optional<Picture> read_png(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  Picture picture{int(image.width), int(image.height), {}};
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) return std::nullopt;
  return picture;
}

bool write_png(const std::string& path, const Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(picture.width);
  image.height = png_uint_32(picture.height);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(), 0, nullptr) != 0;
}

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The next event from the server, or nothing once the deadline has passed.
std::optional<XEvent> next_event(Display* display, double deadline) {
  while (!XPending(display)) {
    const double left = deadline - now();
    if (left <= 0) return std::nullopt;
    pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, int(left * 1000) + 1);
  }
  XEvent event;
  XNextEvent(display, &event);
  return event;
}

std::optional<Options> parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--title" && has_value) {
      options.title = argv[++i];
    } else if (arg == "--id" && has_value) {
      options.id = Window(std::strtoul(argv[++i], nullptr, 0));
    } else if (arg == "--changed-from" && has_value) {
      options.changed_from = argv[++i];
    } else if (arg == "--timeout" && has_value) {
      options.timeout = std::atof(argv[++i]);
    } else if (options.out.empty() && !arg.starts_with("--")) {
      options.out = arg;
    } else {
      return std::nullopt;
    }
  }
  if (options.out.empty()) return std::nullopt;
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = parse(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: %s [--title TITLE | --id WINDOW] [--changed-from PNG] "
                 "[--timeout SECONDS] OUT.png\n",
                 argv[0]);
    return 2;
  }
  std::optional<Picture> before;
  if (!options->changed_from.empty() && !(before = read_png(options->changed_from))) {
    std::fprintf(stderr, "x11_shot: cannot read %s\n", options->changed_from.c_str());
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "x11_shot: cannot open display \"%s\"\n", XDisplayName(nullptr));
    return 2;
  }
  // The window may vanish between finding and reading it; that reads as not found.
  XSetErrorHandler(ignore_errors);
  const Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);

  int damage_event = 0, damage_error = 0;
  if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
    std::fprintf(stderr, "x11_shot: the X server has no DAMAGE extension\n");
    XCloseDisplay(display);
    return 2;
  }

  // The picture is read again whenever the server says something changed: the window was drawn
  // into (DAMAGE), or a window came, went or was renamed while the titled one is looked for.
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  const double deadline = now() + options->timeout;
  std::optional<Picture> picture;
  Window window = 0;
  Damage damage = 0;
  bool ready = false;
  for (;;) {
    if (!window) {
      window = options->id ? options->id : root;
      if (!options->title.empty()) window = find_titled(display, root, net_wm_name, options->title);
      if (window && window != root) XSelectInput(display, window, StructureNotifyMask);
      // What is drawn from here on is reported once, until the report is taken back below.
      if (window) damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    }
    if (window) picture = grab(display, window);
    ready = picture && !all_black(*picture) && (!before || !(*picture == *before));
    if (ready) break;
    const std::optional<XEvent> event = next_event(display, deadline);
    if (!event) break;
    if (event->type == DestroyNotify && event->xdestroywindow.window == window) {
      // Its damage went with it.
      window = 0;
      damage = 0;
      picture.reset();
    } else if (damage) {
      XDamageSubtract(display, damage, None, None);
    }
  }
  XCloseDisplay(display);
  if (!ready) {
    std::fprintf(stderr, "x11_shot: no new picture of the window within %g s\n", options->timeout);
    return 1;
  }
  if (!write_png(options->out, *picture)) {
    std::fprintf(stderr, "x11_shot: cannot write %s\n", options->out.c_str());
    return 2;
  }
  return 0;
}
