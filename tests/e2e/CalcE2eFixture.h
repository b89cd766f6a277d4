// The calculator end to end, shared by its test programs: the built program (or an installed
// one) started on the session's display, typed at with xdotool, read back by screenshot, xclip,
// its output and its settings file.
#pragma once

#include "tests/e2e/XvfbSession.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QThread>

#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/app/BMessage.h"
#include "platform/storage/BFile.h"
#include "tests/e2e/CalculatorLook.h"
#include "tests/e2e/StoredSettings.h"
#include "tests/platform/SoundFiles.h"

// A connection of the test's own to the session's display, closed with it.
using Connection = std::unique_ptr<Display, int (*)(Display*)>;

inline Connection Connect(const QString& display)
{
	return Connection(XOpenDisplay(display.toLatin1().constData()), XCloseDisplay);
}

// The window's content area in screen pixels, or an empty rectangle.
inline QRect ContentGeometry(const QString& display, unsigned long window)
{
	Connection connection = Connect(display);
	XWindowAttributes attributes;
	if (connection == nullptr || XGetWindowAttributes(connection.get(), window, &attributes) == 0)
		return QRect();
	int x = 0;
	int y = 0;
	Window child;
	XTranslateCoordinates(connection.get(), window, attributes.root, 0, 0, &x, &y, &child);
	return QRect(x, y, attributes.width, attributes.height);
}

class CalcE2eTest : public XvfbTest {
protected:
	void TearDown() override
	{
		if (fCalc != nullptr && fCalc->state() != QProcess::NotRunning) {
			fCalc->kill();
			fCalc->waitForFinished(5000);
		}
		fCalc.reset();
		fSession.reset();
	}

	QString SettingsPath() const
	{
		return QDir(fSession->Home()).filePath(QStringLiteral(".config/Numilo_settings"));
	}

	// Starts the calculator in the directory of its sounds and waits for its painted window.
	void StartCalculator(const QString& program = QStringLiteral(NUMILO_PATH),
	                     const QString& directory = QStringLiteral(NUMILO_SOUND_DIR))
	{
		StartCalculatorWith(program, directory, {}, fSession->Environment());
	}

	// The same with arguments and an environment of the calculator's own.
	void StartCalculatorWith(const QString& program, const QString& directory,
	                         const QStringList& arguments, const QProcessEnvironment& environment)
	{
		fCalc = std::make_unique<QProcess>();
		fCalc->setProcessEnvironment(environment);
		fCalc->setWorkingDirectory(directory);
		fCalc->start(program, arguments);
		ASSERT_TRUE(fCalc->waitForStarted(10000));
		const auto found = fSession->Run(QStringLiteral("xdotool"),
		                                 {QStringLiteral("search"), QStringLiteral("--sync"),
		                                  QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
		                                  QStringLiteral("^Numilo$")});
		ASSERT_EQ(found.exitCode, 0) << "no calculator window";
		fWindowId = QString::fromLatin1(found.output).split('\n').first().trimmed();
		ASSERT_FALSE(fWindowId.isEmpty());
		QDeadlineTimer deadline(10000);
		while (Pixel(3, 31) != kKeypad && !deadline.hasExpired())
			QThread::msleep(20);
		ASSERT_EQ(Pixel(3, 31), kKeypad) << "the window was never drawn";
	}

	// Ends the calculator and returns its exit status; its output is kept.
	int WaitForExit()
	{
		EXPECT_TRUE(fCalc->waitForFinished(15000)) << "the calculator did not end";
		fOutput = fCalc->readAllStandardOutput().toStdString();
		fError = fCalc->readAllStandardError().toStdString();
		return fCalc->exitStatus() == QProcess::NormalExit ? fCalc->exitCode() : -1;
	}

	QImage Screenshot() const
	{
		const QString file = QDir(fSession->Home()).filePath(QStringLiteral("shot.png"));
		QFile::remove(file);
		fSession->Run(QStringLiteral("import"),
		              {QStringLiteral("-window"), fWindowId, QStringLiteral("png:") + file});
		return QImage(file);
	}

	QRgb Pixel(int x, int y) const { return PixelOf(Screenshot(), x, y); }

	void Type(const QStringList& arguments) const
	{
		fSession->Run(QStringLiteral("xdotool"),
		              {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWindowId});
		const auto typed = fSession->Run(QStringLiteral("xdotool"), arguments);
		EXPECT_EQ(typed.exitCode, 0) << arguments.join(' ').toStdString();
	}

	// Puts text on the X clipboard as another program does.
	void SetClipboard(const char* text) const
	{
		const auto copied = fSession->Run(
		    QStringLiteral("xclip"),
		    {QStringLiteral("-i"), QStringLiteral("-selection"), QStringLiteral("clipboard")}, text);
		ASSERT_EQ(copied.exitCode, 0);
	}

