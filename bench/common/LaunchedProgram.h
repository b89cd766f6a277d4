// The outside timers' common steps: start the program under test with its standard output
// silenced, wait for its first top-level window to be mapped, and read the processor time the
// program has used.
#pragma once

#include <X11/Xlib.h>

#include <chrono>

#include <sys/types.h>

// Forks and executes argv (argv[0] looked up on PATH); the program's own output would mix with
// the figures on ours. Returns the child's pid, or -1 if fork failed.
pid_t LaunchQuietly(char** argv);

// The first top-level (not override-redirect) window mapped on display, or None once the
// deadline has passed. The caller selects SubstructureNotify on the root window beforehand.
Window WaitForTopLevelMap(Display* display, std::chrono::steady_clock::time_point deadline);

// The processor time all of the program's threads have run for so far, in nanoseconds, from
// each thread's scheduler statistics; -1 when they cannot be read. Exact to the last switch of
// each thread, so a program that is waiting has all its time counted.
long long ProcessorNanoseconds(pid_t pid);
