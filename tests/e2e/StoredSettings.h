// What the calculator's settings file holds, read back by the end-to-end tests.
#pragma once

#include <QString>

#include <string>

#include "platform/app/BMessage.h"
#include "platform/storage/BFile.h"

// The display text of the view stored in the settings file at path, or "(unreadable)".
inline std::string DisplayTextStoredIn(const QString& path)
{
	BMessage settings, window, view;
	BFile file(path.toUtf8().constData(), B_READ_ONLY);
	const char* text = nullptr;
	if (settings.Unflatten(&file) != B_OK || settings.FindMessage("window", &window) != B_OK ||
	    window.FindMessage("_views", &view) != B_OK ||
	    view.FindString("displayText", &text) != B_OK)
		return "(unreadable)";
	return text;
}

// The two option bytes of the view stored there (Auto Num Lock, Audio Feedback), or
// "(unreadable)".
inline std::string OptionsStoredIn(const QString& path)
{
	BMessage settings, window, view;
	BFile file(path.toUtf8().constData(), B_READ_ONLY);
	const void* options = nullptr;
	ssize_t size = 0;
	if (settings.Unflatten(&file) != B_OK || settings.FindMessage("window", &window) != B_OK ||
	    window.FindMessage("_views", &view) != B_OK ||
	    view.FindData("options", B_RAW_TYPE, &options, &size) != B_OK)
		return "(unreadable)";
	return std::string(static_cast<const char*>(options), size_t(size));
}
