// Writes the calculator's two feedback sounds as AIFF files: a short click for typing keys
// ("key.AIFF") and a short rising tone for evaluation ("zimp.AIFF"). Run by the build.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kSampleRate = 44100;

// A 2.5 kHz tone that dies away within a few milliseconds: a dry key click.
std::vector<short> MakeClick()
{
	const int count = kSampleRate * 12 / 1000;
	std::vector<short> samples(count);
	for (int i = 0; i < count; i++) {
		double t = double(i) / kSampleRate;
		double envelope = std::exp(-t * 900.0);
		samples[i] = short(14000.0 * envelope * std::sin(2 * std::numbers::pi * 2500.0 * t));
	}
	return samples;
}

// A sine sweeping from 440 Hz to 1320 Hz over 140 ms, faded in and out to avoid clicks.
std::vector<short> MakeRisingTone()
{
	const int count = kSampleRate * 140 / 1000;
	const double duration = double(count) / kSampleRate;
	std::vector<short> samples(count);
	double phase = 0;
	for (int i = 0; i < count; i++) {
		double t = double(i) / kSampleRate;
		double frequency = 440.0 + (1320.0 - 440.0) * t / duration;
		phase += 2 * std::numbers::pi * frequency / kSampleRate;
		double fade = std::min({1.0, t / 0.01, (duration - t) / 0.03});
		samples[i] = short(12000.0 * fade * std::sin(phase));
	}
	return samples;
}

bool WriteAiff(const std::string& path, const std::vector<short>& samples)
{
	SF_INFO info{};
	info.samplerate = kSampleRate;
	info.channels = 1;
	info.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
	SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
	if (file == nullptr) {
		std::fprintf(stderr, "%s: %s\n", path.c_str(), sf_strerror(nullptr));
		return false;
	}
	sf_count_t written = sf_write_short(file, samples.data(), sf_count_t(samples.size()));
	return sf_close(file) == 0 && written == sf_count_t(samples.size());
}

} // namespace

int main(int argc, char** argv)
{
	if (argc != 2) {
		std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
		return 2;
	}
	std::string directory = argv[1];
	bool ok = WriteAiff(directory + "/key.AIFF", MakeClick()) &&
	          WriteAiff(directory + "/zimp.AIFF", MakeRisingTone());
	return ok ? 0 : 1;
}
