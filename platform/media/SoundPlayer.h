// The process's sound output: decodes sound files into the mixer and plays them on the audio
// device, which it opens at the first sound or ahead of it on a thread of its own. Behind
// play_sound; safe to call from any thread.
#pragma once

#include "platform/support/SupportDefs.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct MixerLibrary;
struct Mix_Chunk;

class SoundPlayer {
public:
	// The one player of the process, created at first use and closed at exit.
	static SoundPlayer& Default();

	~SoundPlayer();

	// play_sound's three switches, as PlaySound.h describes them.
	status_t Play(const char* path, bool mix, bool queue, bool background);
	// Loads the mixer and opens the device on a thread of its own, unless that was done or tried.
	void PrepareInBackground();

private:
	struct ChunkDeleter {
		const MixerLibrary* mixer;
		void operator()(Mix_Chunk* chunk) const;
	};
	using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

	// A queued sound; a waiting caller sees when the queue started or dropped it.
	struct Request {
		ChunkPtr chunk;
		int channel = -1;
		bool settled = false;
	};

	enum class DeviceState { kClosed, kOpen, kFailed };

	SoundPlayer();

	// All of these but ServeQueue and Close run with fLock held.
	bool EnsureOpen();
	ChunkPtr Load(const char* path, status_t& status);
	std::chrono::microseconds Duration(const Mix_Chunk* chunk) const;
	int Start(ChunkPtr chunk);
	void Enqueue(const std::shared_ptr<Request>& request);
	void DropQueue();
	bool IsPlaying(int channel, const Mix_Chunk* chunk) const;
	void WaitUntilFinished(std::unique_lock<std::mutex>& lock, int channel, const Mix_Chunk* chunk,
	                       std::chrono::microseconds duration);
	void ServeQueue();
	void Close();

	const MixerLibrary* fMixer = nullptr;
	DeviceState fState = DeviceState::kClosed;
	int fFrequency = 0;
	int fBytesPerFrame = 0;

	std::mutex fLock;
	std::condition_variable fQueueChanged;
	// The chunk last started on each mixer channel; freed once it has been played.
	std::vector<ChunkPtr> fChannels;
	std::deque<std::shared_ptr<Request>> fQueue;
	std::thread fQueueThread;
	std::thread fPrepareThread;
	bool fStopping = false;
};
