// Implemented: opening the audio device at the first sound or ahead of it on a thread (and never
// again once that failed), decoding ahead on that thread the sounds it is given, decoding a file
// into a mixer chunk or taking it from the cache, playing it alongside others or alone, a queue
// served by one thread, waiting for a queued sound to start, and closing the device at exit.
#include "platform/media/SoundPlayer.h"

#include "platform/media/MixerLibrary.h"

#include <chrono>

namespace {

constexpr int kMixerChannels = 16;
constexpr int kDeviceFrames = 1024;
constexpr auto kPollInterval = std::chrono::milliseconds(5);

} // namespace

void SoundPlayer::ChunkDeleter::operator()(Mix_Chunk* chunk) const
{
	mixer->FreeChunk(chunk);
}

SoundPlayer& SoundPlayer::Default()
{
	static SoundPlayer sPlayer;
	return sPlayer;
}

SoundPlayer::SoundPlayer() = default;

SoundPlayer::~SoundPlayer()
{
	Close();
}

status_t SoundPlayer::Play(const char* path, bool mix, bool queue, bool background)
{
	if (path == nullptr)
		return B_BAD_VALUE;
	std::unique_lock lock(fLock);
	if (!EnsureOpen())
		return B_ERROR;
	status_t status = B_OK;
	ChunkPtr chunk = Load(path, status);
	if (!chunk)
		return status;
	if (queue) {
		auto request = std::make_shared<Request>();
		request->chunk = std::move(chunk);
		Enqueue(request);
		if (!background)
			fQueueChanged.wait(lock, [&] { return request->settled || fStopping; });
		return B_OK;
	}
	if (!mix) {
		DropQueue();
		fMixer->HaltChannel(-1);
	}
	return Start(std::move(chunk)) ? B_OK : B_ERROR;
}

void SoundPlayer::PrepareInBackground(std::vector<std::string> sounds)
{
	std::lock_guard lock(fLock);
	if (fStopping || fState == DeviceState::kFailed ||
	    (fState == DeviceState::kOpen && sounds.empty()))
		return;
	fSoundsToDecode.insert(fSoundsToDecode.end(), sounds.begin(), sounds.end());
	// The thread runs wholly under the lock: one not yet done has not started, and takes these
	// sounds too; one done is joined (it no longer needs the lock) to make room for the next.
	if (fPrepareThread.joinable()) {
		if (!fPrepareDone)
			return;
		fPrepareThread.join();
	}
	fPrepareDone = false;
	fPrepareThread = std::thread([this] {
		std::lock_guard lock(fLock);
		if (!fStopping && EnsureOpen()) {
			for (const std::string& path : fSoundsToDecode) {
				status_t status = B_OK;
				Load(path.c_str(), status);
			}
		}
		fSoundsToDecode.clear();
		// SDL keeps per-thread data (its error text) for a thread it did not start.
		if (fMixer != nullptr)
			fMixer->TLSCleanup();
		fPrepareDone = true;
	});
}

bool SoundPlayer::EnsureOpen()
{
	if (fState != DeviceState::kClosed)
		return fState == DeviceState::kOpen;
	fState = DeviceState::kFailed;
	// The library is loaded here, never unloaded, and its entry points are plain pointers, so
	// it outlives the player at exit.
	fMixer = MixerLibrary::Get();
	if (fMixer == nullptr)
		return false;
	// The application handles SIGINT and SIGTERM itself.
	fMixer->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
	if (fMixer->InitSubSystem(SDL_INIT_AUDIO) != 0)
		return false;
	if (fMixer->OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, kDeviceFrames) != 0) {
		fMixer->Quit();
		return false;
	}
	fChannels.resize(fMixer->AllocateChannels(kMixerChannels));
	fState = DeviceState::kOpen;
	return true;
}

SoundPlayer::ChunkPtr SoundPlayer::Load(const char* path, status_t& status)
{
	// The stamp is taken before the file is read: a change while it is read leaves a stamp that
	// no longer matches, and the file is decoded again at the next play.
	SoundCache::FileStamp stamp;
	const bool stamped = SoundCache::Stamp(path, stamp);
	if (stamped) {
		if (ChunkPtr kept = fCache.Find(path, stamp)) {
			status = B_OK;
			return kept;
		}
	}
	SDL_RWops* file = fMixer->RWFromFile(path, "rb");
	if (file == nullptr) {
		status = B_ENTRY_NOT_FOUND;
		return nullptr;
	}
	// The file is closed here: the mixer leaves it open on some of its failures even when asked
	// to close it.
	Mix_Chunk* decoded = fMixer->LoadWAV_RW(file, 0);
	fMixer->RWclose(file);
	if (decoded == nullptr) {
		status = B_BAD_DATA;
		return nullptr;
	}
	ChunkPtr chunk(decoded, ChunkDeleter{fMixer});
	if (stamped)
		fCache.Keep(path, stamp, chunk);
	status = B_OK;
	return chunk;
}

bool SoundPlayer::Start(ChunkPtr chunk)
{
	int channel = fMixer->PlayChannelTimed(-1, chunk.get(), 0, -1);
	if (channel < 0) {
		// Every channel is busy: the sound that has played longest makes room.
		const int oldest = fMixer->GroupOldest(-1);
		if (oldest < 0)
			return false;
		fMixer->HaltChannel(oldest);
		channel = fMixer->PlayChannelTimed(oldest, chunk.get(), 0, -1);
	}
	if (channel < 0 || channel >= int(fChannels.size()))
		return false;
	fChannels[channel] = std::move(chunk);
	return true;
}

void SoundPlayer::Enqueue(const std::shared_ptr<Request>& request)
{
	fQueue.push_back(request);
	if (!fQueueThread.joinable())
		fQueueThread = std::thread(&SoundPlayer::ServeQueue, this);
	fQueueChanged.notify_all();
}

void SoundPlayer::DropQueue()
{
	for (const auto& request : fQueue) {
		request->chunk.reset();
		request->settled = true;
	}
	fQueue.clear();
	fQueueChanged.notify_all();
}

// The queue's thread: starts the sound at the head of the queue once nothing plays.
void SoundPlayer::ServeQueue()
{
	std::unique_lock lock(fLock);
	while (!fStopping) {
		if (fQueue.empty()) {
			fQueueChanged.wait(lock);
			continue;
		}
		if (fMixer->Playing(-1) > 0) {
			fQueueChanged.wait_for(lock, kPollInterval);
			continue;
		}
		std::shared_ptr<Request> request = fQueue.front();
		fQueue.pop_front();
		Start(std::move(request->chunk));
		request->settled = true;
		fQueueChanged.notify_all();
	}
}

void SoundPlayer::Close()
{
	{
		std::lock_guard lock(fLock);
		fStopping = true;
		fQueueChanged.notify_all();
	}
	if (fQueueThread.joinable())
		fQueueThread.join();
	if (fPrepareThread.joinable())
		fPrepareThread.join();
	std::lock_guard lock(fLock);
	if (fState != DeviceState::kOpen)
		return;
	fMixer->HaltChannel(-1);
	DropQueue();
	fChannels.clear();
	fCache.Clear();
	fMixer->CloseAudio();
	fMixer->Quit();
	fState = DeviceState::kClosed;
}
