// A list box as the windows use it: single selection that the user cannot
// empty. Qt lets Ctrl+click or Ctrl+Space clear the selected row while the
// current row stays, which would leave an action working on a row that is
// not shown as chosen.
#pragma once

#include <QListWidget>

class TSingleListBox : public QListWidget {
public:
    explicit TSingleListBox(QWidget* Parent);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& Index,
                                                         const QEvent* Event = nullptr) const override;
};
