// Fuzz target for the view's archive: any bytes that unflatten into a message are instantiated
// as a calculator view, which either refuses them or comes out whole: a grid it can index,
// labels that fit their fields, an archive that rebuilds the same view, and keys that type and
// evaluate.
#include <cstdint>
#include <cstring>
#include <memory>

#include "fuzz/ViewFuzzSupport.h"
#include "platform/app/BMessage.h"
#include "view/CalcView.h"

namespace {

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
