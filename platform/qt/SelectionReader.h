// SelectionReader: reads an X selection that another program owns, on an X connection of its
// own, with a bounded wait for each of that program's answers and for the whole read, so that
// a worker thread can read it while the GUI thread goes on. It does not read this process's
// own selections (Qt answers those on the GUI thread) and never writes one.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class SelectionReader {
public:
	using Clock = std::chrono::steady_clock;

	// Connects to display; a cancel descriptor that becomes readable ends every wait at once.
	SelectionReader(const char* display, int cancelFd, Clock::time_point deadline);
	~SelectionReader();
	SelectionReader(const SelectionReader&) = delete;
	SelectionReader& operator=(const SelectionReader&) = delete;

	bool Connected() const { return fWindow != XCB_NONE; }

	// How the owner of selection answers a question within one answer's wait.
	enum class Answer { kNone, kRefusal, kTargets };
	// Asks the owner of selection for the targets it offers.
	Answer AskForTargets(const char* selection);
	// Those of wanted (target names) that the owner of selection offers, in the order of
	// wanted; nullopt when it does not answer.
	std::optional<std::vector<std::string>> Offered(const char* selection,
	                                                const std::vector<std::string>& wanted);
	// The selection converted to target, when it holds at most maxBytes; nullopt when the owner
	// refuses or does not answer, or when it holds more, which is then not read.
	std::optional<std::string> Read(const char* selection, const std::string& target,
	                                size_t maxBytes);

private:
	xcb_atom_t Atom(const std::string& name);
	// Asks the owner for target into fProperty and waits for its notification: nullopt when none
	// came, else whether the owner converted.
	std::optional<bool> Convert(xcb_atom_t selection, xcb_atom_t target);
	// Takes fProperty off the window, whole or in increments.
	std::optional<std::string> TakeProperty(size_t maxBytes);
	std::optional<std::string> TakeIncrements(size_t maxBytes);
	// Waits until the owner has put the next piece of an INCR transfer into fProperty.
	bool WaitForNewPiece();
	// Gets fProperty and deletes it; nullopt when it is missing or holds more than maxBytes, and
	// then only its length is asked for.
	std::optional<std::string> GetProperty(size_t maxBytes, xcb_atom_t* type);
	// The length in bytes of fProperty; nullopt when it is missing.
	std::optional<size_t> PropertyLength();
	// The next event of the given response type for the window, or null once the wait for an
	// answer or the whole read's deadline has passed, or on cancel.
	xcb_generic_event_t* WaitFor(uint8_t responseType);

	xcb_connection_t* fConnection = nullptr;
	xcb_window_t fWindow = XCB_NONE;
	xcb_atom_t fProperty = XCB_NONE;
	xcb_atom_t fIncrement = XCB_NONE;
	int fCancelFd;
	Clock::time_point fDeadline;
};