	std::string Clipboard() const
	{
		return fSession
		    ->Run(QStringLiteral("xclip"),
		          {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")})
		    .output.toStdString();
	}

	// Copies the display with Ctrl+C (or the given keys) and waits for the clipboard to hold
	// what is expected.
	std::string CopiedDisplay(const std::string& expected,
	                          const QString& copyKeys = QStringLiteral("ctrl+c")) const
	{
		Type({QStringLiteral("key"), copyKeys});
		QDeadlineTimer deadline(5000);
		std::string text = Clipboard();
		while (text != expected && !deadline.hasExpired()) {
			QThread::msleep(20);
			text = Clipboard();
		}
		return text;
	}

	// The settings file's display text, or "(unreadable)".
	std::string StoredDisplayText() const { return DisplayTextStoredIn(SettingsPath()); }

	// The settings file's two option bytes, or "(unreadable)".
	std::string StoredOptions() const { return OptionsStoredIn(SettingsPath()); }

	// Rewrites the settings file after edit has changed its window archive.
	void EditStoredWindow(const std::function<void(BMessage& window)>& edit) const
	{
		BMessage settings, window;
		{
			BFile file(SettingsPath().toUtf8().constData(), B_READ_ONLY);
			ASSERT_EQ(settings.Unflatten(&file), B_OK);
		}
		ASSERT_EQ(settings.FindMessage("window", &window), B_OK);
		edit(window);
		settings.ReplaceMessage("window", &window);
		BFile file(SettingsPath().toUtf8().constData(),
		           B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
		ASSERT_EQ(settings.Flatten(&file), B_OK);
	}

	// As EditStoredWindow, on the view's archive in it.
	void EditStoredView(const std::function<void(BMessage& view)>& edit) const
	{
		EditStoredWindow([&](BMessage& window) {
			BMessage view;
			ASSERT_EQ(window.FindMessage("_views", &view), B_OK);
			edit(view);
			window.ReplaceMessage("_views", &view);
		});
	}

	// Rewrites the settings file with the view's options set to these two bytes.
	void StoreOptions(uint8 autoNumLock, uint8 audioFeedback) const
	{
		EditStoredView([&](BMessage& view) {
			const uint8 options[] = {autoNumLock, audioFeedback};
			ASSERT_EQ(view.ReplaceData("options", B_RAW_TYPE, options, sizeof(options)), B_OK);
		});
	}

	// The settings file's window frame in pixels, or an empty rectangle.
	QRect StoredFrame() const
	{
		BMessage settings, window;
		BFile file(SettingsPath().toUtf8().constData(), B_READ_ONLY);
		BRect frame;
		if (settings.Unflatten(&file) != B_OK || settings.FindMessage("window", &window) != B_OK ||
		    window.FindRect("_frame", &frame) != B_OK)
			return QRect();
		return QRect(QPoint(int(std::lround(frame.left)), int(std::lround(frame.top))),
		             QPoint(int(std::lround(frame.right)), int(std::lround(frame.bottom))));
	}

	QRect WindowGeometry() const
	{
		return ContentGeometry(fSession->Display(), fWindowId.toULong());
	}

	// With audio feedback switched on in the settings, a key typed in the calculator started in
	// directory reaches SDL's disk audio output.
	void ExpectKeyClickHeard(const QString& program, const QString& directory)
	{
		StartCalculator(program, directory);
		fCalc->terminate();
		ASSERT_EQ(WaitForExit(), 0);
		StoreOptions(1, 1);
		const QString audio = QDir(fSession->Home()).filePath(QStringLiteral("audio.raw"));
		fSession->SetVariable(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("disk"));
		fSession->SetVariable(QStringLiteral("SDL_DISKAUDIOFILE"), audio);
		StartCalculator(program, directory);
		Type({QStringLiteral("key"), QStringLiteral("1")});
		// A second of output: the device may write silence for a while before the click.
		constexpr std::uintmax_t kOneSecond = sound_files::kSampleRate * 4;
		ASSERT_TRUE(sound_files::WaitForOutput(audio.toStdString(), 0, kOneSecond));
		const std::vector<int16_t> samples = sound_files::ReadOutput(audio.toStdString());
		EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [](int16_t v) { return v != 0; }))
		    << "only silence reached the audio output";
		fCalc->terminate();
		EXPECT_EQ(WaitForExit(), 0);
	}

	std::unique_ptr<QProcess> fCalc;
	QString fWindowId;
	std::string fOutput;
	std::string fError;
};
