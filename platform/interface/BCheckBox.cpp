// Implemented: the QCheckBox with its label, the value kept in step with the user's clicks,
// Invoke on each click.
#include "platform/interface/BCheckBox.h"

#include <QCheckBox>

#include "platform/app/BMessage.h"
#include "platform/qt/LabelText.h"
#include "platform/qt/QtAccess.h"

namespace {

// Backs a check box with a QCheckBox and keeps the stored value and the widget's mark in step,
// whether a click or SetValue changes them.
QCheckBox* CheckBox(const BCheckBox* box)
{
	return static_cast<QCheckBox*>(QtAccess::Widget(box));
}

} // namespace

BCheckBox::BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
                     uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
{
	auto widget = std::make_unique<QCheckBox>(LabelText(Label()));
	widget->setFocusPolicy(flags & B_NAVIGABLE ? Qt::StrongFocus : Qt::NoFocus);
	// Qt does not emit clicked for setChecked, so SetValue neither comes back here nor invokes.
	QObject::connect(widget.get(), &QCheckBox::clicked, widget.get(), [this](bool checked) {
		// Stored first, so the value is already new when Invoke runs.
		StoreValue(checked ? B_CONTROL_ON : B_CONTROL_OFF);
		if (Message() != nullptr)
			Invoke();
	});
	QtAccess::SetControlWidget(this, std::move(widget));
}

BCheckBox::~BCheckBox() = default;

void BCheckBox::SetValue(int32 value)
{
	// Any value but B_CONTROL_OFF is stored as B_CONTROL_ON.
	const bool on = value != B_CONTROL_OFF;
	BControl::SetValue(on ? B_CONTROL_ON : B_CONTROL_OFF);
	CheckBox(this)->setChecked(on);
}
