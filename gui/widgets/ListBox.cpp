/*
 * Gives list boxes a selection the user cannot clear, and tells row changes made by the user apart
 * from those made by code. TListBox sets a flag around Qt's own key and mouse handling, and its
 * currentRowChanged handler calls OnUserSelect only while that flag is set.
 */
#include "ListBox.h"

TSingleListBox::TSingleListBox(QWidget* Parent) : QListWidget(Parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

QItemSelectionModel::SelectionFlags TSingleListBox::selectionCommand(const QModelIndex& Index,
                                                                      const QEvent* Event) const
{
    const QItemSelectionModel::SelectionFlags Flags = QListWidget::selectionCommand(Index, Event);
    // NoUpdate keeps the selected row as it is, so a Ctrl+click on it changes nothing.
    if (Flags.testFlag(QItemSelectionModel::Deselect) || Flags.testFlag(QItemSelectionModel::Toggle))
        return QItemSelectionModel::NoUpdate;
    return Flags;
}

TListBox::TListBox(QWidget* Parent) : TSingleListBox(Parent)
{
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        if (FByUser && OnUserSelect)
            OnUserSelect();
    });
}

template <typename F>
void TListBox::ByUser(F&& Body)
{
    // The previous value is put back rather than cleared, so a nested call leaves the flag set
    // until the outermost one ends.
    const bool Was = FByUser;
    FByUser = true;
    Body();
    FByUser = Was;
}

void TListBox::keyPressEvent(QKeyEvent* Event)
{
    ByUser([&] { QListWidget::keyPressEvent(Event); });
}

void TListBox::mousePressEvent(QMouseEvent* Event)
{
    ByUser([&] { QListWidget::mousePressEvent(Event); });
}

void TListBox::mouseMoveEvent(QMouseEvent* Event)
{
    ByUser([&] { QListWidget::mouseMoveEvent(Event); });
}

void TListBox::mouseReleaseEvent(QMouseEvent* Event)
{
    ByUser([&] { QListWidget::mouseReleaseEvent(Event); });
}
