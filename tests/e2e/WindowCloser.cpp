// window-closer CLIENT WORKDIR: inside an X session (xvfb-run), starts
// tn-client with a window, waits until the window shows the logo, closes the
// window as a person would (the window manager's delete message) and checks
// that the client then ends with status 0. Exit 0 when all of that happened.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Windows come and go while the client starts (SDL makes and drops helper
// windows): an X error about one that is already gone is not fatal here.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

Window FindWindow(Display* display, Window root, const char* name)
{
    Window parent, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* title = nullptr;
        XWindowAttributes a;
        if (XFetchName(display, children[i], &title) && title && std::strcmp(title, name) == 0 &&
            XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable)
            found = children[i];
        if (title) XFree(title);
        if (!found) found = FindWindow(display, children[i], name);
    }
    if (children) XFree(children);
    return found;
}

// The logo stands on a white ground: the middle of the window shows white
// and a colour that is neither white nor black.
bool ShowsTheLogo(Display* display, Window window)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, window, &a) || a.width < 10 || a.height < 10) return false;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                              AllPlanes, ZPixmap);
    if (!image) return false;
    bool white = false, colour = false;
    for (int y = a.height / 4; y < a.height * 3 / 4; y += 4)
        for (int x = a.width / 8; x < a.width * 7 / 8; x += 4) {
            unsigned long p = XGetPixel(image, x, y);
            unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            if (r > 245 && g > 245 && b > 245) white = true;
            else if (r + g + b > 60 && !(r == g && g == b)) colour = true;
        }
    XDestroyImage(image);
    return white && colour;
}

int Fail(pid_t child, const char* why)
{
    std::fprintf(stderr, "window-closer: %s\n", why);
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) return std::fprintf(stderr, "usage: window-closer CLIENT WORKDIR\n"), 2;
    std::string dataDir = std::string(argv[2]) + "/data";
    pid_t child = fork();
    if (child == 0) {
        // At most about 120 s of frames, should the close never arrive.
        execl(argv[1], argv[1], "--data-dir", dataDir.c_str(), "--max-frames", "7200", static_cast<char*>(nullptr));
        _exit(127);
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) return Fail(child, "no X display");
    XSetErrorHandler(IgnoreXErrors);

    auto deadline = Clock::now() + std::chrono::seconds(60);  // a loaded machine starts slowly
    Window window = 0;
    while (!(window = FindWindow(display, DefaultRootWindow(display), "tn-client"))) {
        if (Clock::now() > deadline) return Fail(child, "no window appeared");
        if (waitpid(child, nullptr, WNOHANG) == child) return Fail(-1, "the client ended before it showed a window");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    while (!ShowsTheLogo(display, window)) {
        if (Clock::now() > deadline) return Fail(child, "the window never showed the logo");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::printf("window-closer: the window shows the logo; closing it\n");

    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &close);
    XFlush(display);

    auto closing = Clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) != child) {
        if (Clock::now() > closing) return Fail(child, "the client did not end after its window was closed");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XCloseDisplay(display);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Fail(-1, "the client did not end cleanly");
    std::printf("window-closer: the client ended cleanly\n");
    return 0;
}
