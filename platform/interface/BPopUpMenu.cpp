// Implemented: Go as a QMenu built from the items and run synchronously at the point, from the
// keyboard with its first item active; marking in radio mode. Not offered: delivery of the
// chosen item's message, asynchronous pop-ups.
#include "platform/interface/BPopUpMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>

#include <cassert>
#include <cmath>

#include "platform/interface/BMenuItem.h"
#include "platform/qt/LabelText.h"

BPopUpMenu::BPopUpMenu(const char* title, bool radioMode, bool, menu_layout layout)
    : BMenu(title, layout)
{
	SetRadioMode(radioMode);
}

BPopUpMenu::~BPopUpMenu() = default;

BMenuItem* BPopUpMenu::Go(BPoint screenPoint, bool deliversMessage, bool, bool async)
{
	assert(!deliversMessage && "Go delivers no message: send the chosen item's message yourself");
	assert(!async && "asynchronous pop-up menus are not offered: call Go with async false");
	(void)deliversMessage;
	(void)async;
	QMenu menu;
	QActionGroup group(&menu);
	group.setExclusive(IsRadioMode());
	for (int32 i = 0; i < CountItems(); ++i) {
		const BMenuItem* item = ItemAt(i);
		QAction* action = menu.addAction(LabelText(item->Label()));
		action->setData(i);
		action->setCheckable(IsRadioMode() || item->IsMarked());
		action->setChecked(item->IsMarked());
		group.addAction(action);
	}
	const QPoint where(static_cast<int>(std::floor(screenPoint.x + 0.5f)),
	                   static_cast<int>(std::floor(screenPoint.y + 0.5f)));
	// Opened from the keyboard, the menu starts at its first item, which a screen reader then
	// says at once; opened by a click, it starts with none, under the pointer.
	if (QGuiApplication::mouseButtons() == Qt::NoButton && !menu.actions().isEmpty())
		QTimer::singleShot(0, &menu, [&menu] { menu.setActiveAction(menu.actions().first()); });
	const QAction* chosen = menu.exec(where);
	BMenuItem* item = chosen != nullptr ? ItemAt(chosen->data().toInt()) : nullptr;
	if (item == nullptr)
		return nullptr;
	if (IsRadioMode())
		item->SetMarked(true);
	return item;
}
