/* Measures how long a program takes from its start to its first window
 * (mode "map") or to the first frame of its window that equals a reference
 * (mode "frame": the window's pixels are compared with the checksum given).
 *   firstframe map CLASS TIMEOUT_MS -- COMMAND ARGS...
 *   firstframe frame CLASS TIMEOUT_MS CHECKSUM -- COMMAND ARGS...
 *   firstframe checksum CLASS SETTLE_MS -- COMMAND ARGS...
 * Prints milliseconds (or the checksum) on standard output. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

/* The first viewable window of the class, searched from the root down. */
static Window Find(Display* d, Window w, const char* cls) {
    XClassHint hint;
    if (XGetClassHint(d, w, &hint)) {
        int match = (hint.res_class && strcasecmp(hint.res_class, cls) == 0) ||
                    (hint.res_name && strcasecmp(hint.res_name, cls) == 0);
        XFree(hint.res_name);
        XFree(hint.res_class);
        XWindowAttributes a;
        if (match && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && a.class == InputOutput &&
            a.width > 1)
            return w;
    }
    Window root, parent, *kids = NULL;
    unsigned n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &kids, &n)) {
        for (unsigned i = 0; i < n && !found; i++) found = Find(d, kids[i], cls);
        if (kids) XFree(kids);
    }
    return found;
}

static unsigned long Checksum(Display* d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.class != InputOutput) return 0;
    /* Read through the root window: what is on the screen there. */
    int x, y;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    XImage* img = XGetImage(d, DefaultRootWindow(d), x, y, a.width, a.height, AllPlanes, ZPixmap);
    if (!img) return 0;
    unsigned long h = 5381;
    for (int y = 0; y < a.height; y++)
        for (int x = 0; x < a.width; x++) h = h * 33 ^ XGetPixel(img, x, y);
    XDestroyImage(img);
    return h;
}

static int Ignore(Display* d, XErrorEvent* e) {
    (void)d, (void)e;
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 5) return 2;
    const char* mode = argv[1];
    const char* cls = argv[2];
    double limit = atof(argv[3]);
    unsigned long want = 0;
    int cmd = 4;
    if (strcmp(mode, "frame") == 0) want = strtoul(argv[cmd++], NULL, 10);
    if (cmd >= argc || strcmp(argv[cmd], "--") != 0) return 2;
    cmd++;
    Display* d = XOpenDisplay(NULL);
    if (!d) return 3;
    XSetErrorHandler(Ignore);
    double start = Now();
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[cmd], argv + cmd);
        _exit(127);
    }
    int result = 1;
    Window w = 0;
    while (Now() - start < limit + (strcmp(mode, "checksum") == 0 ? 10000 : 0)) {
        if (!w) w = Find(d, DefaultRootWindow(d), cls);
        if (w && strcmp(mode, "map") == 0) {
            printf("%.1f\n", Now() - start);
            result = 0;
            break;
        }
        if (w && strcmp(mode, "frame") == 0 && Checksum(d, w) == want) {
            printf("%.1f\n", Now() - start);
            result = 0;
            break;
        }
        if (w && strcmp(mode, "checksum") == 0 && Now() - start > limit) {
            printf("%lu\n", Checksum(d, w));
            result = 0;
            break;
        }
        usleep(1000);
    }
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    XCloseDisplay(d);
    return result;
}
