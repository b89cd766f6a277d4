// Test helpers for sound: AIFF files of constant sample values, and reading what SDL's disk
// audio driver wrote (signed 16-bit stereo frames, as the player opens the device).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sound_files {

constexpr int kSampleRate = 44100;

// A mono AIFF of `milliseconds` length whose every sample is `value`: mixed sounds add up, so
// the output shows which sounds overlapped.
void WriteConstantAiff(const std::filesystem::path& path, int16_t value, int milliseconds);

// The left-channel samples of the disk driver's output file from byte offset `from` on.
std::vector<int16_t> ReadOutput(const std::filesystem::path& path, std::uintmax_t from = 0);

// Waits up to `seconds` for the output file to hold at least `bytes` bytes past `from`.
bool WaitForOutput(const std::filesystem::path& path, std::uintmax_t from, std::uintmax_t bytes,
                   double seconds = 10);

} // namespace sound_files
