// Implemented: label, value, enabling and the preferred size from the Qt control's size hint;
// the window as the default target.
#include "platform/interface/BControl.h"

#include <QWidget>

#include "platform/interface/BWindow.h"
#include "platform/qt/QtAccess.h"

BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
                   uint32 resizingMode, uint32 flags)
    : BView(NoWidget(), frame, name, resizingMode, flags), BInvoker(message, nullptr),
      fLabel(label != nullptr ? label : "")
{
}

BControl::~BControl() = default;

void BControl::SetValue(int32 value)
{
	fValue = value;
}

void BControl::GetPreferredSize(float* width, float* height)
{
	const QSize hint = QtAccess::Widget(this)->sizeHint();
	*width = static_cast<float>(hint.width() - 1);
	*height = static_cast<float>(hint.height() - 1);
}

BHandler* BControl::InvokeTarget() const
{
	if (Target() != nullptr)
		return Target();
	return Window();
}
