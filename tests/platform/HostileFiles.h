// Files in the place of a settings file that must never be replaced, made in test code: a FIFO,
// a directory, and regular files the user may not read or write. Tests run as root, who may
// write any file, so protected files are tried by an unprivileged user.
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

struct HostileFile {
	const char* name;
	// Makes the file at path.
	void (*make)(const std::filesystem::path& path);
	// Whether opening it for reading gets its content.
	bool readable;
};

// The FIFO, the directory, and modes 0444, 0200 and 000 of a file holding kHostileContent.
extern const HostileFile kHostileFiles[5];
inline constexpr const char* kHostileContent = "the user's own content";

// What is at path, for comparing before and after: its type, mode and (for a file) content.
std::string Fingerprint(const std::filesystem::path& path);

// For as long as it lives, the process's effective user and group are nobody's (65534) when
// it runs as root; otherwise nothing changes. Files made meanwhile for that user belong to it.
class AsUnprivilegedUser {
public:
	AsUnprivilegedUser();
	~AsUnprivilegedUser();
	AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
	AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;

	// Hands path (and what is in it) to the user the tests drop to, when there is one.
	static void GiveAway(const std::filesystem::path& path);

private:
	bool fDropped = false;
};
