// Implemented: the children of a drawn view's accessible interface (described parts first,
// then child views), hit testing in screen pixels, its role, and the factory, which also makes
// windows' widgets windows, or dialogs, to assistive technology.
#include "platform/qt/ViewAccessible.h"

#include "platform/qt/AccessibleChild.h"
#include "platform/qt/AccessibleChildren.h"
#include "platform/qt/ViewAdapter.h"
#include "platform/qt/WindowPrivate.h"

namespace {

// A window that belongs to another (an options or about window) is a dialog, as it is to the
// desktop; it may come to belong to one after it was first asked for.
class WindowAccessible : public QAccessibleWidget {
public:
	explicit WindowAccessible(WindowWidget* window) : QAccessibleWidget(window) {}

	QAccessible::Role role() const override
	{
		return widget()->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window;
	}
};

} // namespace

ViewAccessible::ViewAccessible(ViewAdapter* adapter) : QAccessibleWidget(adapter)
{
}

AccessibleChildren& ViewAccessible::Described() const
{
	return static_cast<ViewAdapter*>(widget())->Accessible();
}

int ViewAccessible::childCount() const
{
	return Described().Count() + QAccessibleWidget::childCount() +
	       (Described().Announcement() != nullptr ? 1 : 0);
}

QAccessibleInterface* ViewAccessible::child(int index) const
{
	const int described = Described().Count();
	if (index < described)
		return Described().At(index);
	const int widgets = QAccessibleWidget::childCount();
	if (index < described + widgets)
		return QAccessibleWidget::child(index - described);
	return index == described + widgets ? Described().Announcement() : nullptr;
}

int ViewAccessible::indexOfChild(const QAccessibleInterface* child) const
{
	const int index = Described().IndexOf(child);
	if (index >= 0)
		return index;
	if (child != nullptr && child == Described().Announcement())
		return Described().Count() + QAccessibleWidget::childCount();
	const int widgetIndex = QAccessibleWidget::indexOfChild(child);
	return widgetIndex < 0 ? -1 : Described().Count() + widgetIndex;
}

QAccessibleInterface* ViewAccessible::childAt(int x, int y) const
{
	// From the last: child views lie on top of the parts the view draws.
	for (int index = childCount() - 1; index >= 0; --index) {
		QAccessibleInterface* found = child(index);
		if (found != nullptr && !found->state().invisible && found->rect().contains(x, y))
			return found;
	}
	return nullptr;
}

QAccessible::Role ViewAccessible::role() const
{
	return Described().Count() > 0 ? QAccessible::Grouping : QAccessibleWidget::role();
}

QAccessibleInterface* ViewAccessibleFactory(const QString&, QObject* object)
{
	if (auto* adapter = dynamic_cast<ViewAdapter*>(object))
		return new ViewAccessible(adapter);
	if (auto* window = dynamic_cast<WindowWidget*>(object))
		return new WindowAccessible(window);
	return nullptr;
}
