// Times keys from outside the programs, as the user sees them: it starts each program, places
// its window beside the others' and waits for its first frame, then sends key presses with the
// X test extension and watches the windows' damage (the X damage extension). For each timed key
// it prints the milliseconds from the press to the window's first damage and to the last damage
// of the burst that follows (the burst ends after a quiet spell), and the processor time the
// program spent meanwhile: its own work on the key, without the waits for the X server and for
// the processor.
//   keys_timer [--presses N] PROGRAM [ARGS...] [--and PROGRAM [ARGS...]]...
// The programs take turns key by key, each given the keyboard in its turn, so that a slow spell
// of the machine, which lasts longer than a few keys, falls on all of them alike.
// Prints one line per timed key, "PROGRAM TURN CASE FIRST_MS BURST_MS PROCESSOR_US", where
// PROGRAM counts the programs from 0 in the order given and the keys of one TURN are the ones
// to compare:
//   first   the first key after the first frame (a digit, on an empty display)
//   opening each key of "1234*6789=" typed next, once a start: the first keys that draw their
//           glyphs at places new to the process
//   digit   a digit on an empty display
//   bs      Backspace after "12345"
//   equals  "=" after "12345*6789"
// N presses of each of the last three (default 50), taking turns. Before the timed keys of a
// turn each display is prepared with untimed keys (Escape clears it) and the windows left to
// settle.
#include "bench/common/LaunchedProgram.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// A program under test, its top-level window and whether it has had the keyboard yet.
struct Subject {
	pid_t pid;
	Window window = None;
	bool focusedBefore = false;
};

class KeyTimer {
public:
	KeyTimer(Display* display, int damageEvent) : fDisplay(display), fDamageEvent(damageEvent) {}

	~KeyTimer()
	{
		for (const Subject& subject : fSubjects) {
			kill(subject.pid, SIGKILL);
			waitpid(subject.pid, nullptr, 0);
		}
	}

	KeyTimer(const KeyTimer&) = delete;
	KeyTimer& operator=(const KeyTimer&) = delete;

	// Starts the program, moves its window to the next free place and waits for its first
	// frame; false when no window came or it drew nothing.
	bool Launch(char** argv)
	{
		const pid_t pid = LaunchQuietly(argv);
		if (pid < 0)
			return false;
		fSubjects.push_back({pid});
		const Window window = WaitForTopLevelMap(fDisplay, Clock::now() + kGiveUp);
		if (window == None)
			return false;
		fSubjects.back().window = window;
		Place(window);
		XDamageCreate(fDisplay, window, XDamageReportRawRectangles);
		XSync(fDisplay, False);
		// The first frame: damage, then quiet.
		return WaitForBurst(window, Clock::now() + kGiveUp, std::chrono::milliseconds(200)).damaged;
	}

	size_t Count() const { return fSubjects.size(); }

	// Gives the subject the keyboard and lets every window settle: longer the first time, after
	// the subject's first frame.
	void Focus(size_t subject)
	{
		if (fFocused == subject)
			return;
		fFocused = subject;
		Subject& focused = fSubjects[subject];
		XSetInputFocus(fDisplay, focused.window, RevertToParent, CurrentTime);
		XSync(fDisplay, False);
		const Clock::duration settle = focused.focusedBefore ? kQuiet : kSettle;
		focused.focusedBefore = true;
		WaitForBurst(None, Clock::now() + settle, settle);
	}

	// A key that no program receives, with the keyboard focus on nothing. The server's first
	// key from the test device makes it send every client a new keyboard description, work that
	// belongs to no program's first key.
	void PressUnseen()
	{
		fFocused = kNobody;
		XSetInputFocus(fDisplay, None, RevertToNone, CurrentTime);
		const KeyCode code = XKeysymToKeycode(fDisplay, XK_Shift_L);
		XTestFakeKeyEvent(fDisplay, code, True, CurrentTime);
		XTestFakeKeyEvent(fDisplay, code, False, CurrentTime);
		XSync(fDisplay, False);
		WaitForBurst(None, Clock::now() + kSettle, kSettle);
	}

	// Presses and releases the key on the focused subject; the burst its press caused on that
	// subject's window.
	Burst Press(KeySym symbol)
	{
		const Subject& subject = fSubjects[fFocused];
		const KeyCode code = XKeysymToKeycode(fDisplay, symbol);
		Drain();
		const long long processorBefore = ProcessorNanoseconds(subject.pid);
		const Clock::time_point pressed = Clock::now();
		XTestFakeKeyEvent(fDisplay, code, True, CurrentTime);
		XFlush(fDisplay);
		Burst burst = WaitForBurst(subject.window, pressed + kKeyGiveUp, kQuiet);
		burst.first = burst.damaged ? burst.first : pressed;
		const long long processorAfter = ProcessorNanoseconds(subject.pid);
		if (processorBefore >= 0 && processorAfter >= processorBefore)
			burst.processorNs = processorAfter - processorBefore;
		fPressed = pressed;
		XTestFakeKeyEvent(fDisplay, code, False, CurrentTime);
		XFlush(fDisplay);
		WaitForBurst(None, Clock::now() + kQuiet, kQuiet);
		return burst;
	}

	void Type(const char* text)
	{
		for (const char* c = text; *c != '\0'; c++)
			Press(SymbolFor(*c));
	}

