// The view tests' application, created once for the whole run on Qt's offscreen platform.
#include "tests/view/ViewTestSupport.h"

#include <memory>
#include <sstream>

#include "platform/app/BApplication.h"
#include "platform/qt/QtAccess.h"

namespace {

class ApplicationEnvironment : public ::testing::Environment {
public:
	void SetUp() override
	{
		fApplication = std::make_unique<BApplication>("application/x-vnd.zentrel-numilo-test");
	}
	void TearDown() override { fApplication.reset(); }

private:
	std::unique_ptr<BApplication> fApplication;
};

const ::testing::Environment* const sApplication =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

} // namespace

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
		fWindow->RemoveChild(fView);
		delete fView;
	}
	fView = view;
	fWindow->AddChild(fView);
	fView->Draw(fView->Bounds());
}

void CalcViewFixture::Press(const std::string& labels)
{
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
