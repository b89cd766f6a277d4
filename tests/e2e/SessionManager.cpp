// The test session manager: libSM's manager side, served by one poll loop on its own thread.
#include "tests/e2e/SessionManager.h"

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

// Shared by the test's thread and the manager's. The lock guards the request flags, the client and
// its results. The listeners and connections are used without it: the constructor fills the
// listeners before the thread starts, Serve alone uses both while it runs, and the destructor
// touches them after joining it.
struct SessionManager::State {
	std::mutex lock;
	std::condition_variable changed;
	bool stop = false;
	// Requests from the test's thread, carried out on the manager's.
	bool checkpointWanted = false;
	int saveType = SmSaveBoth;
	bool dieWanted = false;
	bool hangUpWanted = false;
	// What the client did.
	SmsConn client = nullptr;
	// Stays set when the client leaves, so it tells that a client has registered at some time, not
	// that one is connected.
	bool registered = false;
	bool saveDone = false;
	bool saveSucceeded = false;
	int listenerCount = 0;
	IceListenObj* listeners = nullptr;
	std::vector<IceConn> connections;
};

namespace {

Bool AcceptAnyLocalHost(char*)
{
	return True;
}

SessionManager::State* StateOf(SmPointer data)
{
	return static_cast<SessionManager::State*>(data);
}

// Ignores the previous ID a client may send and gives it a new one. The reply is what ends the
// client's wait in its start-up, and the generated ID belongs to the caller, hence the free.
Status RegisterClient(SmsConn connection, SmPointer data, char*)
{
	char* id = SmsGenerateClientID(connection);
	SmsRegisterClientReply(connection, id);
	free(id);
	std::lock_guard guard(StateOf(data)->lock);
	StateOf(data)->registered = true;
	StateOf(data)->changed.notify_all();
	return 1;
}

void SaveDone(SmsConn connection, SmPointer data, Bool success)
{
	// Tells the client that the checkpoint is over before waking the test, so a test that goes on
	// after Checkpoint finds this message already sent.
	SmsSaveComplete(connection);
	std::lock_guard guard(StateOf(data)->lock);
	StateOf(data)->saveDone = true;
	StateOf(data)->saveSucceeded = success != False;
	StateOf(data)->changed.notify_all();
}

void CloseConnection(SmsConn connection, SmPointer data, int count, char** reasons)
{
	SmFreeReasons(count, reasons);
	std::lock_guard guard(StateOf(data)->lock);
	// SmsCleanUp frees the connection object, so the pointer is cleared under the same lock; Serve
	// would otherwise send its next request through freed memory. The ICE connection below it
	// stays in the list until reading from it fails.
	if (StateOf(data)->client == connection)
		StateOf(data)->client = nullptr;
	SmsCleanUp(connection);
}

void FreeProperties(int count, SmProp** properties)
{
	for (int i = 0; i < count; ++i)
		SmFreeProperty(properties[i]);
	free(properties);
}

// libSM calls this for each new client, with the State given to SmsInitialize as data. The mask
// has to name the callbacks filled in below, and each gets the same State. A later client replaces
// the recorded one as the target of requests.
Status NewClient(SmsConn connection, SmPointer data, unsigned long* mask, SmsCallbacks* callbacks,
                 char**)
{
	*mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
	        SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
	        SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
	        SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
	callbacks->register_client = {RegisterClient, data};
	// Requests to interact, and below for a second save phase, are granted at once, without
	// waiting for other clients.
	callbacks->interact_request = {[](SmsConn c, SmPointer, int) { SmsInteract(c); }, data};
	callbacks->interact_done = {[](SmsConn, SmPointer, Bool) {}, data};
	callbacks->save_yourself_request = {[](SmsConn, SmPointer, int, Bool, int, Bool, Bool) {},
	                                    data};
	callbacks->save_yourself_phase2_request = {
	    [](SmsConn c, SmPointer) { SmsSaveYourselfPhase2(c); }, data};
	callbacks->save_yourself_done = {SaveDone, data};
	callbacks->close_connection = {CloseConnection, data};
	// Properties are freed and not kept, which is why get_properties below answers with none.
	callbacks->set_properties = {[](SmsConn, SmPointer, int count, SmProp** properties) {
		                             FreeProperties(count, properties);
	                             },
	                             data};
	callbacks->delete_properties = {[](SmsConn, SmPointer, int count, char** names) {
		                                for (int i = 0; i < count; ++i)
			                                free(names[i]);
		                                free(names);
	                                },
	                                data};
	callbacks->get_properties = {[](SmsConn c, SmPointer) { SmsReturnProperties(c, 0, nullptr); },
	                             data};
	std::lock_guard guard(StateOf(data)->lock);
	StateOf(data)->client = connection;
	return 1;
}

// Closes a connection, and ends the session of a client on it that never said goodbye (it
// exited, or the connection was shut down).
void Close(SessionManager::State& state, IceConn connection)
{
	{
		std::lock_guard guard(state.lock);
		// If the client said goodbye, CloseConnection has already cleared the pointer, and this
		// test prevents a second clean-up. Otherwise the session object has to go before the ICE
		// connection it runs on.
		if (state.client != nullptr && SmsGetIceConnection(state.client) == connection) {
			SmsCleanUp(state.client);
			state.client = nullptr;
		}
	}
	IceCloseConnection(connection);
}

} // namespace

