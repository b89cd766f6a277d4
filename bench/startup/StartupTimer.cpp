// Times one start of a program from exec until its window is on the screen and painted: it
// watches the X server for the program's top-level window to be mapped, then reads one pixel of
// the window (its centre unless told) until it shows the colour the program paints.
//   startup_timer [--at X,Y] [--rss] [--maps FILE] RRGGBB PROGRAM [ARGS...]
// prints the milliseconds (with --rss, then the resident memory in kB a moment after the first
// frame), then ends the program. --maps copies the program's memory map at the first frame.
#include "bench/common/LaunchedProgram.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kGiveUp = std::chrono::seconds(30);

struct Options {
	int x = -1; // the window's centre when negative
	int y = -1;
	bool rss = false;
	const char* maps = nullptr;
	unsigned long colour = 0;
	char** program = nullptr;
};

// Whether the pixel shows the colour; errors (the window not yet drawable) are false.
bool ShowsColour(Display* display, Window window, const Options& options)
{
	XWindowAttributes attributes;
	if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
		return false;
	const int x = options.x >= 0 ? options.x : attributes.width / 2;
	const int y = options.y >= 0 ? options.y : attributes.height / 2;
	if (x >= attributes.width || y >= attributes.height)
		return false;
	XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
	if (image == nullptr)
		return false;
	const bool match = (XGetPixel(image, 0, 0) & 0xffffff) == options.colour;
	XDestroyImage(image);
	return match;
}

int IgnoreErrors(Display*, XErrorEvent*)
{
	return 0;
}

// The program's resident set in kB, from /proc; -1 when it cannot be read.
long ResidentKb(pid_t pid)
{
	std::ifstream status("/proc/" + std::to_string(pid) + "/status");
	for (std::string line; std::getline(status, line);) {
		if (line.rfind("VmRSS:", 0) == 0)
			return std::strtol(line.c_str() + 6, nullptr, 10);
	}
	return -1;
}

void CopyMaps(pid_t pid, const char* to)
{
	std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
	std::ofstream(to) << maps.rdbuf();
}

bool ParseOptions(int argc, char** argv, Options* options)
{
	int i = 1;
	for (; i < argc && argv[i][0] == '-'; i++) {
		if (std::strcmp(argv[i], "--at") == 0 && i + 1 < argc &&
		    std::sscanf(argv[i + 1], "%d,%d", &options->x, &options->y) == 2)
			i++;
		else if (std::strcmp(argv[i], "--rss") == 0)
			options->rss = true;
		else if (std::strcmp(argv[i], "--maps") == 0 && i + 1 < argc)
			options->maps = argv[++i];
		else
			return false;
	}
	if (argc - i < 2)
		return false;
	options->colour = std::strtoul(argv[i], nullptr, 16);
	options->program = argv + i + 1;
	return true;
}

} // namespace

int main(int argc, char** argv)
{
	Options options;
	if (!ParseOptions(argc, argv, &options)) {
		std::fprintf(stderr,
		             "usage: %s [--at X,Y] [--rss] [--maps FILE] RRGGBB PROGRAM [ARGS...]\n",
		             argv[0]);
		return 2;
	}
	Display* display = XOpenDisplay(nullptr);
	if (display == nullptr) {
		std::fprintf(stderr, "startup_timer: no display\n");
		return 2;
	}
	XSetErrorHandler(IgnoreErrors);
	XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
	XSync(display, False);

	const Clock::time_point start = Clock::now();
	const pid_t pid = LaunchQuietly(options.program);
	const Clock::time_point deadline = start + kGiveUp;
	const Window window = WaitForTopLevelMap(display, deadline);
	bool painted = false;
	while (window != None && !painted && Clock::now() < deadline) {
		painted = ShowsColour(display, window, options);
		if (!painted)
			std::this_thread::sleep_for(std::chrono::microseconds(200));
	}
	const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
	if (painted && options.maps != nullptr)
		CopyMaps(pid, options.maps);
	long resident = -1;
	if (painted && options.rss) {
		// A moment for the program to settle after its first frame.
		std::this_thread::sleep_for(std::chrono::milliseconds(500));
		resident = ResidentKb(pid);
	}
	kill(pid, SIGKILL);
	waitpid(pid, nullptr, 0);
	XCloseDisplay(display);
	if (!painted) {
		std::fprintf(stderr, "startup_timer: %s never showed its window\n", options.program[0]);
		return 1;
	}
	if (options.rss)
		std::printf("%.2f %ld\n", elapsed, resident);
	else
		std::printf("%.2f\n", elapsed);
	return 0;
}
