// The registry of add-ons: shared libraries that hold the classes of archives a host may
// rebuild, each registered under the signature of the application whose code it is.
#pragma once

#include <string>
#include <vector>

#include "platform/support/SupportDefs.h"

// Registration. An add-on is registered by a small text file at
//
//   <data directory>/numilo/add-ons/<signature>
//
// where <signature> is the application signature in lower case, "type/subtype", so that
// "application/x-vnd.zentrel-numilo" is the file "x-vnd.zentrel-numilo" in the directory
// "add-ons/application". The file holds the path of the shared library on its first line that
// is neither blank nor starts with '#': absolute, or relative to the file's own directory.
// The data directories are searched in this order, and the first registration found counts:
//
//   1. the user's: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share;
//   2. the system's: each absolute path in $XDG_DATA_DIRS, else /usr/local/share and
//      /usr/share;
//   3. the one beside the running program: <program directory>/../share.
//
// The build writes the view library's registration into <build>/share, where programs built
// into <build>/bin find it; `cmake --install` writes it into <prefix>/share.
//
// Only a valid signature is looked up: a type and a subtype of at most 127 characters each,
// each starting with a letter or digit and holding only letters, digits and ".+-_" (compared
// without regard to case). So no signature, however it was obtained, names a path outside the
// add-on directories. An archive's "add_on" field is outside input: a host looks it up here
// and never loads a library named by the archive itself.

// True when signature has the form above.
bool is_valid_signature(const char* signature);

// The data directories in search order (without "numilo/add-ons").
std::vector<std::string> add_on_data_directories();

// The library registered for signature. B_BAD_VALUE for a signature that is not valid,
// B_ENTRY_NOT_FOUND when no registration names a library.
status_t find_add_on(const char* signature, std::string* libraryPath);

// Loads the add-on registered for signature, once per process; the classes it registers at
// static initialisation are then in the registry of instantiation functions. A loaded add-on
// stays loaded until the process ends, since the objects it made run its code. On failure
// *error says why in one line: the codes of find_add_on, or B_ERROR when the library cannot
// be loaded.
status_t load_add_on(const char* signature, std::string* error);
