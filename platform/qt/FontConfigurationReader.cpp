#include "platform/qt/FontConfigurationReader.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

FontConfigurationReader::FontConfigurationReader()
{
	try {
		fThread = std::thread(FcInit);
	} catch (const std::system_error&) {
		// No thread: Qt reads the configuration itself, as it always does.
	}
}

FontConfigurationReader::~FontConfigurationReader()
{
	if (fThread.joinable())
		fThread.join();
}
