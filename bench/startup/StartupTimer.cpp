// Times one start of a program from exec until its window is on the screen and painted: it
// watches the X server for the program's top-level window to be mapped, then reads the
// window's centre pixel until it shows the colour the program paints.
//   startup_timer RRGGBB PROGRAM [ARGS...]   prints the milliseconds, then ends the program.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kGiveUp = std::chrono::seconds(30);

pid_t Launch(char** argv)
{
	const pid_t pid = fork();
	if (pid == 0) {
		execvp(argv[0], argv);
		_exit(127);
	}
	return pid;
}

// The first top-level window mapped after the program started, or None after the deadline.
Window WaitForMap(Display* display, Clock::time_point deadline)
{
	while (Clock::now() < deadline) {
		while (XPending(display) > 0) {
			XEvent event;
			XNextEvent(display, &event);
			if (event.type == MapNotify && !event.xmap.override_redirect)
				return event.xmap.window;
		}
		std::this_thread::sleep_for(std::chrono::microseconds(200));
	}
	return None;
}

// Whether the window's centre shows the colour; errors (the window not yet drawable) are false.
bool ShowsColour(Display* display, Window window, unsigned long colour)
{
	XWindowAttributes attributes;
	if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
		return false;
	XImage* image = XGetImage(display, window, attributes.width / 2, attributes.height / 2, 1, 1,
	                          AllPlanes, ZPixmap);
	if (image == nullptr)
		return false;
	const bool match = (XGetPixel(image, 0, 0) & 0xffffff) == colour;
	XDestroyImage(image);
	return match;
}

int IgnoreErrors(Display*, XErrorEvent*)
{
	return 0;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc < 3) {
		std::fprintf(stderr, "usage: %s RRGGBB PROGRAM [ARGS...]\n", argv[0]);
		return 2;
	}
	const unsigned long colour = std::strtoul(argv[1], nullptr, 16);
	Display* display = XOpenDisplay(nullptr);
	if (display == nullptr) {
		std::fprintf(stderr, "startup_timer: no display\n");
		return 2;
	}
	XSetErrorHandler(IgnoreErrors);
	XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
	XSync(display, False);

	const Clock::time_point start = Clock::now();
	const pid_t pid = Launch(argv + 2);
	const Clock::time_point deadline = start + kGiveUp;
	const Window window = WaitForMap(display, deadline);
	bool painted = false;
	while (window != None && !painted && Clock::now() < deadline) {
		painted = ShowsColour(display, window, colour);
		if (!painted)
			std::this_thread::sleep_for(std::chrono::microseconds(200));
	}
	const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
	kill(pid, SIGKILL);
	waitpid(pid, nullptr, 0);
	XCloseDisplay(display);
	if (!painted) {
		std::fprintf(stderr, "startup_timer: %s never showed its window\n", argv[2]);
		return 1;
	}
	std::printf("%.2f\n", elapsed);
	return 0;
}
