// ApplicationPrivate: the Qt side of BApplication: the QApplication, the self-pipe that turns
// SIGTERM, SIGINT and SIGHUP into quit requests, and the list of windows.
#pragma once

#include <QObject>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class BApplication;
class BWindow;
class QApplication;
class QSocketNotifier;

class ApplicationPrivate : public QObject {
public:
	// Qt takes its own options from argc and argv; what it leaves goes to ArgvReceived.
	ApplicationPrivate(BApplication* application, const char* signature, int argc, char** argv);
	~ApplicationPrivate() override;

	const std::string& Signature() const { return fSignature; }

	// Runs Qt's event loop until the application quits.
	void Run();
	void Quit();
	// The display connection broke during Run: the application's last call.
	void DisplayLost();

	void AddWindow(BWindow* window);
	// A window that quit: hidden now, deleted once control is back in the event loop.
	void ScheduleDeletion(BWindow* window);
	void ForgetWindow(BWindow* window);
	const std::vector<BWindow*>& Windows() const { return fWindows; }
	// Deletes every window that is left, quit or not, the newest first.
	void DeleteWindows();

private:
	void MakeQApplication(int argc, char** argv);
	void SetDesktopIdentity();
	void PostArguments();
	void WatchSignals();
	void RestoreSignals();
	void SignalArrived();
	void AskToQuit();
	void DeleteScheduled();

	BApplication* fApplication;
	std::string fSignature;
	// QApplication keeps references to both for its whole life.
	int fArgc = 0;
	std::vector<char*> fArgv;
	bool fArgumentsPosted = false;
	std::unique_ptr<QApplication> fOwnedQApplication;
	std::unique_ptr<QSocketNotifier> fSignalNotifier;
	std::vector<BWindow*> fWindows;
	std::vector<BWindow*> fScheduled;
	std::atomic<bool> fQuitting{false};
};