SessionManager::SessionManager() : fState(new State)
{
	// libICE's default ends the process when a client goes away; and closing a connection
	// writes to it, which would raise SIGPIPE when the client has already exited.
	IceSetIOErrorHandler([](IceConn) {});
	// Both this and the handler above apply to the whole test process, not just to this object.
	signal(SIGPIPE, SIG_IGN);
	char error[256] = {};
	// The steps run in order and stop at the first failure. The address then stays empty and no
	// thread starts, which the destructor allows for by checking the thread, the listeners and
	// each descriptor.
	if (!SmsInitialize("numilo-tests", "1", NewClient, fState, AcceptAnyLocalHost, sizeof(error),
	                   error) ||
	    !IceListenForConnections(&fState->listenerCount, &fState->listeners, sizeof(error),
	                             error) ||
	    pipe(fWakePipe) != 0)
		return;
	for (int i = 0; i < fState->listenerCount; ++i)
		IceSetHostBasedAuthProc(fState->listeners[i], AcceptAnyLocalHost);
	char* address = IceComposeNetworkIdList(fState->listenerCount, fState->listeners);
	fAddress = QString::fromLatin1(address);
	free(address);
	// Started last, because Serve reads the listeners and the wake pipe without taking the lock.
	fThread = std::thread([this] { Serve(); });
}

SessionManager::~SessionManager()
{
	// The thread is stopped and joined before anything is freed, since Serve uses the connections,
	// listeners and pipe until it returns. The state goes last because Close still needs its lock.
	if (fThread.joinable()) {
		{
			std::lock_guard guard(fState->lock);
			fState->stop = true;
		}
		Wake();
		fThread.join();
	}
	for (IceConn connection : fState->connections)
		Close(*fState, connection);
	if (fState->listeners != nullptr)
		IceFreeListenObjs(fState->listenerCount, fState->listeners);
	for (int fd : fWakePipe) {
		if (fd >= 0)
			close(fd);
	}
	delete fState;
}

bool SessionManager::WaitForClient(int timeoutMs)
{
	return WaitFor(timeoutMs, [](const State& state) { return state.registered; });
}

bool SessionManager::Checkpoint(int saveType, int timeoutMs)
{
	{
		std::lock_guard guard(fState->lock);
		// Clears the result of an earlier checkpoint, which would otherwise end the wait below at
		// once. With no client connected the request stays pending, and the wait times out with
		// false.
		fState->saveDone = false;
		fState->saveType = saveType;
		fState->checkpointWanted = true;
	}
	Wake();
	return WaitFor(timeoutMs, [](const State& state) { return state.saveDone; }) &&
	       fState->saveSucceeded;
}

void SessionManager::Die()
{
	{
		std::lock_guard guard(fState->lock);
		fState->dieWanted = true;
	}
	Wake();
}

