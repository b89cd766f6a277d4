// Times keys from outside the program, as the user sees them: it starts the program, waits for
// its window's first frame, then sends key presses with the X test extension and watches the
// window's damage (the X damage extension). For each timed key it prints the milliseconds from
// the press to the window's first damage and to the last damage of the burst that follows (the
// burst ends after a quiet spell), and the processor time the program spent meanwhile: its own
// work on the key, without the waits for the X server and for the processor.
//   keys_timer [--presses N] PROGRAM [ARGS...]
// prints one line per timed key, "CASE FIRST_MS BURST_MS PROCESSOR_US":
//   first   the first key after the first frame (a digit, on an empty display)
//   opening each key of "1234*6789=" typed next, once a start: the first keys that draw their
//           glyphs at places new to the process
//   digit   a digit on an empty display
//   bs      Backspace after "12345"
//   equals  "=" after "12345*6789"
// N presses of each of the last three (default 50), taking turns. Before each timed key the
// display is prepared with untimed keys (Escape clears it) and the window left to settle.
#include "bench/common/LaunchedProgram.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;
constexpr auto kGiveUp = std::chrono::seconds(30);
// No damage for this long ends a burst of drawing.
constexpr auto kQuiet = std::chrono::milliseconds(40);
// A key that damages nothing within this time is reported as a failure.
constexpr auto kKeyGiveUp = std::chrono::seconds(2);
// Settling time after the first frame, before the first key.
constexpr auto kSettle = std::chrono::milliseconds(300);

struct Case {
	const char* name;
	const char* prepare; // typed untimed after Escape
	KeySym key;
};

// Typed key by key after the first key.
constexpr char kOpening[] = "1234*6789=";

const Case sCases[] = {
    {"digit", "", XK_5},
    {"bs", "12345", XK_BackSpace},
    {"equals", "12345*6789", XK_equal},
};

struct Burst {
	bool damaged = false;
	Clock::time_point first;
	Clock::time_point last;
	long long processorNs = -1; // the program's, from the press to the burst's end
};

class KeyTimer {
public:
	KeyTimer(Display* display, int damageEvent, pid_t program)
	    : fDisplay(display), fDamageEvent(damageEvent), fProgram(program)
	{
	}

	bool Attach(Window window)
	{
		XDamageCreate(fDisplay, window, XDamageReportRawRectangles);
		XSync(fDisplay, False);
		// The first frame: damage, then quiet.
		const Burst frame = WaitForBurst(Clock::now() + kGiveUp, std::chrono::milliseconds(200));
		if (!frame.damaged)
			return false;
		XSetInputFocus(fDisplay, window, RevertToParent, CurrentTime);
		XSync(fDisplay, False);
		WaitForBurst(Clock::now() + kSettle, kSettle);
		return true;
	}

	// Presses and releases the key; the burst its press caused.
	Burst Press(KeySym symbol)
	{
		const KeyCode code = XKeysymToKeycode(fDisplay, symbol);
		Drain();
		const long long processorBefore = ProcessorNanoseconds(fProgram);
		const Clock::time_point pressed = Clock::now();
		XTestFakeKeyEvent(fDisplay, code, True, CurrentTime);
		XFlush(fDisplay);
		Burst burst = WaitForBurst(pressed + kKeyGiveUp, kQuiet);
		burst.first = burst.damaged ? burst.first : pressed;
		const long long processorAfter = ProcessorNanoseconds(fProgram);
		if (processorBefore >= 0 && processorAfter >= processorBefore)
			burst.processorNs = processorAfter - processorBefore;
		fPressed = pressed;
		XTestFakeKeyEvent(fDisplay, code, False, CurrentTime);
		XFlush(fDisplay);
		WaitForBurst(Clock::now() + kQuiet, kQuiet);
		return burst;
	}

	void Type(const char* text)
	{
		for (const char* c = text; *c != '\0'; c++)
			Press(SymbolFor(*c));
	}

