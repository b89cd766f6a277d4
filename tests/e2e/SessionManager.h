// A minimal X session manager (XSMP over ICE, through libSM) for end-to-end tests: it listens
// on a local socket, accepts one client, and on request sends it a checkpoint or the end of the
// session. It runs on a thread of its own, since a client blocks in its start-up until the
// manager answers its registration.
#pragma once

#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

class SessionManager {
public:
	SessionManager();
	~SessionManager();

	// The value for SESSION_MANAGER; empty when the manager could not listen.
	QString Address() const { return fAddress; }

	// Waits until a client has registered.
	bool WaitForClient(int timeoutMs);
	// A checkpoint: SaveYourself of saveType (SmSaveLocal, SmSaveGlobal, SmSaveBoth) without
	// shutdown; true once the client reported it done, successfully.
	bool Checkpoint(int saveType, int timeoutMs);
	// The end of the session: Die.
	void Die();
	// The manager's end without a word, as in a crash: sends a checkpoint first when
	// withSaveRequest, then shuts every connection down at once.
	void HangUp(bool withSaveRequest);

	struct State;

private:
	void Serve();
	void Wake();
	bool WaitFor(int timeoutMs, bool (*done)(const State&));

	QString fAddress;
	int fWakePipe[2] = {-1, -1};
	std::thread fThread;
	State* fState = nullptr;
};
