// Times how long the screen takes to answer a command: it runs the command to its end, then
// reads one pixel of the root window until it shows the colour.
//   shelf_pixel_timer X,Y RRGGBB COMMAND [ARGS...]
// prints the milliseconds from the command's end to the colour, as the X server shows it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kGiveUp = std::chrono::seconds(30);

bool RunToEnd(char** argv)
{
	const pid_t pid = fork();
	if (pid == 0) {
		execvp(argv[0], argv);
		_exit(127);
	}
	int status = 0;
	return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
	       WEXITSTATUS(status) == 0;
}

bool ShowsColour(Display* display, int x, int y, unsigned long colour)
{
	XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
	if (image == nullptr)
		return false;
	const bool match = (XGetPixel(image, 0, 0) & 0xffffff) == colour;
	XDestroyImage(image);
	return match;
}

} // namespace

int main(int argc, char** argv)
{
	int x = 0, y = 0;
	if (argc < 4 || std::sscanf(argv[1], "%d,%d", &x, &y) != 2) {
		std::fprintf(stderr, "usage: %s X,Y RRGGBB COMMAND [ARGS...]\n", argv[0]);
		return 2;
	}
	const unsigned long colour = std::strtoul(argv[2], nullptr, 16);
	Display* display = XOpenDisplay(nullptr);
	if (display == nullptr) {
		std::fprintf(stderr, "shelf_pixel_timer: no display\n");
		return 2;
	}
	if (!RunToEnd(argv + 3)) {
		std::fprintf(stderr, "shelf_pixel_timer: %s failed\n", argv[3]);
		return 1;
	}
	const Clock::time_point start = Clock::now();
	bool shown = false;
	while (!shown && Clock::now() < start + kGiveUp) {
		shown = ShowsColour(display, x, y, colour);
		if (!shown)
			std::this_thread::sleep_for(std::chrono::microseconds(200));
	}
	const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
	XCloseDisplay(display);
	if (!shown) {
		std::fprintf(stderr, "shelf_pixel_timer: the pixel never showed the colour\n");
		return 1;
	}
	std::printf("%.2f\n", elapsed);
	return 0;
}
