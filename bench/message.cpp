// Flattening and unflattening a message the size of the settings file: a window archive that
// holds a view archive, and the version.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/app/BMessage.h"

namespace {

// Builds the fixture that the three benchmarks below share. The messages are filled from the
// inside out: the view is complete before it goes into the window, and the window before it goes
// into the settings.
BMessage SettingsMessage()
{
	BMessage view;
	view.AddString("class", "CalcView");
	view.AddRect("_frame", BRect(0, 0, 220, 140));
	view.AddString("_name", "calcView");
	view.AddInt32("_resize_mode", 0x1234);
	view.AddInt32("_flags", 0x20000000);
	view.AddString("class", "CalcView");
	view.AddString("add_on", "application/x-vnd.zentrel-numilo");
	view.AddInt16("cols", 5);
	view.AddInt16("rows", 4);
	view.AddFloat("width", 220);
	view.AddFloat("height", 140);
	const uint8 base[4] = {51, 102, 152, 255};
	view.AddData("rgbBaseColor", B_RGB_COLOR_TYPE, base, sizeof(base));
	const uint8 display[4] = {0, 0, 0, 255};
	view.AddData("rgbDisplay", B_RGB_COLOR_TYPE, display, sizeof(display));
	// Two one-byte flags, the second of them 0, so Audio Feedback is off; SetAudioFeedback accepts
	// this field only at a size of exactly 2 bytes.
	const uint8 options[2] = {1, 0};
	view.AddData("options", B_RAW_TYPE, options, sizeof(options));
	view.AddString("displayText", "3.141593+2.718282*(1.414214-0.577216)/1.618034");
	view.AddString("calcDesc",
	               "7 8 9 ( ) 4 5 6 * / 1 2 3 + - 0 . BS = C SIN COS TAN LN LOG SQRT EXP ^ % RAND");

	BMessage window;
	window.AddString("class", "CalcWindow");
	// The same extent as the view's frame: 622 - 402 = 220 and 454 - 314 = 140.
	window.AddRect("_frame", BRect(402, 314, 622, 454));
	window.AddString("_title", "Numilo");
	window.AddInt32("_type", 1);
	window.AddInt32("_flags", 0);
	window.AddInt32("_workspaces", 1);
	window.AddMessage("_views", &view);

	BMessage settings;
	settings.AddMessage("window", &window);
	settings.AddInt32("vers", 200);
	return settings;
}

void BM_FlattenSettings(benchmark::State& state)
{
	BMessage settings = SettingsMessage();
	// Sized once, outside the timed loop, which is enough because the message does not change
	// between iterations.
	std::vector<char> flat(static_cast<size_t>(settings.FlattenedSize()));
	for (auto _ : state) {
		settings.Flatten(flat.data(), static_cast<ssize_t>(flat.size()));
		benchmark::DoNotOptimize(flat.data());
	}
	// Total bytes over all iterations, from which the library derives a throughput; the "bytes"
	// counter reports the size of a single flattened message.
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(flat.size()));
	state.counters["bytes"] = static_cast<double>(flat.size());
}
BENCHMARK(BM_FlattenSettings);

void BM_UnflattenSettings(benchmark::State& state)
{
	BMessage settings = SettingsMessage();
	std::vector<char> flat(static_cast<size_t>(settings.FlattenedSize()));
	settings.Flatten(flat.data(), static_cast<ssize_t>(flat.size()));
	for (auto _ : state) {
		// Declared inside the loop so that each pass fills an empty message; its construction and
		// destruction are therefore timed too.
		BMessage message;
		benchmark::DoNotOptimize(message.Unflatten(flat.data(), static_cast<ssize_t>(flat.size())));
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(flat.size()));
}
BENCHMARK(BM_UnflattenSettings);

// Unflattening and then reading the view archive back out, as loading the settings does.
void BM_LoadSettings(benchmark::State& state)
{
	BMessage settings = SettingsMessage();
	std::vector<char> flat(static_cast<size_t>(settings.FlattenedSize()));
	settings.Flatten(flat.data(), static_cast<ssize_t>(flat.size()));
	for (auto _ : state) {
		BMessage message;
		message.Unflatten(flat.data(), static_cast<ssize_t>(flat.size()));
		BMessage window;
		BMessage view;
		// Each lookup depends on the one before: the view is found only in the window just
		// extracted.
		message.FindMessage("window", &window);
		window.FindMessage("_views", &view);
		const char* text = nullptr;
		view.FindString("calcDesc", &text);
		// Marks the text as used while the view it was found in is still alive.
		benchmark::DoNotOptimize(text);
	}
}
BENCHMARK(BM_LoadSettings);

} // namespace
