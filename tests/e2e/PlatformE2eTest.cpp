// The desktop services end to end: the probe program on a private Xvfb, checked from outside
// with xclip, xset, import and SDL's disk audio output.
#include "tests/e2e/XvfbSession.h"
#include "tests/platform/SoundFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QThread>

#include <X11/XKBlib.h>

#include <algorithm>
#include <memory>

namespace {

class PlatformE2eTest : public XvfbTest {
protected:
	void SetUp() override
	{
		XvfbTest::SetUp();
		// A fatal failure in the base SetUp returns from that function only. Without this check
		// the lines below would go on to use a session that may not have come up.
		if (HasFatalFailure())
			return;
		fAudioFile = HomeFile("audio.raw");
		// The audio variables are set before the probe starts because SDL reads them from its own
		// process's environment. The sound test later reads the same file.
		fSession->SetVariable(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("disk"));
		fSession->SetVariable(QStringLiteral("SDL_DISKAUDIOFILE"), fAudioFile);
		StartProbe();
	}

	void StartProbe()
	{
		// Destroys the old probe before the new one is made. The assignment alone would construct
		// the second probe while the first still existed.
		fProbe.reset();
		fProbe = std::make_unique<ProbeProcess>(*fSession, QStringLiteral(PLATFORM_PROBE_PATH));
		const std::string ready = fProbe->ReadLine(20000);
		ASSERT_TRUE(ready.starts_with("ready ")) << "probe said: " << ready;
		// Skips the six characters of "ready "; the rest is the window's id, which the screenshot
		// test hands to import.
		fWindowId = QString::fromStdString(ready.substr(6));
	}

	void TearDown() override
	{
		// The probe was made from a reference to the session, so it goes first.
		fProbe.reset();
		fSession.reset();
	}

	// Sets each step's locks through the probe and checks them on the server (its indicators)
	// and in what the probe reports.
	void ExpectLockSteps()
	{
		// The order matters, since each step starts from the locks the one before it left:
		// "numlock" in the third row has to keep Caps Lock and Scroll Lock from the second.
		const struct {
			const char* command;
			bool caps, scroll, num;
		} steps[] = {
		    {"numlock", false, false, true},
		    {"locks 18", true, true, false},
		    {"numlock", true, true, true},
		    {"locks 0", false, false, false},
		};
		for (const auto& step : steps) {
			SCOPED_TRACE(step.command);
			const std::string reply = fProbe->Command(step.command);
			ASSERT_TRUE(reply.starts_with("modifiers ")) << reply;
			// Skips the ten characters of "modifiers " and reads the rest as hexadecimal. After
			// "locks 18" the reply has to give 0x18, which is 0x08 for Caps Lock plus 0x10 for
			// Scroll Lock; the next step adds 0x20 and gives 0x38.
			const uint32_t reported = std::stoul(reply.substr(10), nullptr, 16);
			EXPECT_EQ(fSession->LockOn("Caps Lock"), step.caps);
			EXPECT_EQ(fSession->LockOn("Scroll Lock"), step.scroll);
			EXPECT_EQ(fSession->LockOn("Num Lock"), step.num);
			const uint32_t expected =
			    (step.caps ? 0x08 : 0) | (step.scroll ? 0x10 : 0) | (step.num ? 0x20 : 0);
			EXPECT_EQ(reported, expected);
		}
	}

	QString HomeFile(const char* name) const
	{
		return QDir(fSession->Home()).filePath(QString::fromLatin1(name));
	}

