#include "bench/common/LaunchedProgram.h"

#include <fstream>
#include <string>

#include <dirent.h>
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

long long ProcessorNanoseconds(pid_t pid)
{
	const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
	DIR* directory = opendir(tasks.c_str());
	if (directory == nullptr)
		return -1;
	long long total = 0;
	while (const dirent* entry = readdir(directory)) {
		if (entry->d_name[0] == '.')
			continue;
		// The first field is the time on the processor; a thread that has just ended reads 0.
		std::ifstream statistics(tasks + "/" + entry->d_name + "/schedstat");
		long long running = 0;
		if (statistics >> running)
			total += running;
	}
	closedir(directory);
	return total;
}
