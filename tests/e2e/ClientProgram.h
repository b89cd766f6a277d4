// The compositor suites' program under test: a client started with its own environment, its
// standard output and error kept apart, ended as the session ends it; and polling for a
// condition.
#pragma once

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QThread>

#include <functional>
#include <string>

inline constexpr int kTimeoutMs = 10000;

// Polls until the condition holds; false after the timeout.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = kTimeoutMs)
{
	QDeadlineTimer deadline(timeoutMs);
	while (!condition()) {
		if (deadline.hasExpired())
			return false;
		QThread::msleep(20);
	}
	return true;
}

// A program under test with its standard output and error kept apart.
class ClientProgram {
public:
	ClientProgram(const QProcessEnvironment& environment, const QString& path,
	              const QString& directory)
	{
		fProcess.setProcessEnvironment(environment);
		fProcess.setWorkingDirectory(directory);
		fProcess.start(path, {});
		fProcess.waitForStarted(kTimeoutMs);
	}
	~ClientProgram()
	{
		if (fProcess.state() != QProcess::NotRunning) {
			fProcess.kill();
			fProcess.waitForFinished(5000);
		}
	}
	bool IsRunning() const { return fProcess.state() == QProcess::Running; }
	// Ends it as the session does; its exit status, or -1 when it crashed or hung.
	int Terminate()
	{
		fProcess.terminate();
		if (!fProcess.waitForFinished(15000)) {
			ReportWhereItHangs();
			return -1;
		}
		fOutput = fProcess.readAllStandardOutput().toStdString();
		fError = fProcess.readAllStandardError().toStdString();
		return fProcess.exitStatus() == QProcess::NormalExit ? fProcess.exitCode() : -1;
	}
	const std::string& Output() const { return fOutput; }
	const std::string& Error() const { return fError; }

private:
	// A program that ignores SIGTERM is rare and seen only under load: its threads' stacks in
	// the test's log say where it waits.
	void ReportWhereItHangs() const
	{
		QProcess gdb;
		gdb.start(QStringLiteral("gdb"),
		          {QStringLiteral("-p"), QString::number(fProcess.processId()),
		           QStringLiteral("-batch"), QStringLiteral("-ex"),
		           QStringLiteral("thread apply all bt")});
		if (gdb.waitForFinished(30000))
			ADD_FAILURE() << "no end after SIGTERM; its threads:\n"
			              << gdb.readAllStandardOutput().toStdString();
		else
			ADD_FAILURE() << "no end after SIGTERM (gdb unavailable)";
	}

	QProcess fProcess;
	std::string fOutput;
	std::string fError;
};
