// The end-to-end harness: a private X server per test with a fresh home, and the processes a
// test runs against it (the program under test, and command-line tools such as xclip).
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>

// Ends a process the test started: SIGTERM, then SIGKILL when it does not end in five seconds.
void StopProcess(QProcess& process);

// Starts `Xvfb -displayfd 3 -noreset -screen 0 1024x768x24` (the server picks a free display,
// so tests run in parallel; the screen may have another size) and stops it on destruction. HOME,
// XDG_CONFIG_HOME and XDG_RUNTIME_DIR (private, 0700) point into a fresh temporary directory.
class XvfbSession {
public:
	explicit XvfbSession(QSize screen = QSize(1024, 768));
	~XvfbSession();

	// Starts openbox on the display and waits until it manages windows; false if it did not.
	bool StartWindowManager();
	// Ends the X server at once, as a crash does.
	void KillServer();

	bool IsRunning() const { return fDisplay >= 0; }
	QString Display() const { return QStringLiteral(":%1").arg(fDisplay); }
	QString Home() const { return fHome.path(); }
	const QProcessEnvironment& Environment() const { return fEnvironment; }
	void SetVariable(const QString& name, const QString& value)
	{
		fEnvironment.insert(name, value);
	}

	struct Result {
		int exitCode = -1;
		QByteArray output;
	};
	// Runs a tool on the display and waits for it; exitCode -1 when it did not end in time.
	Result Run(const QString& program, const QStringList& arguments, const QByteArray& input = {},
	           int timeoutMs = 10000) const
	{
		return RunIn(fEnvironment, program, arguments, input, timeoutMs);
	}
	// The same in another environment.
	static Result RunIn(const QProcessEnvironment& environment, const QString& program,
	                    const QStringList& arguments, const QByteArray& input = {},
	                    int timeoutMs = 10000);
	// Whether `xset q` reports the lock ("Caps Lock", "Num Lock", "Scroll Lock") on; a report
	// without it fails the test.
	bool LockOn(const char* lock) const;

private:
	bool StartServer(QSize screen);

	QTemporaryDir fHome;
	QProcess fServer;
	QProcess fWindowManager;
	int fDisplay = -1;
	QProcessEnvironment fEnvironment;
};

// Fixture of an end-to-end test: a QCoreApplication for the test program's QProcess work.
class E2eTest : public testing::Test {
protected:
	static void SetUpTestSuite();
	static void TearDownTestSuite();

private:
	static inline std::unique_ptr<QCoreApplication> sApplication;
};

// An end-to-end test with an X session started for each test. A derived SetUp calls this one
// first.
class XvfbTest : public E2eTest {
protected:
	void SetUp() override;

	std::unique_ptr<XvfbSession> fSession;
};

// The program under test, talking one line per command over its standard input and output.
class ProbeProcess {
public:
	ProbeProcess(const XvfbSession& session, const QString& program);
	~ProbeProcess();

	// The next line of standard output, without its line break; empty after the timeout.
	std::string ReadLine(int timeoutMs = 10000);
	// Sends a command and returns its reply line.
	std::string Command(const QByteArray& command, int timeoutMs = 10000);
	QProcess& Process() { return fProcess; }

private:
	QProcess fProcess;
};
