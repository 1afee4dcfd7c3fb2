// A window's first paint, as the benchmarks time it, and the baseline the
// workbench's start-up and first paint are measured against.
#pragma once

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
#include <QFile>
#include <QHash>
#include <QKeySequence>
#include <QSet>
#include <QTextStream>
#include <vector>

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

// The bare main window: the workbench's chrome with nothing drawn in it.
// Taken from a live workbench (ChromeOf), it has the same menus (every item's
// label and keys, the separators and submenus), the same toolbar (its actions,
// separators and the state box with its items), the same docks, shown or
// hidden as the workbench shows them, each holding an empty widget, and the
// status bar's labels; the window holds the same actions for their keys.

// One item of a menu, a toolbar or the state box.
struct TChromeItem {
    enum TKind { Action, Separator, Menu, Combo } Kind = Action;
    QString Text;
    QString Keys; // QKeySequence::listToString, portable
    bool Checkable = false;
    bool OnWindow = false;          // the window holds the action too
    std::vector<TChromeItem> Items; // a submenu's, or the box's items (their Text)
};

struct TChrome {
    std::vector<TChromeItem> Menus; // each a Menu
    std::vector<TChromeItem> ToolBar;
    std::vector<std::pair<QString, bool>> Docks; // title, shown
    int StatusLabels = 0;
    int WindowOnlyActions = 0; // held by the window and in no menu or toolbar
};

namespace ChromeDetail {

inline TChromeItem ItemOf(const QWidget& Window, QAction* A)
{
    TChromeItem Item;
    if (A->isSeparator()) {
        Item.Kind = TChromeItem::Separator;
    } else if (A->menu()) {
        Item.Kind = TChromeItem::Menu;
        Item.Text = A->text();
        for (QAction* Sub : A->menu()->actions())
            Item.Items.push_back(ItemOf(Window, Sub));
    } else {
        Item.Text = A->text();
        Item.Keys = QKeySequence::listToString(A->shortcuts(), QKeySequence::PortableText);
        Item.Checkable = A->isCheckable();
        Item.OnWindow = Window.actions().contains(A);
    }
    return Item;
}

// A window's actions by label and keys: a toolbar shows the menus' own.
using TMadeActions = QHash<QString, QAction*>;

inline QAction* MakeAction(const TChromeItem& Item, QMainWindow* Window, TMadeActions& Made)
{
    const QString Key = Item.Text + QLatin1Char('\t') + Item.Keys;
    if (QAction* Existing = Made.value(Key))
        return Existing;
    auto* A = new QAction(Item.Text, Window);
    Made.insert(Key, A);
    A->setShortcuts(QKeySequence::listFromString(Item.Keys, QKeySequence::PortableText));
    A->setCheckable(Item.Checkable);
    if (Item.OnWindow)
        Window->addAction(A);
    return A;
}

inline void Fill(QMenu* Menu, const std::vector<TChromeItem>& Items, QMainWindow* Window, TMadeActions& Made)
{
    for (const TChromeItem& Item : Items) {
        switch (Item.Kind) {
        case TChromeItem::Separator: Menu->addSeparator(); break;
        case TChromeItem::Menu: Fill(Menu->addMenu(Item.Text), Item.Items, Window, Made); break;
        default: Menu->addAction(MakeAction(Item, Window, Made)); break;
        }
    }
}

// The text form the start-up probe reads: one line an item, its fields
// separated by tabs, a submenu's or box's items after it up to "end".
inline void Write(QTextStream& Out, const std::vector<TChromeItem>& Items)
{
    for (const TChromeItem& I : Items) {
        switch (I.Kind) {
        case TChromeItem::Separator: Out << "s\n"; break;
        case TChromeItem::Menu:
        case TChromeItem::Combo:
            Out << (I.Kind == TChromeItem::Menu ? "m\t" : "c\t") << I.Text << "\n";
            Write(Out, I.Items);
            Out << "end\n";
            break;
        case TChromeItem::Action:
            Out << "a\t" << int(I.Checkable) << '\t' << int(I.OnWindow) << '\t' << I.Keys << '\t' << I.Text << "\n";
            break;
        }
    }
}

inline std::vector<TChromeItem> Read(QTextStream& In)
{
    std::vector<TChromeItem> Items;
    QString Line;
    while (In.readLineInto(&Line) && Line != QLatin1String("end")) {
        const QStringList F = Line.split(QLatin1Char('\t'));
        TChromeItem I;
        if (F[0] == QLatin1String("s")) {
            I.Kind = TChromeItem::Separator;
        } else if (F[0] == QLatin1String("m") || F[0] == QLatin1String("c")) {
            I.Kind = F[0] == QLatin1String("m") ? TChromeItem::Menu : TChromeItem::Combo;
            I.Text = F.value(1);
            I.Items = Read(In);
        } else {
            I.Checkable = F.value(1) == QLatin1String("1");
            I.OnWindow = F.value(2) == QLatin1String("1");
            I.Keys = F.value(3);
            I.Text = F.value(4);
        }
        Items.push_back(std::move(I));
    }
    return Items;
}

} // namespace ChromeDetail

