// The process's sound output: decodes sound files into the mixer (keeping small ones for their
// next play) and plays them on the audio device, which it opens at the first sound or ahead of
// it on a thread of its own. Behind play_sound; safe to call from any thread.
#pragma once

#include "platform/media/SoundCache.h"
#include "platform/support/SupportDefs.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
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
	// On a thread of its own, loads the mixer and opens the device unless that was done or
	// tried, then decodes the sound files given into the cache, so that their first Play finds
	// them there. Without a device it does nothing more.
	void PrepareInBackground(std::vector<std::string> sounds);

private:
	struct ChunkDeleter {
		const MixerLibrary* mixer;
		void operator()(Mix_Chunk* chunk) const;
	};
	// Shared by the cache and the channels that play it; freed once none holds it.
	using ChunkPtr = SoundCache::Chunk;

	// A queued sound; a waiting caller sees when the queue started or dropped it.
	struct Request {
		ChunkPtr chunk;
		bool settled = false;
	};

	enum class DeviceState { kClosed, kOpen, kFailed };

	SoundPlayer();

	// All of these but ServeQueue and Close run with fLock held.
	bool EnsureOpen();
	ChunkPtr Load(const char* path, status_t& status);
	// Starts the sound on a free channel, else on the one that has played longest; false when
	// it could not be started.
	bool Start(ChunkPtr chunk);
	void Enqueue(const std::shared_ptr<Request>& request);
	void DropQueue();
	void ServeQueue();
	void Close();

	const MixerLibrary* fMixer = nullptr;
	DeviceState fState = DeviceState::kClosed;

	std::mutex fLock;
	std::condition_variable fQueueChanged;
	// The chunk each mixer channel played last, let go once another starts there.
	std::vector<ChunkPtr> fChannels;
	SoundCache fCache;
	std::deque<std::shared_ptr<Request>> fQueue;
	std::thread fQueueThread;
	std::thread fPrepareThread;
	// The preparing thread has finished its work (it may not have exited yet).
	bool fPrepareDone = false;
	// What the preparing thread still has to decode.
	std::vector<std::string> fSoundsToDecode;
	bool fStopping = false;
};
