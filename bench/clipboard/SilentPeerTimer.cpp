// Times the calculator beside a peer that never answers, as the user sees it: the timer itself
// takes CLIPBOARD (or starts a drop) and leaves every request for it unanswered. For each case
// it prints the milliseconds from the key typed after the edit command (or the drop) to the
// display strip showing that key, and for "sigterm" from SIGTERM to the program's end.
//   silent_peer_timer [--presses N] PROGRAM [ARGS...]
// Cases, on a display cleared with Escape, each followed by the key "1":
//   paste   Ctrl+V          copy    Ctrl+C        cut     "12", Ctrl+X
//   drop    a text and colour dropped on the keypad whose source never hands them over
//   drop-after-targets   the same from a source that says what it offers, and then goes silent
// then once each (the program is started again for each):
//   sigterm      SIGTERM right after Ctrl+V
//   sigterm5     SIGTERM right after five presses of Ctrl+V
// Prints "CASE MS" lines; "CASE gave-up" after a minute.
#include "bench/common/LaunchedProgram.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;
constexpr auto kGiveUp = std::chrono::seconds(60);
constexpr auto kSettle = std::chrono::milliseconds(300);
// The display strip of the default window: its top fifth.
constexpr int kStripHeight = 28;

class SilentPeer {
public:
	explicit SilentPeer(Display* display) : fDisplay(display)
	{
		fWindow = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
		fStatus = XInternAtom(display, "XdndStatus", False);
	}

	// Whether the questions for the targets offered are answered from now on.
	void AnswerTargets(bool answer) { fAnswersTargets = answer; }

	// Takes the events that have come: answers the questions for the targets offered, when it
	// does, and leaves every other request unanswered.
	void Serve()
	{
		while (XPending(fDisplay) > 0) {
			XEvent event;
			XNextEvent(fDisplay, &event);
			if (event.type == SelectionRequest && fAnswersTargets &&
			    event.xselectionrequest.target == AtomNamed("TARGETS"))
				AnswerWithTargets(event.xselectionrequest);
		}
	}

	void Own(const char* selection)
	{
		const Atom atom = XInternAtom(fDisplay, selection, False);
		XSetSelectionOwner(fDisplay, atom, fWindow, CurrentTime);
		XSync(fDisplay, False);
	}

	// Drags a text and a colour onto target at the root position x, y and drops them; true
	// once dropped.
	bool Drop(Window target, int x, int y)
	{
		Own("XdndSelection");
		Send(target, "XdndEnter", 5L << 24, long(AtomNamed("UTF8_STRING")),
		     long(AtomNamed("text/plain")), long(AtomNamed("application/x-color")));
		Send(target, "XdndPosition", 0, long(x) << 16 | y, CurrentTime,
		     long(AtomNamed("XdndActionCopy")));
		const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
		while (Clock::now() < deadline) {
			while (XPending(fDisplay) > 0) {
				XEvent event;
				XNextEvent(fDisplay, &event);
				if (event.type == ClientMessage && event.xclient.message_type == fStatus) {
					if ((event.xclient.data.l[1] & 1) == 0)
						return false;
					Send(target, "XdndDrop", 0, CurrentTime, 0, 0);
					return true;
				}
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
		}
		return false;
	}

private:
	Atom AtomNamed(const char* name) { return XInternAtom(fDisplay, name, False); }

	void AnswerWithTargets(const XSelectionRequestEvent& request)
	{
		const Atom offered[] = {AtomNamed("TARGETS"), AtomNamed("UTF8_STRING")};
		XChangeProperty(fDisplay, request.requestor, request.property, XA_ATOM, 32,
		                PropModeReplace, reinterpret_cast<const unsigned char*>(offered), 2);
		XEvent notify = {};
		notify.xselection.type = SelectionNotify;
		notify.xselection.requestor = request.requestor;
		notify.xselection.selection = request.selection;
		notify.xselection.target = request.target;
		notify.xselection.property = request.property;
		notify.xselection.time = request.time;
		XSendEvent(fDisplay, request.requestor, False, NoEventMask, &notify);
		XFlush(fDisplay);
	}

	void Send(Window target, const char* type, long d1, long d2, long d3, long d4)
	{
		XEvent event = {};
		event.xclient.type = ClientMessage;
		event.xclient.window = target;
		event.xclient.message_type = AtomNamed(type);
		event.xclient.format = 32;
		event.xclient.data.l[0] = long(fWindow);
		event.xclient.data.l[1] = d1;
		event.xclient.data.l[2] = d2;
		event.xclient.data.l[3] = d3;
		event.xclient.data.l[4] = d4;
		XSendEvent(fDisplay, target, False, NoEventMask, &event);
		XFlush(fDisplay);
	}

	Display* fDisplay;
	Window fWindow;
	Atom fStatus;
	bool fAnswersTargets = false;
};

class Calculator {
public:
	Calculator(Display* display, char** argv) : fDisplay(display)
	{
		XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
		fPid = LaunchQuietly(argv);
		fWindow = WaitForTopLevelMap(display, Clock::now() + std::chrono::seconds(30));
		if (fWindow == None)
			return;
		std::this_thread::sleep_for(kSettle);
		XSetInputFocus(display, fWindow, RevertToParent, CurrentTime);
		XSync(display, False);
	}

	~Calculator()
	{
		if (fPid > 0) {
			kill(fPid, SIGKILL);
			waitpid(fPid, nullptr, 0);
		}
	}

