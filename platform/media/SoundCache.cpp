// Implemented: the file stamp from stat, and a small store of decoded sounds, replaced least
// recently played first.
#include "platform/media/SoundCache.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <sys/stat.h>

namespace {

constexpr std::size_t kMaxSounds = 8;
// The most the kept sounds take together (about six seconds of the device's audio); a longer
// sound is decoded at each play.
constexpr Uint32 kMaxBytes = 1 << 20;
// File times are kept in ticks as coarse as this on some file systems, so a file changed more
// recently may change again without its stamp showing it.
constexpr time_t kSettleSeconds = 2;

bool SameTime(const timespec& a, const timespec& b)
{
	return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool Settled(const SoundCache::FileStamp& stamp)
{
	timespec now{};
	clock_gettime(CLOCK_REALTIME, &now);
	return now.tv_sec - stamp.changed.tv_sec > kSettleSeconds &&
	       now.tv_sec - stamp.modified.tv_sec > kSettleSeconds;
}

} // namespace

bool SoundCache::FileStamp::operator==(const FileStamp& other) const
{
	return device == other.device && inode == other.inode && size == other.size &&
	       SameTime(modified, other.modified) && SameTime(changed, other.changed);
}

bool SoundCache::Stamp(const char* path, FileStamp& stamp)
{
	struct stat status {};
	if (stat(path, &status) != 0)
		return false;
	stamp.device = status.st_dev;
	stamp.inode = status.st_ino;
	stamp.size = status.st_size;
	stamp.modified = status.st_mtim;
	stamp.changed = status.st_ctim;
	return true;
}

SoundCache::Chunk SoundCache::Find(const std::string& path, const FileStamp& stamp)
{
	const auto entry = EntryFor(path);
	if (entry == fEntries.end())
		return nullptr;
	if (!(entry->stamp == stamp)) {
		fEntries.erase(entry);
		return nullptr;
	}
	entry->lastUse = ++fUses;
	return entry->chunk;
}

void SoundCache::Keep(const std::string& path, const FileStamp& stamp, Chunk chunk)
{
	if (chunk == nullptr || chunk->alen > kMaxBytes || !Settled(stamp))
		return;
	if (const auto old = EntryFor(path); old != fEntries.end())
		fEntries.erase(old);
	while (fEntries.size() >= kMaxSounds || KeptBytes() + chunk->alen > kMaxBytes) {
		fEntries.erase(
		    std::min_element(fEntries.begin(), fEntries.end(),
		                     [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; }));
	}
	fEntries.push_back(Entry{path, stamp, std::move(chunk), ++fUses});
}

std::vector<SoundCache::Entry>::iterator SoundCache::EntryFor(const std::string& path)
{
	return std::find_if(fEntries.begin(), fEntries.end(),
	                    [&](const Entry& e) { return e.path == path; });
}

std::uint32_t SoundCache::KeptBytes() const
{
	std::uint32_t bytes = 0;
	for (const Entry& entry : fEntries)
		bytes += entry.chunk->alen;
	return bytes;
}

void SoundCache::Clear()
{
	fEntries.clear();
}