void SessionManager::HangUp(bool withSaveRequest)
{
	{
		// Both flags are set under one lock, so a single pass of Serve sees them together and
		// sends the checkpoint before it shuts the connections down. Without a save request, a
		// checkpoint still pending is dropped.
		std::lock_guard guard(fState->lock);
		fState->checkpointWanted = withSaveRequest;
		fState->hangUpWanted = true;
	}
	Wake();
}

void SessionManager::Wake()
{
	const char byte = 1;
	// Called after the flags are set. The byte only ends the poll early; if the write failed,
	// Serve would still see the flags when its poll times out, within a second.
	[[maybe_unused]] ssize_t written = write(fWakePipe[1], &byte, 1);
}

bool SessionManager::WaitFor(int timeoutMs, bool (*done)(const State&))
{
	std::unique_lock guard(fState->lock);
	// The condition is tested before the first wait, so something that has already happened isn't
	// missed. The lock is released while waiting, which lets the callbacks record their results.
	return fState->changed.wait_for(guard, std::chrono::milliseconds(timeoutMs),
	                                [this, done] { return done(*fState); });
}

// One loop: new connections on the listening sockets, messages on the open ones, and the
// requests of the test's thread.
void SessionManager::Serve()
{
	for (;;) {
		// The order of entries is fixed: the wake pipe, the listeners, then the connections in
		// list order. With two listeners, the first connection is entry 3.
		std::vector<pollfd> fds = {{fWakePipe[0], POLLIN, 0}};
		for (int i = 0; i < fState->listenerCount; ++i)
			fds.push_back({IceGetListenConnectionNumber(fState->listeners[i]), POLLIN, 0});
		for (IceConn connection : fState->connections)
			fds.push_back({IceConnectionNumber(connection), POLLIN, 0});
		poll(fds.data(), fds.size(), 1000);

		if (fds[0].revents & POLLIN) {
			char bytes[16];
			[[maybe_unused]] ssize_t drained = read(fWakePipe[0], bytes, sizeof(bytes));
		}
		for (int i = 0; i < fState->listenerCount; ++i) {
			if (!(fds[1 + i].revents & POLLIN))
				continue;
			IceAcceptStatus status;
			if (IceConn connection = IceAcceptConnection(fState->listeners[i], &status))
				fState->connections.push_back(connection);
		}
		// Only connections with something to read: IceProcessMessages blocks until a message.
		const size_t firstConnection = 1 + static_cast<size_t>(fState->listenerCount);
		std::vector<IceConn> open;
		for (size_t i = 0; i + firstConnection < fds.size(); ++i) {
			IceConn connection = fState->connections[i];
			if ((fds[firstConnection + i].revents & (POLLIN | POLLHUP)) != 0 &&
			    IceProcessMessages(connection, nullptr, nullptr) == IceProcessMessagesIOError)
				Close(*fState, connection);
			else
				open.push_back(connection);
		}
		// Connections accepted in this pass have no poll entry, so they are carried over unread.
		// With two listeners, one old connection and one new, there are four entries and the first
		// connection is entry 3, so the copy starts at index 1, the new one.
		open.insert(open.end(), fState->connections.begin() + (fds.size() - firstConnection),
		            fState->connections.end());
		fState->connections.swap(open);

		// Taken only here because the callbacks that run inside IceProcessMessages, and Close,
		// take the same lock; holding it above would deadlock.
		std::lock_guard guard(fState->lock);
		if (fState->stop)
			return;
		// Without a client the flag stays set, so the request is carried out once one connects.
		if (fState->client != nullptr && fState->checkpointWanted) {
			fState->checkpointWanted = false;
			SmsSaveYourself(fState->client, fState->saveType, False, SmInteractStyleNone, False);
		}
		if (fState->client != nullptr && fState->dieWanted) {
			fState->dieWanted = false;
			SmsDie(fState->client);
		}
		if (fState->hangUpWanted) {
			fState->hangUpWanted = false;
			// Shuts the sockets down without closing them here. The next poll reports them,
			// reading fails, and Close then cleans up the client and the connection in the usual
			// way.
			for (IceConn connection : fState->connections)
				shutdown(IceConnectionNumber(connection), SHUT_RDWR);
		}
	}
}
