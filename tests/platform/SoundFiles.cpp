// Writing test sounds with libsndfile and reading SDL's disk audio output.
#include "tests/platform/SoundFiles.h"

#include <sndfile.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace sound_files {

void WriteConstantAiff(const std::filesystem::path& path, int16_t value, int milliseconds)
{
	SF_INFO info{};
	info.samplerate = kSampleRate;
	info.channels = 1;
	info.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
	SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
	if (file == nullptr)
		throw std::runtime_error("cannot write " + path.string());
	// One channel, so samples equal frames: 100 ms gives 44100 * 100 / 1000 = 4410. The product is
	// formed in int before the division, which limits the length to 48695 ms.
	const std::vector<short> samples(kSampleRate * milliseconds / 1000, value);
	sf_write_short(file, samples.data(), sf_count_t(samples.size()));
	sf_close(file);
}

std::vector<int16_t> ReadOutput(const std::filesystem::path& path, std::uintmax_t from)
{
	std::ifstream in(path, std::ios::binary);
	in.seekg(std::streamoff(from));
	std::vector<int16_t> left;
	int16_t frame[2];
	// Each frame is 4 bytes, left sample first, so `from` must be a multiple of 4 to keep the
	// channels apart. An incomplete frame at the end fails the read and is dropped.
	while (in.read(reinterpret_cast<char*>(frame), sizeof(frame)))
		left.push_back(frame[0]);
	return left;
}

bool WaitForOutput(const std::filesystem::path& path, std::uintmax_t from, std::uintmax_t bytes,
                   double seconds)
{
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
	std::error_code error;
	while (std::chrono::steady_clock::now() < deadline) {
		// On failure file_size returns the largest uintmax_t, which would pass the comparison; the
		// error check keeps a file not yet created from counting as full.
		if (std::filesystem::file_size(path, error) >= from + bytes && !error)
			return true;
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	return false;
}

} // namespace sound_files
