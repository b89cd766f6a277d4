// The calculator view's real work on Qt's offscreen platform: a key press that evaluates the
// display and redraws the strip, a digit on the default view, key presses and the first showing
// with a long display text of either direction, a key at a display of a given length with and
// without assistive technology listening, and full redraws of a small and a large view.
#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BWindow.h"
#include "platform/qt/QtAccess.h"
#include "tests/platform/AccessibilityRecorder.h"
#include "view/CalcView.h"

namespace {

const char* const kDesc = "7 8 9 ( ) 4 5 6 * / 1 2 3 + - 0 . BS = C";

// One application for the run; each benchmark gets a view of its size in a locked window.
class ViewBench {
public:
	explicit ViewBench(BRect frame)
	{
		static std::unique_ptr<BApplication> sApplication = [] {
			setenv("QT_QPA_PLATFORM", "offscreen", 0);
			return std::make_unique<BApplication>("application/x-vnd.zentrel-numilo-bench");
		}();
		fWindow = std::make_unique<BWindow>(BRect(0, 0, frame.Width(), frame.Height()), "bench",
		                                    B_TITLED_WINDOW, 0);
		fWindow->Lock();
		fView = new CalcView(frame, kDesc, {51, 102, 152, 255});
		fWindow->AddChild(fView);
		fWindow->Show();
	}
	~ViewBench() { fWindow->Unlock(); }

