// find_directory: where the platform keeps the user's files, and the installation's own, of
// each kind.
#pragma once

#include "platform/support/SupportDefs.h"

class BPath;

enum directory_which {
	// The XDG configuration directory: $XDG_CONFIG_HOME when it is an absolute path, else
	// ~/.config.
	B_USER_SETTINGS_DIRECTORY,
	// The data of the installation the running program belongs to: "share" beside the
	// directory that holds the program (/usr/bin/numilo: /usr/share), so that an installed
	// tree, and a build tree, find their own files wherever they lie.
	B_SYSTEM_DATA_DIRECTORY,
};

// Sets path to the directory. With createIt the directory is made (mode 0700, parents
// included) when it does not exist; without, the path is given whether or not it exists.
// B_ENTRY_NOT_FOUND when no home directory, or no program file, is known; B_BAD_VALUE for an
// unknown kind.
status_t find_directory(directory_which which, BPath* path, bool createIt = false);
