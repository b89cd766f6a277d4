// With Audio Feedback on, the view has the sound output readied once its window's first frame
// is shown, before any key, so that the first key does not wait for the audio device. SDL's
// disk audio driver creates its output file when the device opens. A process of its own: the
// device opens once.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/interface/BWindow.h"
#include "view/CalcView.h"
#include "tests/TemporaryDirectory.h"

namespace fs = std::filesystem;

namespace {

const char* const kDesc = "7 8 9 ( ) 4 5 6 * / 1 2 3 + - 0 . BS = C";

// Runs the event loop until the file exists or the time is up.
bool ExistsWithin(const fs::path& path, int milliseconds)
{
	QElapsedTimer timer;
	timer.start();
	while (!fs::exists(path) && timer.elapsed() < milliseconds)
		QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
	return fs::exists(path);
}

TEST(SoundReadyTest, TheDeviceOpensAfterTheFirstFrameBeforeAnyKey)
{
	const fs::path directory = MakeTemporaryDirectory("numilo-sound-ready");
	ASSERT_FALSE(directory.empty());
	const fs::path output = directory / "output.raw";
	setenv("SDL_AUDIODRIVER", "disk", 1);
	setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);

	auto* window = new BWindow(BRect(100, 100, 320, 240), "test", B_TITLED_WINDOW, 0);
	window->Lock();
	auto* view = new CalcView(BRect(0, 0, 220, 140), kDesc, {51, 102, 152, 255});
	view->Options()->audioFeedback = 1;
	window->AddChild(view);
	EXPECT_FALSE(ExistsWithin(output, 300)) << "the device was opened before the first frame";
	window->Show();
	EXPECT_TRUE(ExistsWithin(output, 10000)) << "the device was not readied after the first frame";
	window->Unlock();
	delete window;
	fs::remove_all(directory);
}

} // namespace
