// LoadGuard: tells a start that follows one which ended abnormally while loading a file, so
// that no file can make a program unstartable.
#pragma once

#include <string>

// While a guard lives it holds a mark beside the file, "<file>.loading", locked. A mark that no
// one holds when a guard is made was left by a start that ended while loading (a crash, a kill):
// the new guard then moves the file aside to "<file>.bad", replacing an older one, and the
// program starts as without the file. A mark held by another process (a start that is loading
// now) is left alone. The mark goes with the guard; without a writable directory there is none.
//
//   LoadGuard guard(settingsPath);
//   if (guard.MovedAside()) ...report it...
//   ...read the file, build from it...
class LoadGuard {
public:
	explicit LoadGuard(const std::string& path);
	~LoadGuard();
	LoadGuard(const LoadGuard&) = delete;
	LoadGuard& operator=(const LoadGuard&) = delete;

	// Whether the file was moved aside to BadPath().
	bool MovedAside() const { return fMovedAside; }
	std::string BadPath() const { return fPath + ".bad"; }

private:
	std::string MarkPath() const { return fPath + ".loading"; }
	bool MarkLeftBehind() const;
	void HoldMark();

	std::string fPath;
	int fMark = -1;
	bool fMovedAside = false;
};
