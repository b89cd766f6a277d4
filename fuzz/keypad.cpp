// Fuzz target for the keypad description: the first two bytes choose the grid (1 to 64 columns
// and rows), the rest up to the first NUL is the description. The view rebuilt from such an
// archive must have a keypad it can index, draw it in a window, and take a press of every key
// in turn (the first 40 of a larger grid), by its place and by its label, so that labels are
// typed and evaluated.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/ViewFuzzSupport.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BWindow.h"
#include "view/CalcView.h"

namespace {

constexpr BRect kFrame(0, 0, 219, 139);
constexpr rgb_color kBase = {51, 102, 152, 255};
constexpr int kMaxPresses = 40;

// The window the views are drawn in, and an archive of a view to vary.
struct Stage {
	BWindow* window = new BWindow(BRect(100, 100, 319, 239), "fuzz", B_TITLED_WINDOW, 0);
	BMessage archive;

	Stage()
	{
		CalcView view(kFrame, "", kBase);
		Check(view.Archive(&archive, true) == B_OK);
		window->Show();
	}
};

Stage& TheStage()
{
	static Stage* sStage = new Stage;
	return *sStage;
}

int16 GridSide(uint8_t byte)
{
	return static_cast<int16>(1 + byte % CalcView::kMaxGridSide);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	StartApplication();
	if (size < 2)
		return 0;
	Stage& stage = TheStage();
	BMessage archive(stage.archive);
	Check(archive.ReplaceInt16("cols", GridSide(data[0])) == B_OK);
	Check(archive.ReplaceInt16("rows", GridSide(data[1])) == B_OK);
	const std::string description(reinterpret_cast<const char*>(data) + 2, size - 2);
	Check(archive.ReplaceString("calcDesc", description.c_str()) == B_OK);

	std::unique_ptr<BArchivable> object(CalcView::Instantiate(&archive));
	auto* view = dynamic_cast<CalcView*>(object.get());
	Check(view != nullptr);
	object.release();
	CheckKeypad(*view);

	// Presses first, out of any window: a view draws only once it is shown, so every press
	// (which redraws the strip, labels and all) stays cheap even for a large grid.
	view->Options()->audioFeedback = 0;
	const int count = std::min(view->Columns() * view->Rows(), kMaxPresses);
	for (int i = 0; i < count; i++)
		view->PressKey(i);
	for (int i = 0; i < count; i++) {
		const std::string label = view->KeyAt(i).label;
		view->PressKey(label.c_str());
	}

	stage.window->Lock();
	stage.window->AddChild(view);
	view->Draw(view->Bounds());
	Check(stage.window->RemoveChild(view));
	stage.window->Unlock();
	delete view;
	return 0;
}
