/*
 * Forks a child to run a program and polls the X connection for the first ordinary window mapped,
 * discarding the other events it reads on the way.
 */
#include "bench/common/LaunchedProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

pid_t LaunchQuietly(char** argv)
{
	const pid_t pid = fork();
	if (pid == 0) {
		const int null = open("/dev/null", O_WRONLY);
		dup2(null, STDOUT_FILENO);
		execvp(argv[0], argv);
		// Reached only when execvp fails; _exit keeps the child from flushing stdio buffers copied
		// from the parent.
		_exit(127);
	}
	return pid;
}

Window WaitForTopLevelMap(Display* display, std::chrono::steady_clock::time_point deadline)
{
	while (std::chrono::steady_clock::now() < deadline) {
		while (XPending(display) > 0) {
			XEvent event;
			XNextEvent(display, &event);
			if (event.type == MapNotify && !event.xmap.override_redirect)
				return event.xmap.window;
		}
		// Wakes as soon as the server sends anything, at the latest after 5 ms.
		pollfd connection{ConnectionNumber(display), POLLIN, 0};
		poll(&connection, 1, 5);
	}
	return None;
}