	// The focused subject, the turn, and the milliseconds from the last press to the burst's
	// first and last damage and the program's microseconds on the processor.
	void Print(int turn, const char* name, const Burst& burst) const
	{
		std::printf("%zu %d %s %.3f %.3f %.1f\n", fFocused, turn, name,
		            Milliseconds(burst.first - fPressed).count(),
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
	static constexpr size_t kNobody = size_t(-1);

	// Left to right in rows, apart from each other, so that no window covers another's drawing.
	void Place(Window window)
	{
		Window root = None;
		int x = 0, y = 0;
		unsigned width = 0, height = 0, border = 0, depth = 0;
		if (!XGetGeometry(fDisplay, window, &root, &x, &y, &width, &height, &border, &depth))
			return;
		const int outer = int(width + 2 * border), screenWidth = DisplayWidth(fDisplay, 0);
		if (fNextX > 0 && fNextX + outer > screenWidth) {
			fNextX = 0;
			fNextY += fRowHeight;
			fRowHeight = 0;
		}
		XMoveWindow(fDisplay, window, fNextX, fNextY);
		fNextX += outer;
		fRowHeight = std::max(fRowHeight, int(height + 2 * border));
	}

	void Drain()
	{
		while (XPending(fDisplay) > 0) {
			XEvent event;
			XNextEvent(fDisplay, &event);
		}
	}

	// Damage events on the window (on any window for None) until none came for quiet, or until
	// the deadline when none came at all.
	Burst WaitForBurst(Window window, Clock::time_point deadline, Clock::duration quiet)
	{
		Burst burst;
		for (;;) {
			while (XPending(fDisplay) > 0) {
				XEvent event;
				XNextEvent(fDisplay, &event);
				if (event.type != fDamageEvent + XDamageNotify)
					continue;
				const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
				if (window != None && damage.drawable != window)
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
	std::vector<Subject> fSubjects;
	size_t fFocused = kNobody;
	int fNextX = 0, fNextY = 0, fRowHeight = 0;
	Clock::time_point fPressed;
};

int IgnoreErrors(Display*, XErrorEvent*)
{
	return 0;
}

// The subjects in their order for the i-th turn of one case: rotated by one every other turn
// and reversed on odd turns, so that each takes every place in a turn as often as the others
// (the place after another program's untimed keys, or after its timed key, may cost a key more
// or less).
std::vector<size_t> TurnOrder(size_t count, int i)
{
	std::vector<size_t> order(count);
	const size_t rotation = size_t(i / 2) % count;
	for (size_t k = 0; k < count; k++) {
		const size_t place = (k + rotation) % count;
		order[k] = i % 2 == 0 ? place : count - 1 - place;
	}
	return order;
}

// Presses the key on each subject in the order given and prints its burst; false when one drew
// nothing.
bool TimeTurn(KeyTimer& timer, int turn, const std::vector<size_t>& order, const char* name,
              KeySym key)
{
	for (size_t subject : order) {
		timer.Focus(subject);
		const Burst burst = timer.Press(key);
		if (!burst.damaged)
			return false;
		timer.Print(turn, name, burst);
	}
	return true;
}

// Clears each subject's display and types the text on it, untimed.
void Prepare(KeyTimer& timer, const std::vector<size_t>& order, const char* text)
{
	for (size_t subject : order) {
		timer.Focus(subject);
		timer.Press(XK_Escape);
		timer.Type(text);
	}
}

bool RunCases(KeyTimer& timer, int presses)
{
	const size_t count = timer.Count();
	int turn = 0;
	timer.PressUnseen();
	if (!TimeTurn(timer, turn++, TurnOrder(count, 0), "first", XK_5))
		return false;
	Prepare(timer, TurnOrder(count, 0), "");
	for (int i = 0; kOpening[i] != '\0'; i++) {
		const KeySym key = KeyTimer::SymbolFor(kOpening[i]);
		if (!TimeTurn(timer, turn++, TurnOrder(count, i), "opening", key))
			return false;
	}
	for (int i = 0; i < presses; i++) {
		for (const Case& one : sCases) {
			const std::vector<size_t> order = TurnOrder(count, i);
			Prepare(timer, order, one.prepare);
			if (!TimeTurn(timer, turn++, order, one.name, one.key))
				return false;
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
		std::fprintf(stderr, "usage: %s [--presses N] PROGRAM [ARGS...] [--and PROGRAM [ARGS...]]...\n",
		             argv[0]);
		return 2;
	}
	// Each program's arguments end at the next "--and", which becomes their terminating null.
	std::vector<char**> programs{argv + i};
	for (int j = i; j < argc; j++) {
		if (std::strcmp(argv[j], "--and") == 0) {
			argv[j] = nullptr;
			programs.push_back(argv + j + 1);
		}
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

	bool done = true;
	{
		KeyTimer timer(display, damageEvent);
		for (char** program : programs) {
			if (program[0] == nullptr || !timer.Launch(program)) {
				std::fprintf(stderr, "keys_timer: %s did not draw its window\n",
				             program[0] != nullptr ? program[0] : "(no program)");
				done = false;
				break;
			}
		}
		if (done && !RunCases(timer, presses)) {
			std::fprintf(stderr, "keys_timer: a program did not answer a key\n");
			done = false;
		}
		std::fflush(stdout);
	}
	XCloseDisplay(display);
	return done ? 0 : 1;
}
