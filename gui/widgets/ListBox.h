// List boxes as the windows use them.
#pragma once

#include <QListWidget>

#include <functional>

// Single selection that the user cannot empty. Qt lets Ctrl+click or
// Ctrl+Space clear the selected row while the current row stays, which would
// leave an action working on a row that is not shown as chosen.
class TSingleListBox : public QListWidget {
public:
    explicit TSingleListBox(QWidget* Parent);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& Index,
                                                         const QEvent* Event = nullptr) const override;
};

// A list box whose selection event reports the user's changes (pointer and
// keys) only, not a selection made from code.
class TListBox : public TSingleListBox {
public:
    explicit TListBox(QWidget* Parent);
    std::function<void()> OnUserSelect;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    template <typename F>
    void ByUser(F&& Body);
    bool FByUser = false;
};