	CalcView* View() const { return fView; }
	// Puts view in the window in place of the current one.
	void Replace(CalcView* view)
	{
		fWindow->RemoveChild(fView);
		delete fView;
		fView = view;
		fWindow->AddChild(fView);
		fView->Draw(fView->Bounds());
	}

private:
	std::unique_ptr<BWindow> fWindow;
	CalcView* fView;
};

void BM_PressEqualsEvaluatesAndRedraws(benchmark::State& state)
{
	ViewBench bench(BRect(0, 0, 220, 140));
	CalcView* view = bench.View();
	BMessage line(B_MIME_DATA);
	line.AddData("text/plain", B_MIME_TYPE, " 9+3*4", 6);
	for (auto _ : state) {
		state.PauseTiming();
		view->PressKey("C");
		view->Paste(&line);
		state.ResumeTiming();
		view->PressKey("=");
	}
}

// A digit on the default view, which redraws the strip and the keypad's top row: the key a user
// presses most. The display is cleared, untimed, once it holds a line of digits.
void BM_Digit(benchmark::State& state)
{
	ViewBench bench(BRect(0, 0, 220, 140));
	CalcView* view = bench.View();
	int typed = 0;
	for (auto _ : state) {
		if (++typed == 16) {
			state.PauseTiming();
			view->PressKey("C");
			typed = 0;
			state.ResumeTiming();
		}
		view->PressKey("7");
	}
}

// A digit typed on a keypad of the largest grid, 64 × 64 keys, which redraws the strip.
void BM_DigitOnLargestKeypad(benchmark::State& state)
{
	ViewBench bench(BRect(0, 0, float(state.range(0)), float(state.range(1))));
	BMessage archive;
	bench.View()->Archive(&archive, true);
	std::string desc;
	for (int key = 0; key < CalcView::kMaxGridSide * CalcView::kMaxGridSide; key++)
		desc += std::to_string(key % 10) + " ";
	archive.ReplaceInt16("cols", CalcView::kMaxGridSide);
	archive.ReplaceInt16("rows", CalcView::kMaxGridSide);
	archive.ReplaceString("calcDesc", desc.c_str());
	bench.Replace(static_cast<CalcView*>(CalcView::Instantiate(&archive)));
	for (auto _ : state)
		bench.View()->PressKey("7");
}

// A display text of about size bytes, left to right or, with a Hebrew letter first, right to left.
std::string LongText(int64_t size, bool rightToLeft)
{
	std::string text = rightToLeft ? "\u05d0" : "";
	while (text.size() < size_t(size))
		text += "98-7.6+";
	return text;
}

BMessage ArchiveWithText(const std::string& text)
{
	CalcView view(BRect(0, 0, 220, 140), kDesc, {51, 102, 152, 255});
	BMessage archive;
	view.Archive(&archive);
	archive.ReplaceString("displayText", text.c_str());
	return archive;
}

// A digit typed after a long text of each direction was pasted, which redraws the strip with
// the part of the text that shows.
void BM_DigitAfterLongText(benchmark::State& state)
{
	ViewBench bench(BRect(0, 0, 220, 140));
	CalcView* view = bench.View();
	const std::string text = LongText(state.range(0), state.range(1) != 0);
	BMessage paste(B_MIME_DATA);
	paste.AddData("text/plain", B_MIME_TYPE, text.data(), ssize_t(text.size()));
	view->Paste(&paste);
	for (auto _ : state)
		view->PressKey("7");
}

// A digit and a Backspace, so that the display keeps its length of about bytes digits. With
// listening on, an accessibility event is recorded as assistive technology would take it in, for
// the display that it has asked about.
void BM_KeyAtDisplayLength(benchmark::State& state)
{
	ViewBench bench(BRect(0, 0, 220, 140));
	CalcView* view = bench.View();
	std::string digits;
	while (digits.size() < size_t(state.range(0)))
		digits += "1234567890";
	digits.resize(size_t(state.range(0)));
	BMessage paste(B_MIME_DATA);
	paste.AddData("text/plain", B_MIME_TYPE, digits.data(), ssize_t(digits.size()));
	view->Paste(&paste);
	std::unique_ptr<AccessibilityRecorder> recorder;
	if (state.range(1) != 0) {
		recorder = std::make_unique<AccessibilityRecorder>();
		QAccessibleInterface* display =
		    QAccessible::queryAccessibleInterface(QtAccess::Widget(view))->child(0);
		benchmark::DoNotOptimize(display->textInterface()->characterCount());
	}
	for (auto _ : state) {
		view->PressKey("7");
		view->PressKey("BS");
		if (recorder && recorder->events.size() > 1000) {
			state.PauseTiming();
			recorder->events.clear();
			state.ResumeTiming();
		}
	}
	state.SetItemsProcessed(2 * state.iterations());
}

// A window restored with a view whose archived display text is long, built, shown and drawn.
void BM_ShowWithLongText(benchmark::State& state)
{
	ViewBench bench(BRect(0, 0, 220, 140));
	const BMessage archive = ArchiveWithText(LongText(state.range(0), state.range(1) != 0));
	for (auto _ : state) {
		BMessage copy(archive);
		auto window = std::make_unique<BWindow>(BRect(0, 0, 220, 140), "shown", B_TITLED_WINDOW, 0);
		window->Lock();
		window->AddChild(static_cast<CalcView*>(CalcView::Instantiate(&copy)));
		window->Show();
		window->Unlock();
	}
}

void BM_FullDraw(benchmark::State& state)
{
	ViewBench bench(BRect(0, 0, float(state.range(0)), float(state.range(1))));
	for (auto _ : state)
		bench.View()->Draw(bench.View()->Bounds());
}

} // namespace

BENCHMARK(BM_PressEqualsEvaluatesAndRedraws)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Digit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DigitOnLargestKeypad)
    ->Args({220, 140})
    ->Args({1100, 700})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DigitAfterLongText)
    ->ArgNames({"bytes", "rtl"})
    ->ArgsProduct({{1 << 10, 1 << 17, 1 << 20, 10 << 20}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyAtDisplayLength)
    ->ArgNames({"bytes", "listening"})
    ->ArgsProduct({{10, 40, 60 << 10}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowWithLongText)
    ->ArgNames({"bytes", "rtl"})
    ->ArgsProduct({{10 << 20}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullDraw)->Args({220, 140})->Args({1100, 700})->Unit(benchmark::kMicrosecond);