	// The milliseconds from the last press to the burst's first and last damage, and the
	// program's microseconds on the processor.
	void Print(const char* name, const Burst& burst) const
	{
		std::printf("%s %.3f %.3f %.1f\n", name, Milliseconds(burst.first - fPressed).count(),
		            Milliseconds(burst.last - fPressed).count(), double(burst.processorNs) / 1000);
	}

	static KeySym SymbolFor(char c)
	{
		if (c == '*')
			return XK_KP_Multiply;
		if (c == '=')
			return XK_equal;
		const char name[2] = {c, '\0'};
		return XStringToKeysym(name);
	}

private:
	void Drain()
	{
		while (XPending(fDisplay) > 0) {
			XEvent event;
			XNextEvent(fDisplay, &event);
		}
	}

	// Damage events until none came for quiet, or until the deadline when none came at all.
	Burst WaitForBurst(Clock::time_point deadline, Clock::duration quiet)
	{
		Burst burst;
		for (;;) {
			while (XPending(fDisplay) > 0) {
				XEvent event;
				XNextEvent(fDisplay, &event);
				if (event.type != fDamageEvent + XDamageNotify)
					continue;
				const Clock::time_point now = Clock::now();
				if (!burst.damaged)
					burst.first = now;
				burst.damaged = true;
				burst.last = now;
			}
			const Clock::time_point now = Clock::now();
			const Clock::time_point until = burst.damaged ? burst.last + quiet : deadline;
			if (now >= until)
				return burst;
			pollfd connection{ConnectionNumber(fDisplay), POLLIN, 0};
			const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
			poll(&connection, 1, int(wait.count()) + 1);
		}
	}

	Display* fDisplay;
	int fDamageEvent;
	pid_t fProgram;
	Clock::time_point fPressed;
};

int IgnoreErrors(Display*, XErrorEvent*)
{
	return 0;
}

bool RunCases(KeyTimer& timer, int presses)
{
	const Burst first = timer.Press(XK_5);
	if (!first.damaged)
		return false;
	timer.Print("first", first);
	timer.Press(XK_Escape);
	for (const char* c = kOpening; *c != '\0'; c++) {
		const Burst opening = timer.Press(KeyTimer::SymbolFor(*c));
		if (!opening.damaged)
			return false;
		timer.Print("opening", opening);
	}
	for (int i = 0; i < presses; i++) {
		for (const Case& one : sCases) {
			timer.Press(XK_Escape);
			timer.Type(one.prepare);
			const Burst burst = timer.Press(one.key);
			if (!burst.damaged)
				return false;
			timer.Print(one.name, burst);
		}
	}
	return true;
}

} // namespace

int main(int argc, char** argv)
{
	int presses = 50;
	int i = 1;
	if (i + 1 < argc && std::strcmp(argv[i], "--presses") == 0) {
		presses = std::atoi(argv[i + 1]);
		i += 2;
	}
	if (i >= argc) {
		std::fprintf(stderr, "usage: %s [--presses N] PROGRAM [ARGS...]\n", argv[0]);
		return 2;
	}
	Display* display = XOpenDisplay(nullptr);
	int damageEvent = 0, damageError = 0, xtest = 0, major = 0, minor = 0;
	if (display == nullptr || !XDamageQueryExtension(display, &damageEvent, &damageError) ||
	    !XTestQueryExtension(display, &xtest, &xtest, &major, &minor)) {
		std::fprintf(stderr, "keys_timer: no display with the damage and test extensions\n");
		return 2;
	}
	XSetErrorHandler(IgnoreErrors);
	XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
	XSync(display, False);

	const pid_t pid = LaunchQuietly(argv + i);
	const Window window = WaitForTopLevelMap(display, Clock::now() + kGiveUp);
	KeyTimer timer(display, damageEvent, pid);
	const bool done = window != None && timer.Attach(window) && RunCases(timer, presses);
	std::fflush(stdout);
	kill(pid, SIGKILL);
	waitpid(pid, nullptr, 0);
	XCloseDisplay(display);
	if (!done) {
		std::fprintf(stderr, "keys_timer: %s did not draw its window or answer a key\n", argv[i]);
		return 1;
	}
	return 0;
}