	std::string ClipboardText() const
	{
		return fSession
		    ->Run(QStringLiteral("xclip"),
		          {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")})
		    .output.toStdString();
	}

	// Puts data on the clipboard with xclip, which serves it from a process of its own, and
	// waits until the clipboard offers it.
	bool OfferOnClipboard(const char* type, const QByteArray& data) const
	{
		const QStringList selection = {QStringLiteral("-selection"), QStringLiteral("clipboard"),
		                               QStringLiteral("-t"), QString::fromLatin1(type)};
		if (fSession
		        ->Run(QStringLiteral("xclip"), QStringList{QStringLiteral("-i")} + selection, data)
		        .exitCode != 0)
			return false;
		QDeadlineTimer deadline(10000);
		while (!deadline.hasExpired()) {
			const auto offered = fSession->Run(QStringLiteral("xclip"),
			                                   QStringList{QStringLiteral("-o")} + selection);
			// An answer that isn't empty is enough, and its content is not compared. Empty data
			// would therefore run into the deadline and return false.
			if (offered.exitCode == 0 && !offered.output.isEmpty())
				return true;
			QThread::msleep(20);
		}
		return false;
	}

	std::unique_ptr<ProbeProcess> fProbe;
	QString fWindowId;
	QString fAudioFile;
};

TEST_F(PlatformE2eTest, CopiedTextIsReadByXclip)
{
	ASSERT_EQ(fProbe->Command("copy 3+12*(4)"), "copied");
	EXPECT_EQ(ClipboardText(), "3+12*(4)");
	ASSERT_EQ(fProbe->Command("copy 0.5"), "copied");
	EXPECT_EQ(ClipboardText(), "0.5");
}

TEST_F(PlatformE2eTest, TextSetByXclipIsPasted)
{
	ASSERT_TRUE(OfferOnClipboard("text/plain", "sqrt(16)+1"));
	EXPECT_EQ(fProbe->Command("paste"), "pasted sqrt(16)+1");
}

TEST_F(PlatformE2eTest, ColourSetByXclipIsPastedAsRgbColor)
{
	// Red, green, blue and alpha as 16-bit numbers, the desktop's form of a colour.
	const char channels[] = "\xff\xff\x80\x80\x00\x00\xff\xff";
	// The length is given because the data contains zero bytes: read as a C string it would end
	// after four. Both bytes of each channel are equal, so the byte order doesn't matter, and
	// 0x8080 comes out as 128.
	ASSERT_TRUE(OfferOnClipboard("application/x-color", QByteArray(channels, 8)));
	EXPECT_EQ(fProbe->Command("pastecolor"), "color 255 128 0 255");
}

TEST_F(PlatformE2eTest, KeyboardLocksReachTheServer)
{
	// Makes sure Num Lock starts off, so the first step has to change it.
	EXPECT_FALSE(fSession->LockOn("Num Lock"));
	ExpectLockSteps();
}

// A keymap with Num Lock on another modifier than the usual mod2, and Scroll Lock on a modifier
// of its own rather than only its indicator: the locks are found where the keymap puts them.
TEST_F(PlatformE2eTest, KeyboardLocksFollowTheKeymapsModifiers)
{
	ASSERT_EQ(fSession
	              ->Run(QStringLiteral("xmodmap"),
	                    {QStringLiteral("-e"), QStringLiteral("clear mod2"), QStringLiteral("-e"),
	                     QStringLiteral("add mod3 = Num_Lock"), QStringLiteral("-e"),
	                     QStringLiteral("add mod5 = Scroll_Lock")})
	              .exitCode,
	          0);
	// Starts a new probe so that it meets the changed keymap from its start. The macro is needed
	// because a failed ASSERT inside StartProbe returns from StartProbe only, and this test would
	// carry on.
	ASSERT_NO_FATAL_FAILURE(StartProbe());
	ExpectLockSteps();
}

// An X client of its own that hears the display's bell.
class BellListener {
public:
	explicit BellListener(const QString& display)
	    : fDisplay(XOpenDisplay(display.toLatin1().constData()))
	{
		int opcode, error;
		int major = XkbMajorVersion, minor = XkbMinorVersion;
		// On either failure the constructor leaves without selecting events. A null display makes
		// Heard return false at once, and a display without the extension stays open until the
		// destructor closes it.
		if (fDisplay == nullptr ||
		    !XkbQueryExtension(fDisplay, &opcode, &fEventBase, &error, &major, &minor))
			return;
		XkbSelectEvents(fDisplay, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
		// Xlib buffers requests, so this waits until the server has handled the selection.
		// Otherwise a bell rung over the probe's own connection could come before it and go
		// unheard.
		XSync(fDisplay, False);
	}
	~BellListener()
	{
		if (fDisplay != nullptr)
			XCloseDisplay(fDisplay);
	}

	bool Heard(int timeoutMs)
	{
		QDeadlineTimer deadline(timeoutMs);
		while (fDisplay != nullptr && !deadline.hasExpired()) {
			// XNextEvent blocks on an empty queue, which would defeat the timeout, so it is called
			// only while XPending reports an event.
			while (XPending(fDisplay) > 0) {
				XEvent event;
				XNextEvent(fDisplay, &event);
				// XKB events share one event code, offset from the base the server assigned; the
				// bell is told apart by the type inside the event.
				if (event.type == fEventBase + XkbEventCode &&
				    reinterpret_cast<XkbEvent*>(&event)->any.xkb_type == XkbBellNotify)
					return true;
			}
			QThread::msleep(10);
		}
		return false;
	}

private:
	Display* fDisplay;
	int fEventBase = 0;
};

TEST_F(PlatformE2eTest, BeepRingsTheDisplaysBell)
{
	BellListener listener(fSession->Display());
	// Shows that the display is silent beforehand, so that the bell heard below can be put down to
	// the command.
	EXPECT_FALSE(listener.Heard(100));
	ASSERT_EQ(fProbe->Command("beep"), "beeped");
	EXPECT_TRUE(listener.Heard(5000));
}

TEST_F(PlatformE2eTest, HeldModifierKeysAreReported)
{
	const struct {
		const char* key;
		const char* expected;
	} cases[] = {
	    {"Shift_L", "modifiers 1"},
	    {"Alt_L", "modifiers 2"},
	    {"Control_L", "modifiers 4"},
	    {"Super_L", "modifiers 40"},
	};
	// Each key is released and the state checked to be 0 again before the next is pressed, so a
	// held key can't add its bit to the following case. The replies are hexadecimal: "40" for
	// Super_L is the single bit 0x40.
	for (const auto& c : cases) {
		SCOPED_TRACE(c.key);
		const QString key = QString::fromLatin1(c.key);
		ASSERT_EQ(
		    fSession->Run(QStringLiteral("xdotool"), {QStringLiteral("keydown"), key}).exitCode, 0);
		EXPECT_EQ(fProbe->Command("modifiers"), c.expected);
		fSession->Run(QStringLiteral("xdotool"), {QStringLiteral("keyup"), key});
		EXPECT_EQ(fProbe->Command("modifiers"), "modifiers 0");
	}
}

// The first mismatching pixel, or "" when the two images are equal.
std::string Difference(const QImage& screen, const QImage& backing)
{
	// The loops below run over the backing image's size and read the screen at the same positions,
	// so different sizes have to be ruled out first.
	if (screen.size() != backing.size()) {
		return "sizes " + std::to_string(screen.width()) + "x" + std::to_string(screen.height()) +
		       " and " + std::to_string(backing.width()) + "x" + std::to_string(backing.height());
	}
	for (int y = 0; y < backing.height(); y++) {
		for (int x = 0; x < backing.width(); x++) {
			// Alpha is masked out, since a screenshot and a saved image may differ there with the
			// same visible colour.
			const QRgb a = screen.pixel(x, y) & 0xffffff;
			const QRgb b = backing.pixel(x, y) & 0xffffff;
			if (a != b) {
				return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": screen " +
				       std::to_string(a) + ", backing " + std::to_string(b);
			}
		}
	}
	return "";
}

TEST_F(PlatformE2eTest, ScreenshotShowsTheBackingImage)
{
	const QString backingFile = HomeFile("backing.png");
	ASSERT_EQ(fProbe->Command("save " + backingFile.toUtf8()), "saved");
	const QImage backing(backingFile);
	ASSERT_FALSE(backing.isNull());
	const QString shotFile = HomeFile("screen.png");
	std::string difference = "no screenshot";
	// The window reaches the screen a moment after its first paint.
	QDeadlineTimer deadline(10000);
	while (!difference.empty() && !deadline.hasExpired()) {
		fSession->Run(QStringLiteral("import"),
		              {QStringLiteral("-window"), fWindowId, QStringLiteral("png:") + shotFile});
		const QImage screen(shotFile);
		// A missing or unreadable picture counts as a difference, so it is retried like a wrong
		// one. The last difference found is what the test reports after the deadline.
		difference = screen.isNull() ? "no screenshot" : Difference(screen, backing);
		if (!difference.empty())
			QThread::msleep(50);
	}
	EXPECT_EQ(difference, "");
}

TEST_F(PlatformE2eTest, PlayedSoundReachesTheAudioOutput)
{
	const QString sound = HomeFile("tone.AIFF");
	sound_files::WriteConstantAiff(sound.toStdString(), 3000, 200);
	EXPECT_EQ(fProbe->Command("sound " + sound.toUtf8()), "sound 0");
	constexpr long kFrames = sound_files::kSampleRate * 200 / 1000;
	ASSERT_TRUE(sound_files::WaitForOutput(fAudioFile.toStdString(), 0, kFrames * 4 * 2));
	const std::vector<int16_t> samples = sound_files::ReadOutput(fAudioFile.toStdString());
	// The tone is one constant value, so counting that value measures how much of it was played: a
	// sound cut short or played twice would give another count.
	EXPECT_EQ(std::count(samples.begin(), samples.end(), 3000), kFrames);
}

TEST_F(PlatformE2eTest, SigtermEndsRunThroughQuitRequested)
{
	QProcess& probe = fProbe->Process();
	probe.terminate();
	EXPECT_EQ(fProbe->ReadLine(), "quit-requested");
	EXPECT_EQ(fProbe->ReadLine(), "run-ended");
	ASSERT_TRUE(probe.waitForFinished(10000));
	// A process ended by the signal itself would be reported as a crash, so this and the exit code
	// show that the probe handled SIGTERM and returned from its run.
	EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
	EXPECT_EQ(probe.exitCode(), 0);
}

} // namespace
