// Shared support of the in-process window and view tests: one application for the whole run
// on Qt's offscreen platform, a view that records its hooks, and waiting on Qt's event loop.
#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <string>
#include <vector>

#include "platform/app/BMessage.h"
#include "platform/interface/BView.h"
#include "platform/interface/BWindow.h"

// Runs Qt's event loop until done() or about two seconds have passed; returns done().
bool WaitUntil(const std::function<bool()>& done);
// Lets the queued events and posted messages run.
void ProcessEvents();
// The pixel of image at (x, y) of units, as opaque RGB.
QRgb UnitPixel(const QImage& image, int x, int y);

// A view that records what reaches its hooks, with the window's current message at the time.
class RecordingView : public BView {
public:
	RecordingView(BRect frame, const char* name, uint32 resizingMode = B_FOLLOW_ALL_SIDES,
	              uint32 flags = B_WILL_DRAW);

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void MessageReceived(BMessage* message) override;
	void FrameResized(float width, float height) override;

	std::vector<BRect> draws;
	std::vector<std::string> keys;
	std::vector<BMessage> keyMessages;
	std::vector<BPoint> mouseDowns;
	std::vector<BMessage> mouseMessages;
	std::vector<BMessage> received;
	std::vector<BPoint> resizes;
	// Called from Draw, with the view's own drawing calls.
	std::function<void(BView*)> painter;
	// Called from MouseDown after recording.
	std::function<void()> onMouseDown;
};

// A window that records the messages reaching its own MessageReceived and QuitRequested.
class RecordingWindow : public BWindow {
public:
	explicit RecordingWindow(BRect frame, const char* title = "Test", bool* deleted = nullptr,
	                         uint32 flags = 0)
	    : BWindow(frame, title, B_TITLED_WINDOW, flags), fDeleted(deleted)
	{
	}
	~RecordingWindow() override
	{
		if (fDeleted != nullptr)
			*fDeleted = true;
	}

	void MessageReceived(BMessage* message) override { received.push_back(*message); }
	bool QuitRequested() override
	{
		++quitRequests;
		return grantQuit;
	}
	void FrameResized(float width, float height) override { resizes.emplace_back(width, height); }

	std::vector<BMessage> received;
	std::vector<BPoint> resizes;
	int quitRequests = 0;
	bool grantQuit = false;

private:
	bool* fDeleted;
};

// A window of the given frame holding one recording view that fills it, shown and exposed.
class ShownViewFixture : public ::testing::Test {
protected:
	void SetUp() override;
	void TearDown() override;

	QImage Image() const;
	// The pixel at (x, y) of units, as opaque RGB.
	QRgb Pixel(int x, int y) const;

	RecordingWindow* fWindow = nullptr;
	RecordingView* fView = nullptr;
};