// The chrome of Window (a workbench), read from its widgets.
inline TChrome ChromeOf(QMainWindow& Window)
{
    TChrome C;
    QSet<QAction*> Placed;
    const std::function<void(QAction*)> Place = [&](QAction* A) {
        Placed.insert(A);
        if (A->menu())
            for (QAction* Sub : A->menu()->actions())
                Place(Sub);
    };
    for (QAction* A : Window.menuBar()->actions()) {
        C.Menus.push_back(ChromeDetail::ItemOf(Window, A));
        Place(A);
    }
    if (auto* Bar = Window.findChild<QToolBar*>()) {
        for (QAction* A : Bar->actions()) {
            Placed.insert(A);
            if (auto* Box = qobject_cast<QComboBox*>(Bar->widgetForAction(A))) {
                TChromeItem Item;
                Item.Kind = TChromeItem::Combo;
                for (int I = 0; I < Box->count(); ++I) {
                    TChromeItem Entry;
                    Entry.Text = Box->itemText(I);
                    Item.Items.push_back(Entry);
                }
                C.ToolBar.push_back(Item);
            } else {
                C.ToolBar.push_back(ChromeDetail::ItemOf(Window, A));
            }
        }
    }
    for (QDockWidget* Dock : Window.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
        C.Docks.emplace_back(Dock->windowTitle(), !Dock->isHidden());
    C.StatusLabels = static_cast<int>(Window.statusBar()->findChildren<QLabel*>().size());
    for (QAction* A : Window.actions())
        C.WindowOnlyActions += !Placed.contains(A);
    return C;
}

inline void WriteChrome(const TChrome& C, const QString& Path)
{
    QFile File(Path);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream Out(&File);
    for (const TChromeItem& M : C.Menus)
        ChromeDetail::Write(Out, {M});
    Out << "toolbar\n";
    ChromeDetail::Write(Out, C.ToolBar);
    Out << "end\n";
    for (const auto& [Title, Shown] : C.Docks)
        Out << "dock\t" << int(Shown) << '\t' << Title << "\n";
    Out << "labels\t" << C.StatusLabels << "\nwindow\t" << C.WindowOnlyActions << "\n";
}

// The chrome written by WriteChrome; empty if there is none.
inline TChrome ReadChrome(const QString& Path)
{
    TChrome C;
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly))
        return C;
    QTextStream In(&File);
    QString Line;
    while (In.readLineInto(&Line)) {
        const QStringList F = Line.split(QLatin1Char('\t'));
        if (F[0] == QLatin1String("m")) {
            TChromeItem M;
            M.Kind = TChromeItem::Menu;
            M.Text = F.value(1);
            M.Items = ChromeDetail::Read(In);
            C.Menus.push_back(std::move(M));
        } else if (F[0] == QLatin1String("toolbar")) {
            C.ToolBar = ChromeDetail::Read(In);
        } else if (F[0] == QLatin1String("dock")) {
            C.Docks.emplace_back(F.value(2), F.value(1) == QLatin1String("1"));
        } else if (F[0] == QLatin1String("labels")) {
            C.StatusLabels = F.value(1).toInt();
        } else if (F[0] == QLatin1String("window")) {
            C.WindowOnlyActions = F.value(1).toInt();
        }
    }
    return C;
}

inline QMainWindow* MakeBareMainWindow(QWidget* Parent, const TChrome& C)
{
    auto* Window = new QMainWindow(Parent, Qt::Window);
    Window->setCentralWidget(new QWidget(Window));
    ChromeDetail::TMadeActions Made;
    for (const TChromeItem& M : C.Menus)
        ChromeDetail::Fill(Window->menuBar()->addMenu(M.Text), M.Items, Window, Made);
    QToolBar* Bar = Window->addToolBar(QStringLiteral("Tools"));
    Bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const TChromeItem& Item : C.ToolBar) {
        switch (Item.Kind) {
        case TChromeItem::Separator: Bar->addSeparator(); break;
        case TChromeItem::Combo: {
            auto* Box = new QComboBox(Bar);
            for (const TChromeItem& Entry : Item.Items)
                Box->addItem(Entry.Text);
            Bar->addWidget(Box);
            break;
        }
        default: Bar->addAction(ChromeDetail::MakeAction(Item, Window, Made)); break;
        }
    }
    for (int I = 0; I < C.WindowOnlyActions; ++I)
        Window->addAction(new QAction(QStringLiteral("Window action"), Window));
    for (const auto& [Title, Shown] : C.Docks) {
        auto* Dock = new QDockWidget(Title, Window);
        Dock->setWidget(new QWidget(Dock));
        Dock->widget()->setMinimumSize(276, 500);
        Window->addDockWidget(Qt::RightDockWidgetArea, Dock);
        if (!Shown)
            Dock->hide();
    }
    for (int I = 0; I < C.StatusLabels; ++I)
        Window->statusBar()->addPermanentWidget(new QLabel(QStringLiteral("No Possession"), Window));
    return Window;
}
