// ViewLock: holds a view's window locked while the platform calls one of the view's hooks from
// outside a dispatched message (an accessibility query); a view in no window needs no lock.
#pragma once

#include "platform/interface/BView.h"
#include "platform/interface/BWindow.h"

class ViewLock {
public:
	explicit ViewLock(const BView* view) : fWindow(view->Window())
	{
		if (fWindow != nullptr)
			fWindow->Lock();
	}
	~ViewLock()
	{
		if (fWindow != nullptr)
			fWindow->Unlock();
	}
	ViewLock(const ViewLock&) = delete;
	ViewLock& operator=(const ViewLock&) = delete;

private:
	BWindow* fWindow;
};
