// Decoded sounds kept for playing again: a file is decoded once and then replayed from memory
// for as long as it stays as it was (the same file, size, modification and change times). Not
// locked: the sound player uses it under its own lock.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

class SoundCache {
public:
	using Chunk = std::shared_ptr<Mix_Chunk>;

	// What tells one state of a file from another.
	struct FileStamp {
		std::uint64_t device = 0;
		std::uint64_t inode = 0;
		std::int64_t size = 0;
		timespec modified{};
		timespec changed{};

		bool operator==(const FileStamp& other) const;
	};

	// The stamp of the file at `path` now; false when it cannot be looked at.
	static bool Stamp(const char* path, FileStamp& stamp);

	// The sound decoded from `path` while it had `stamp`, or null.
	Chunk Find(const std::string& path, const FileStamp& stamp);
	// Keeps `chunk`, decoded from `path` with `stamp`, unless it is large or the file changed so
	// recently that a further change could carry the same times; the least recently played
	// sounds make room, so that the kept sounds stay within a count and a size.
	void Keep(const std::string& path, const FileStamp& stamp, Chunk chunk);
	void Clear();

private:
	struct Entry {
		std::string path;
		FileStamp stamp;
		Chunk chunk;
		std::uint64_t lastUse = 0;
	};

	std::vector<Entry>::iterator EntryFor(const std::string& path);
	std::uint32_t KeptBytes() const;

	std::vector<Entry> fEntries;
	std::uint64_t fUses = 0;
};
