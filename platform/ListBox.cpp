/*
 * Keeps the one selected row of a list box from being cleared by the user: the constructor sets
 * single selection, and selectionCommand turns away any command that would deselect.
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
    // Deselect or Toggle becomes no change at all, so the row stays selected.
    if (Flags.testFlag(QItemSelectionModel::Deselect) || Flags.testFlag(QItemSelectionModel::Toggle))
        return QItemSelectionModel::NoUpdate;
    return Flags;
}
