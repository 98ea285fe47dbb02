// Pretends a window manager of the given name runs on $DISPLAY (the EWMH check window), then
// runs the command and returns its exit status: fake_wm NAME COMMAND [ARGS...]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

// Publishes the name on a tiny unmapped window, points the root window at it, and only then forks
// the command. The parent keeps its display connection open while it waits, because the check
// window lives no longer than that connection. A command that does not exit normally is reported
// as 128.
int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: fake_wm NAME COMMAND [ARGS...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    fprintf(stderr, "fake_wm: no display\n");
    return 2;
  }
  Window root = DefaultRootWindow(display);
  Window check = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
  Atom supporting = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom wmName = XInternAtom(display, "_NET_WM_NAME", False);
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  // The window also names itself, which is how EWMH clients tell a live check window from a stale
  // id.
  XChangeProperty(display, check, supporting, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&check), 1);
  XChangeProperty(display, check, wmName, utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(argv[1]), strlen(argv[1]));
  XChangeProperty(display, root, supporting, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&check), 1);
  // Waits until the server has handled the requests, so the command finds the properties from its
  // first query.
  XSync(display, False);

  pid_t child = fork();
  if (child == 0) {
    execvp(argv[2], argv + 2);
    // Reached only if execvp fails; _exit skips the exit handlers and stdio buffers inherited from
    // the parent.
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  XDeleteProperty(display, root, supporting);
  XDestroyWindow(display, check);
  XCloseDisplay(display);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}
