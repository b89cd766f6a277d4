// view_archiver: writes to standard output what the calculator's handle drags, the flattened
// archive of the default window's view without the handle, for the shelf's tests.
#include <cstdio>
#include <vector>

#include "app/CalcWindow.h"
#include "app/Numilo.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BDragger.h"

int main()
{
	BApplication application(sAppSig);
	auto* window = new CalcWindow(BRect(0, 0, DEFAULT_WIDTH, DEFAULT_HEIGHT), sCalcName, sCalcDesc);
	window->Lock();
	auto* handle = dynamic_cast<BDragger*>(window->FindView("_dragger_"));
	BMessage archive(B_ARCHIVED_OBJECT);
	const bool archived = handle != nullptr && handle->ArchiveTarget(&archive) == B_OK;
	window->Unlock();
	if (!archived)
		return 1;
	std::vector<char> bytes(static_cast<size_t>(archive.FlattenedSize()));
	if (archive.Flatten(bytes.data(), static_cast<ssize_t>(bytes.size())) != B_OK)
		return 1;
	return fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() ? 0 : 1;
}