	bool Running() const { return fWindow != None; }
	Window TopLevel() const { return fWindow; }

	void Press(KeySym symbol, KeySym modifier = NoSymbol)
	{
		const KeyCode code = XKeysymToKeycode(fDisplay, symbol);
		const KeyCode held = modifier != NoSymbol ? XKeysymToKeycode(fDisplay, modifier) : 0;
		if (held != 0)
			XTestFakeKeyEvent(fDisplay, held, True, CurrentTime);
		XTestFakeKeyEvent(fDisplay, code, True, CurrentTime);
		XTestFakeKeyEvent(fDisplay, code, False, CurrentTime);
		if (held != 0)
			XTestFakeKeyEvent(fDisplay, held, False, CurrentTime);
		XSync(fDisplay, False);
	}

	std::string Strip()
	{
		XImage* image = XGetImage(fDisplay, fWindow, 0, 0, 221, kStripHeight, AllPlanes, ZPixmap);
		if (image == nullptr)
			return std::string();
		std::string pixels(image->data, size_t(image->bytes_per_line) * size_t(image->height));
		XDestroyImage(image);
		return pixels;
	}

	// Polls the strip until it shows expected, letting the peer serve meanwhile; the
	// milliseconds from start, or -1.
	double WaitForStrip(const std::string& expected, Clock::time_point start, SilentPeer& peer)
	{
		while (Clock::now() - start < kGiveUp) {
			peer.Serve();
			if (Strip() == expected)
				return Milliseconds(Clock::now() - start).count();
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
		}
		return -1;
	}

	// Types keys and waits until the strip shows what they leave.
	void Prepare(const char* digits)
	{
		Press(XK_Escape);
		for (const char* digit = digits; *digit != '\0'; ++digit)
			Press(XK_0 + (*digit - '0'));
		std::this_thread::sleep_for(std::chrono::milliseconds(100));
	}

	// The milliseconds from SIGTERM to the end of the program.
	double Terminate()
	{
		const Clock::time_point start = Clock::now();
		kill(fPid, SIGTERM);
		while (Clock::now() - start < kGiveUp) {
			if (waitpid(fPid, nullptr, WNOHANG) == fPid) {
				fPid = -1;
				return Milliseconds(Clock::now() - start).count();
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		return -1;
	}

private:
	Display* fDisplay;
	pid_t fPid = -1;
	Window fWindow = None;
};

void Report(const char* name, double ms)
{
	if (ms < 0)
		std::printf("%s gave-up\n", name);
	else
		std::printf("%s %.1f\n", name, ms);
	std::fflush(stdout);
}

struct EditCase {
	const char* name;
	const char* prepare;
	KeySym key; // with Control; NoSymbol for the drop
	bool answersTargets;
};

const EditCase sCases[] = {
    {"paste", "", XK_v, false},
    {"copy", "", XK_c, false},
    {"cut", "12", XK_x, false},
    {"drop", "", NoSymbol, false},
    {"drop-after-targets", "", NoSymbol, true},
};

void TimeEdits(Display* display, char** program, int presses)
{
	Calculator calculator(display, program);
	if (!calculator.Running())
		return;
	SilentPeer peer(display);
	calculator.Prepare("1");
	const std::string one = calculator.Strip();
	XWindowAttributes attributes;
	XGetWindowAttributes(display, calculator.TopLevel(), &attributes);
	int x = 0;
	int y = 0;
	::Window child;
	XTranslateCoordinates(display, calculator.TopLevel(), attributes.root, attributes.width / 2,
	                      attributes.height / 2, &x, &y, &child);
	for (int press = 0; press < presses; ++press) {
		for (const EditCase& edit : sCases) {
			calculator.Prepare(edit.prepare);
			peer.AnswerTargets(edit.answersTargets);
			if (edit.key != NoSymbol) {
				peer.Own("CLIPBOARD");
				calculator.Press(edit.key, XK_Control_L);
			} else if (!peer.Drop(calculator.TopLevel(), x, y)) {
				std::printf("%s refused\n", edit.name);
				continue;
			}
			const Clock::time_point typed = Clock::now();
			calculator.Press(XK_1);
			Report(edit.name, calculator.WaitForStrip(one, typed, peer));
		}
	}
}

void TimeTerminate(Display* display, char** program, const char* name, int pastes)
{
	Calculator calculator(display, program);
	if (!calculator.Running())
		return;
	SilentPeer peer(display);
	peer.Own("CLIPBOARD");
	for (int paste = 0; paste < pastes; ++paste)
		calculator.Press(XK_v, XK_Control_L);
	Report(name, calculator.Terminate());
}

} // namespace

int main(int argc, char** argv)
{
	int presses = 5;
	int first = 1;
	if (argc > 2 && std::strcmp(argv[1], "--presses") == 0) {
		presses = std::atoi(argv[2]);
		first = 3;
	}
	if (first >= argc) {
		std::fprintf(stderr, "usage: %s [--presses N] PROGRAM [ARGS...]\n", argv[0]);
		return 2;
	}
	Display* display = XOpenDisplay(nullptr);
	if (display == nullptr)
		return 1;
	TimeEdits(display, argv + first, presses);
	TimeTerminate(display, argv + first, "sigterm", 1);
	TimeTerminate(display, argv + first, "sigterm5", 5);
	XCloseDisplay(display);
	return 0;
}
