// tools/x11_close.cpp: asks the windows with a given title to close, as a window manager does
// when the user clicks the close box: a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW.
// Usage: x11_close TITLE
// Exit status: 0 when at least one window was asked, 1 when none has the title, 2 on misuse or
// when the display cannot be opened.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

struct Atoms {
  Atom protocols, delete_window, net_wm_name;
};

// Windows come and go while the tree is walked; a request on a vanished one is no failure.
int ignore_errors(Display*, XErrorEvent*) { return 0; }

bool property_equals(Display* display, Window window, Atom property, std::string_view title) {
  XTextProperty text{};
  if (!XGetTextProperty(display, window, &text, property) || !text.value) return false;
  const bool equal = text.format == 8 && text.nitems == title.size() &&
                     std::memcmp(text.value, title.data(), title.size()) == 0;
  XFree(text.value);
  return equal;
}

// WM_NAME is in the locale's encoding, _NET_WM_NAME in UTF-8; either may carry the title.
bool has_title(Display* display, Window window, const Atoms& atoms, std::string_view title) {
  return property_equals(display, window, XA_WM_NAME, title) ||
         property_equals(display, window, atoms.net_wm_name, title);
}

bool takes_delete_window(Display* display, Window window, const Atoms& atoms) {
  Atom* protocols = nullptr;
  int count = 0;
  if (!XGetWMProtocols(display, window, &protocols, &count)) return false;
  bool found = false;
  for (int i = 0; i < count; ++i) found = found || protocols[i] == atoms.delete_window;
  XFree(protocols);
  return found;
}

void send_delete_window(Display* display, Window window, const Atoms& atoms) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = atoms.protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(atoms.delete_window);
  event.xclient.data.l[1] = CurrentTime;
  // An empty event mask delivers the event to the client that created the window.
  XSendEvent(display, window, False, NoEventMask, &event);
}

// Visits every window below `parent`, at all depths: toolkits often put the title on a window
// nested inside the one a window manager reparents.
int close_titled(Display* display, Window parent, const Atoms& atoms, std::string_view title) {
  Window root = 0, up = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
  int asked = 0;
  for (unsigned i = 0; i < count; ++i) {
    const Window window = children[i];
    if (has_title(display, window, atoms, title)) {
      if (takes_delete_window(display, window, atoms)) {
        send_delete_window(display, window, atoms);
        ++asked;
      } else {
        std::fprintf(stderr,
                     "x11_close: window 0x%lx has the title but does not take "
                     "WM_DELETE_WINDOW\n",
                     window);
      }
    }
    asked += close_titled(display, window, atoms, title);
  }
  if (children) XFree(children);
  return asked;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s TITLE\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "x11_close: cannot open display \"%s\"\n", XDisplayName(nullptr));
    return 2;
  }
  XSetErrorHandler(ignore_errors);
  const Atoms atoms = {XInternAtom(display, "WM_PROTOCOLS", False),
                       XInternAtom(display, "WM_DELETE_WINDOW", False),
                       XInternAtom(display, "_NET_WM_NAME", False)};
  const int asked = close_titled(display, DefaultRootWindow(display), atoms, argv[1]);
  // The messages are on the server once the round trip returns.
  XSync(display, False);
  XCloseDisplay(display);
  if (asked == 0) {
    std::fprintf(stderr, "x11_close: no window titled \"%s\"\n", argv[1]);
    return 1;
  }
  return 0;
}
