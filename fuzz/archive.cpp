// Fuzz target for the view's archive: any bytes that unflatten into a message are instantiated
// as a calculator view, which either refuses them or comes out whole: a grid it can index,
// labels that fit their fields, an archive that rebuilds the same view, and keys that type and
// evaluate.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "view/CalcView.h"

namespace {

// One application for the whole run, on Qt's offscreen platform.
void StartApplication()
{
	static BApplication* sApplication = [] {
		setenv("QT_QPA_PLATFORM", "offscreen", 1);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
		// The view's diagnostics for every mutated archive would only slow the fuzzer down.
		if (std::freopen("/dev/null", "w", stdout) == nullptr)
			abort();
#endif
		return new BApplication("application/x-vnd.zentrel-numilo-fuzz");
	}();
	(void)sApplication;
}

void Check(bool condition)
{
	if (!condition)
		abort();
}

void CheckKeypad(const CalcView& view)
{
	Check(view.Columns() >= 1 && view.Columns() <= CalcView::kMaxGridSide);
	Check(view.Rows() >= 1 && view.Rows() <= CalcView::kMaxGridSide);
	const int32 count = int32(view.Columns()) * view.Rows();
	for (int32 i = 0; i < count; i++) {
		const CalcKey& key = view.KeyAt(i);
		Check(memchr(key.label, '\0', sizeof(key.label)) != nullptr);
		Check(memchr(key.code, '\0', sizeof(key.code)) != nullptr);
	}
}

// The view's archive rebuilds a view with the same calculator in it.
void CheckRoundTrip(const CalcView& view)
{
	BMessage archive;
	if (view.Archive(&archive, true) != B_OK)
		return;
	std::unique_ptr<BArchivable> object(CalcView::Instantiate(&archive));
	auto* again = dynamic_cast<CalcView*>(object.get());
	Check(again != nullptr);
	Check(again->Columns() == view.Columns() && again->Rows() == view.Rows());
	Check(again->BaseColor() == view.BaseColor() && again->LightColor() == view.LightColor() &&
	      again->DarkColor() == view.DarkColor() && again->DisplayColor() == view.DisplayColor());
	Check(memcmp(again->Options(), view.Options(), sizeof(CalcOptions)) == 0);
	Check(again->DisplayText() == view.DisplayText());
	Check(strcmp(again->CalcDesc(), view.CalcDesc()) == 0);
	Check(again->Frame() == view.Frame());
}

void TypeKeys(CalcView& view)
{
	// No sounds: the fuzzer has no use for an audio device.
	view.Options()->audioFeedback = 0;
	for (const char* bytes : {"1", "+", "\x08", "(", "=", "\x0a"})
		view.KeyDown(bytes, 1);
	for (const char* label : {"BS", "C", "7", "="})
		view.PressKey(label);
}

} // namespace

// The font cache that Qt fills through fontconfig on the first drawing is never freed; the
// test suite suppresses the same library in its leak checks.
extern "C" const char* __lsan_default_suppressions()
{
	return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	StartApplication();
	BMessage archive;
	if (archive.Unflatten(reinterpret_cast<const char*>(data), static_cast<ssize_t>(size)) != B_OK)
		return 0;
	std::unique_ptr<BArchivable> object(CalcView::Instantiate(&archive));
	auto* view = dynamic_cast<CalcView*>(object.get());
	if (view == nullptr) {
		Check(object == nullptr);
		return 0;
	}
	CheckKeypad(*view);
	CheckRoundTrip(*view);
	TypeKeys(*view);
	return 0;
}
