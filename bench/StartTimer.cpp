// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and reports, from outside, how long it took until its first window was mapped
// and how much resident memory it holds a second later:
//   start_timer [--override-redirect] PROGRAM [ARGS...]  ->  "<milliseconds> <resident kB>"
// It watches the display from one connection opened before the start, so no polling and no
// second X client start-up is counted. Windows that bypass the window manager count only with
// --override-redirect: wine maps its windows so when it manages none itself
// (scripts/wine-prefix.sh).
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

long ResidentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char *argv[]) {
    int first = 1;
    const bool overrideRedirect = argc > 1 && std::string(argv[1]) == "--override-redirect";
    if (overrideRedirect) {
        ++first;
    }
    if (argc <= first) {
        std::fprintf(stderr, "usage: start_timer [--override-redirect] PROGRAM [ARGS...]\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "start_timer: no display\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[first], argv + first);
        _exit(127);
    }
    for (XEvent event;;) {
        XNextEvent(display, &event);
        if (event.type == MapNotify && (overrideRedirect || !event.xmap.override_redirect)) {
            break;
        }
    }
    const auto mapped = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long resident = ResidentKilobytes(child);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    std::printf("%lld %ld\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(mapped - start).count()),
                resident);
    return 0;
}
