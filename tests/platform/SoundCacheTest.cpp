// The store of decoded sounds on its own: which sounds it keeps and lets go, and that a file's
// changed stamp never finds the sound decoded before.
#include "platform/media/SoundCache.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The chunk carries only a length: make_shared zeroes the other fields, so its sample pointer is
// null. That is enough for a store that is tested by size, but such a chunk must not be played.
SoundCache::Chunk ChunkOf(Uint32 bytes)
{
	auto chunk = std::make_shared<Mix_Chunk>();
	chunk->alen = bytes;
	return chunk;
}

// The stamp of a file last changed long ago, told apart from others by its inode.
SoundCache::FileStamp SettledStamp(std::uint64_t inode)
{
	SoundCache::FileStamp stamp;
	stamp.device = 1;
	stamp.inode = inode;
	stamp.size = 1112;
	stamp.modified.tv_sec = 1000;
	stamp.changed.tv_sec = 1000;
	return stamp;
}

// A lookup also counts as a use of the sound, so asking here can change which one is let go next.
bool Holds(SoundCache& cache, const std::string& path, std::uint64_t inode)
{
	return cache.Find(path, SettledStamp(inode)) != nullptr;
}

TEST(SoundCacheTest, TheLeastRecentlyPlayedMakesRoom)
{
	SoundCache cache;
	for (int i = 0; i < 8; i++)
		cache.Keep("sound" + std::to_string(i), SettledStamp(i), ChunkOf(1000));
	// sound0 is the oldest of the eight until this lookup renews it, which leaves sound1 as the
	// one to go when the ninth arrives.
	ASSERT_TRUE(Holds(cache, "sound0", 0));
	cache.Keep("sound8", SettledStamp(8), ChunkOf(1000));
	EXPECT_FALSE(Holds(cache, "sound1", 1));
	EXPECT_TRUE(Holds(cache, "sound0", 0));
	EXPECT_TRUE(Holds(cache, "sound8", 8));
}

TEST(SoundCacheTest, KeptSoundsStayWithinAMegabyte)
{
	SoundCache cache;
	// Each chunk is 614400 bytes. One fits under 1048576, but two make 1228800, so keeping the
	// second must let the first go.
	cache.Keep("first", SettledStamp(1), ChunkOf(600 << 10));
	cache.Keep("second", SettledStamp(2), ChunkOf(600 << 10));
	EXPECT_FALSE(Holds(cache, "first", 1));
	EXPECT_TRUE(Holds(cache, "second", 2));
	// Too long to keep at all: it pushes nothing out.
	cache.Keep("long", SettledStamp(3), ChunkOf((1 << 20) + 1));
	EXPECT_FALSE(Holds(cache, "long", 3));
	EXPECT_TRUE(Holds(cache, "second", 2));
}

TEST(SoundCacheTest, AnyChangeOfTheStampMisses)
{
	const struct {
		const char* change;
		std::function<void(SoundCache::FileStamp&)> apply;
	} cases[] = {
	    {"device", [](SoundCache::FileStamp& s) { s.device++; }},
	    {"inode", [](SoundCache::FileStamp& s) { s.inode++; }},
	    {"size", [](SoundCache::FileStamp& s) { s.size++; }},
	    {"modified seconds", [](SoundCache::FileStamp& s) { s.modified.tv_sec++; }},
	    {"modified nanoseconds", [](SoundCache::FileStamp& s) { s.modified.tv_nsec++; }},
	    {"changed seconds", [](SoundCache::FileStamp& s) { s.changed.tv_sec++; }},
	    {"changed nanoseconds", [](SoundCache::FileStamp& s) { s.changed.tv_nsec++; }},
	};
	for (const auto& c : cases) {
		// A new store for each case, so that a miss can come only from the one field changed here.
		SoundCache cache;
		cache.Keep("key.AIFF", SettledStamp(7), ChunkOf(1000));
		SoundCache::FileStamp changed = SettledStamp(7);
		c.apply(changed);
		EXPECT_EQ(cache.Find("key.AIFF", changed), nullptr) << c.change;
	}
}

TEST(SoundCacheTest, AFileChangedJustNowIsNotKept)
{
	SoundCache cache;
	// The first round makes only the modification time recent, the second only the change time;
	// either alone must prevent keeping. The lookup uses the very stamp given to Keep, so a miss
	// cannot come from differing stamps.
	for (const bool modified : {true, false}) {
		SoundCache::FileStamp fresh = SettledStamp(modified ? 1 : 2);
		clock_gettime(CLOCK_REALTIME, modified ? &fresh.modified : &fresh.changed);
		cache.Keep("fresh", fresh, ChunkOf(1000));
		EXPECT_EQ(cache.Find("fresh", fresh), nullptr) << (modified ? "modified" : "changed");
	}
}

} // namespace
