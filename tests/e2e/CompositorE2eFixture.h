// The compositor suites' shared steps: the calculator started as a client of the test's
// compositor, keys typed into it with xdotool, its display read back by screenshot and copied
// to the Wayland clipboard, and an Xwayland's clipboard read with xclip.
#pragma once

#include "tests/e2e/ClientProgram.h"
#include "tests/e2e/CompositorSession.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QPoint>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>

class CompositorE2eTest : public E2eTest {
protected:
	// The compositor the test has started.
	virtual const CompositorSession& Compositor() const = 0;
	// A point of the calculator's title bar, where a click gives its window the keyboard focus.
	virtual QPoint TitleBar() const = 0;

	QString ConfigPath(const char* name) const
	{
		return QDir(Compositor().Home()).filePath(QStringLiteral(".config/") + name);
	}

	// Starts the calculator beside its sounds as a client of this environment.
	void LaunchCalculator(const QProcessEnvironment& environment)
	{
		fCalc = std::make_unique<ClientProgram>(environment, QStringLiteral(NUMILO_PATH),
		                                        QStringLiteral(NUMILO_SOUND_DIR));
		ASSERT_TRUE(fCalc->IsRunning());
	}

	// Gives the calculator's window the keyboard focus again.
	void ActivateCalculator() const { Compositor().ClickAt(TitleBar()); }

	// Keys in xdotool's names, separated by blanks.
	void Keys(const QString& keys) const
	{
		Compositor().Xdotool(
		    QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")} +
		    keys.split(' '));
	}

	QImage DisplayStrip() const
	{
		return Compositor().Screenshot().copy(QRect(fView, QSize(221, 28)));
	}

	// Sends keys that change the display and waits until it shows the change, so that keys
	// reach the calculator in order before anything else happens.
	void TypeKeys(const QString& keys) const
	{
		const QImage before = DisplayStrip();
		Keys(keys);
		EXPECT_TRUE(WaitFor([&] { return DisplayStrip() != before; }, 20000))
		    << "the display never changed with " << keys.toStdString();
	}

	std::string WaylandClipboard() const
	{
		return Compositor()
		    .Run(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")})
		    .output.toStdString();
	}

	// Offers text on the Wayland clipboard with wl-copy and pastes it into the calculator with
	// Ctrl+V. wl-copy and wl-paste take the keyboard focus for a moment, so the calculator gets
	// it back before the paste.
	void PasteFromWlCopy(const char* text) const
	{
		ASSERT_EQ(Compositor().Run(QStringLiteral("wl-copy"), {QString::fromUtf8(text)}).exitCode,
		          0);
		ASSERT_TRUE(WaitFor([&] { return WaylandClipboard() == text; }));
		ActivateCalculator();
		TypeKeys(QStringLiteral("ctrl+v"));
	}

	// Copies the display with Ctrl+C until the Wayland clipboard holds what is expected; what
	// it holds in the end. wl-paste takes the keyboard focus for a moment, and may take it
	// before the compositor has passed on the keys, so each try first gives the focus back by a
	// click at this point (by default the calculator's title bar). Copying twice changes
	// nothing.
	std::string CopiedDisplay(const std::string& expected, std::optional<QPoint> focus = {}) const
	{
		std::string text;
		WaitFor([&] {
			Compositor().ClickAt(focus.value_or(TitleBar()));
			Keys(QStringLiteral("ctrl+c"));
			return (text = WaylandClipboard()) == expected;
		});
		return text;
	}

	// Copies the display of the calculator on an Xwayland with Ctrl+C and reads that X
	// server's clipboard.
	QByteArray CopiedOnXwayland(const QProcessEnvironment& xwayland) const
	{
		Keys(QStringLiteral("ctrl+c"));
		return XvfbSession::RunIn(xwayland, QStringLiteral("xclip"),
		                          {QStringLiteral("-o"), QStringLiteral("-selection"),
		                           QStringLiteral("clipboard")})
		    .output;
	}

	std::unique_ptr<ClientProgram> fCalc;
	QPoint fView; // the calculator view's top-left corner on the output
};
