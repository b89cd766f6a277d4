// Built into a copy of the calculator for the tests only: one more archivable class,
// "CrashingView", whose instantiation crashes the process. A settings file whose window holds
// such a view crashes every start while it loads, as a fault of the program would.
#include <csignal>
#include <cstdlib>
#include <sys/resource.h>

#include "platform/app/BArchivable.h"

namespace {

BArchivable* CrashWhileLoading(BMessage*)
{
	// No core file: the crash is the test's own.
	const rlimit noCore = {0, 0};
	setrlimit(RLIMIT_CORE, &noCore);
	std::abort();
}

BArchivableRegistrar sRegistrar("CrashingView", CrashWhileLoading);

} // namespace
