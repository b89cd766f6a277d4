// The start-up benchmark's program on the platform layer: one titled window of the
// calculator's default size holding one view that fills itself with one colour.
#include "platform/app/BApplication.h"
#include "platform/interface/BView.h"
#include "platform/interface/BWindow.h"

namespace {

class FilledView : public BView {
public:
	explicit FilledView(BRect frame) : BView(frame, "filledView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
	{
	}

	void Draw(BRect) override
	{
		SetHighColor(make_color(255, 0, 255));
		FillRect(Bounds());
	}
};

} // namespace

int main()
{
	BApplication application("application/x-vnd.numilo-startup-bench");
	auto* window = new BWindow(BRect(100, 100, 320, 240), "startup", B_TITLED_WINDOW, 0);
	window->AddChild(new FilledView(window->Bounds()));
	window->Show();
	application.Run();
	return 0;
}
