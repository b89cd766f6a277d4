// ViewAccessible: the Qt accessible interface of a drawn view's widget. Its children are the
// parts the view describes through its accessibility hooks, then its child views' widgets.
// ViewAccessibleFactory gives it to every ViewAdapter, and a window's role to every window's
// widget; the application installs the factory.
#pragma once

#include <QAccessibleWidget>

class AccessibleChildren;
class ViewAdapter;

class ViewAccessible : public QAccessibleWidget {
public:
	explicit ViewAccessible(ViewAdapter* adapter);

	int childCount() const override;
	QAccessibleInterface* child(int index) const override;
	int indexOfChild(const QAccessibleInterface* child) const override;
	QAccessibleInterface* childAt(int x, int y) const override;
	// A view that describes parts of its own is a panel that holds them.
	QAccessible::Role role() const override;

private:
	AccessibleChildren& Described() const;
};

QAccessibleInterface* ViewAccessibleFactory(const QString& className, QObject* object);
