// The calculator view's fixture: a window of its own with the view in it.
#include "tests/view/ViewTestSupport.h"

#include <sstream>

#include "platform/qt/QtAccess.h"

// Keeps one window locked from set-up to teardown and draws each view as soon as it is adopted, so
// tests can press keys and read the image at once.
void CalcViewFixture::SetUp()
{
	fWindow = new BWindow(BRect(100, 100, 320, 240), "test", B_TITLED_WINDOW, 0);
	fWindow->Lock();
	MakeView(kDefaultDesc);
	fWindow->Show();
}

void CalcViewFixture::TearDown()
{
	fWindow->Unlock();
	delete fWindow;
}

void CalcViewFixture::MakeView(const char* desc, rgb_color base, BRect frame)
{
	AdoptView(new CalcView(frame, desc, base));
}

void CalcViewFixture::AdoptView(CalcView* view)
{
	if (fView != nullptr) {
		// The old view leaves the window before it is deleted, so the window never holds a dead
		// child.
		fWindow->RemoveChild(fView);
		delete fView;
	}
	fView = view;
	fWindow->AddChild(fView);
	fView->Draw(fView->Bounds());
}

void CalcViewFixture::Press(const std::string& labels)
{
	// With the default keypad "12 +" presses only "+", because PressKey ignores a label no key
	// has.
	for (const std::string& label : Words(labels))
		fView->PressKey(label.c_str());
}

QImage CalcViewFixture::Image() const
{
	return QtAccess::BackingImage(fView);
}

std::vector<std::string> Words(const std::string& text)
{
	std::istringstream in(text);
	std::vector<std::string> words;
	for (std::string word; in >> word;)
		words.push_back(word);
	return words;
}
