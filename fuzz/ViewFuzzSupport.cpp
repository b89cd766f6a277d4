// Implemented: the offscreen application, the check and the keypad invariants.
#include "fuzz/ViewFuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/app/BApplication.h"
#include "view/CalcView.h"

void StartApplication()
{
	static BApplication* sApplication = [] {
		setenv("QT_QPA_PLATFORM", "offscreen", 1);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
		// The view's diagnostics for every mutated input would only slow the fuzzer down.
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

// The font cache that Qt fills through fontconfig on the first drawing is never freed; the
// test suite suppresses the same library in its leak checks.
extern "C" const char* __lsan_default_suppressions()
{
	return "leak:libfontconfig\n";
}
