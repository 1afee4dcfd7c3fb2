// A window's first paint, as the benchmarks time it, and the baseline the
// workbench's start-up and first paint are measured against.
#pragma once

#include "session/Commands.h"
#include "widgets/CommandUi.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <utility>

// Watches the application's events for the first paint of a widget of a
// window (of any window while none is named) and calls Done once that paint
// has finished: from a zero timer posted as it begins, which runs after the
// whole pass that paints the window (and before any timer its widgets post
// while they paint).
class TFirstPaint : public QObject {
public:
    explicit TFirstPaint(std::function<void()> Done) : FDone(std::move(Done))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    QWidget* Window = nullptr;

    bool eventFilter(QObject* Receiver, QEvent* Event) override
    {
        if (!FSeen && Event->type() == QEvent::Paint && Receiver->isWidgetType() &&
            (!Window || static_cast<QWidget*>(Receiver)->window() == Window)) {
            FSeen = true;
            QTimer::singleShot(0, this, [this] { FDone(); });
        }
        return false;
    }
    // Watches for the next first paint.
    void Reset() { FSeen = false; }

private:
    std::function<void()> FDone;
    bool FSeen = false;
};

// The bare main window: the workbench's chrome (its menus with the commands'
// labels and keys, the toolbar with the state box, the three docks, one of
// them shown, and the status bar's four labels) with nothing drawn in it.

inline QMainWindow* MakeBareMainWindow(QWidget* Parent)
{
    auto* Window = new QMainWindow(Parent, Qt::Window);
    Window->setCentralWidget(new QWidget(Window));
    QToolBar* Bar = Window->addToolBar(QStringLiteral("Tools"));
    Bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* States = new QComboBox(Bar);
    for (int I = 0; I < 18; ++I)
        States->addItem(QStringLiteral("Player %1 has Possession").arg(I));
    Bar->addWidget(States);
    // The workbench's commands in four menus, the first fifteen on the
    // toolbar too.
    QMenu* Menus[4];
    const char* Titles[] = {"&File", "&Edit", "&View", "&Help"};
    for (int I = 0; I < 4; ++I)
        Menus[I] = Window->menuBar()->addMenu(QString::fromLatin1(Titles[I]));
    int Count = 0;
    for (const TCommand& C : Commands()) {
        if (!C.IsIn(cfWorkbench))
            continue;
        QAction* A = MakeCommandAction(C, cfWorkbench, Window);
        Menus[Count % 4]->addAction(A);
        if (Count < 15)
            Bar->addAction(A);
        ++Count;
    }
    const char* Docks[] = {"Zone Overview", "Problems", "Shape"};
    for (const char* Title : Docks) {
        auto* Dock = new QDockWidget(QString::fromLatin1(Title), Window);
        Dock->setWidget(new QWidget(Dock));
        Dock->widget()->setMinimumSize(276, 500);
        Window->addDockWidget(Qt::RightDockWidgetArea, Dock);
        if (Title != Docks[0])
            Dock->hide();
    }
    for (int I = 0; I < 4; ++I)
        Window->statusBar()->addPermanentWidget(new QLabel(QStringLiteral("No Possession"), Window));
    return Window;
}
