// Implemented: the QPushButton with its label, Invoke on every click, the default button.
#include "platform/interface/BButton.h"

#include <QPushButton>

#include "platform/interface/BWindow.h"
#include "platform/qt/LabelText.h"
#include "platform/qt/QtAccess.h"

namespace {

// Backs a button with a QPushButton whose clicks call Invoke, and keeps fIsDefault, the widget's
// default state and the window's default button in step.
QPushButton* PushButton(const BButton* button)
{
	return static_cast<QPushButton*>(QtAccess::Widget(button));
}

} // namespace

BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
                 uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
{
	auto widget = std::make_unique<QPushButton>(LabelText(Label()));
	// Otherwise a QPushButton inside a QDialog could become the default just by gaining focus,
	// bypassing MakeDefault.
	widget->setAutoDefault(false);
	widget->setFocusPolicy(flags & B_NAVIGABLE ? Qt::StrongFocus : Qt::NoFocus);
	QObject::connect(widget.get(), &QPushButton::clicked, widget.get(), [this] { Invoke(); });
	QtAccess::SetControlWidget(this, std::move(widget));
}

BButton::~BButton() = default;

void BButton::MakeDefault(bool flag)
{
	fIsDefault = flag;
	PushButton(this)->setDefault(flag);
	BWindow* window = Window();
	// Before the button joins a window the choice rests in fIsDefault, which AttachedToWindow
	// passes on.
	if (window == nullptr)
		return;
	// Clearing the flag leaves the window alone when another button is its default.
	if (flag)
		window->SetDefaultButton(this);
	else if (window->DefaultButton() == this)
		window->SetDefaultButton(nullptr);
}

void BButton::AttachedToWindow()
{
	if (fIsDefault)
		Window()->SetDefaultButton(this);
}
