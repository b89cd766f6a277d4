// memory_make_files: writes the hostile files that bench/memory/run measures, each within the
// flattened form's size, built from the calculator's own settings file DEFAULT: many tiny fields,
// many empty nested messages, many empty items, a text too long to paste and a shelf file of many
// empty replicants, into DIRECTORY.
//   memory_make_files DEFAULT DIRECTORY
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/app/BMessage.h"

namespace {

// Just within the largest flattened message.
constexpr size_t kFileBytes = size_t(BMessage::kMaxFlattenedSize) - 4096;
// Longer than any display text, as in the report of this fault.
constexpr size_t kPasteBytes = 70'000'000;

void Write(const std::string& path, const std::string& bytes)
{
	std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::string Flattened(const BMessage& message)
{
	std::string bytes(size_t(message.FlattenedSize()), '\0');
	message.Flatten(bytes.data(), ssize_t(bytes.size()));
	return bytes;
}

void PutUint32(std::string& bytes, size_t at, uint32 value)
{
	for (int i = 0; i < 4; i++)
		bytes[at + size_t(i)] = char((value >> (8 * i)) & 0xff);
}

// The settings with tiny int8 fields added until the file is nearly as large as a flattened
// message may be: more fields than a message may hold, so written byte by byte.
std::string TinyFields(const BMessage& settings)
{
	std::string bytes = Flattened(settings);
	bytes.resize(bytes.size() - 4);
	uint32 count = uint32(settings.CountNames(B_ANY_TYPE));
	for (uint32 i = 0; bytes.size() < kFileBytes; i++, count++) {
		const std::string name = std::to_string(i);
		std::string field(4 + 1 + 1 + name.size() + 4 + 4 + 1, '\0');
		PutUint32(field, 0, B_INT8_TYPE);
		field[4] = 1;
		field[5] = char(name.size());
		field.replace(6, name.size(), name);
		PutUint32(field, 6 + name.size(), 1);
		PutUint32(field, 10 + name.size(), 1);
		bytes += field;
	}
	bytes += std::string(4, '\0');
	PutUint32(bytes, 8, uint32(bytes.size()));
	PutUint32(bytes, 16, count);
	const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()),
	                        uInt(bytes.size() - 4));
	PutUint32(bytes, bytes.size() - 4, uint32(crc));
	return bytes;
}

// The window archive's views followed by empty messages, as many as fit.
BMessage EmptyNested(BMessage settings)
{
	BMessage window;
	settings.FindMessage("window", &window);
	const BMessage empty;
	const size_t each = size_t(empty.FlattenedSize()) + 4;
	const size_t count = (kFileBytes - size_t(settings.FlattenedSize())) / each;
	for (size_t i = 0; i < count; i++)
		window.AddMessage("_views", &empty);
	settings.ReplaceMessage("window", &window);
	return settings;
}

// A field of empty raw items beside the window, as many as fit.
BMessage EmptyItems(BMessage settings)
{
	const size_t count = (kFileBytes - size_t(settings.FlattenedSize())) / 4;
	for (size_t i = 0; i < count; i++)
		settings.AddData("empty", B_RAW_TYPE, nullptr, 0, false);
	return settings;
}

BMessage EmptyReplicants()
{
	BMessage shelf;
	const BMessage empty(B_ARCHIVED_OBJECT);
	const size_t count = kFileBytes / (size_t(empty.FlattenedSize()) + 4);
	for (size_t i = 0; i < count; i++)
		shelf.AddMessage("replicant", &empty);
	shelf.AddInt32("vers", 1);
	return shelf;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc != 3) {
		fprintf(stderr, "usage: memory_make_files DEFAULT DIRECTORY\n");
		return 2;
	}
	std::ifstream in(argv[1], std::ios::binary);
	const std::string flat((std::istreambuf_iterator<char>(in)), {});
	BMessage settings;
	if (settings.Unflatten(flat.data(), ssize_t(flat.size())) != B_OK) {
		fprintf(stderr, "%s: not a settings file\n", argv[1]);
		return 1;
	}
	const std::string directory = argv[2];
	Write(directory + "/default.settings", flat);
	Write(directory + "/tiny-fields.settings", TinyFields(settings));
	Write(directory + "/empty-nested.settings", Flattened(EmptyNested(settings)));
	Write(directory + "/empty-items.settings", Flattened(EmptyItems(settings)));
	Write(directory + "/empty-replicants.shelf", Flattened(EmptyReplicants()));
	Write(directory + "/paste.txt", std::string(kPasteBytes, '7'));
	return 0;
}
