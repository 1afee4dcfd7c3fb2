/*
 * Turns the command table's key strings into Qt key sequences and display text, asks command
 * questions through the program's dialogs, and builds a QAction for a command. KeySequences is the
 * one parser here: KeysText and MakeCommandAction both read keys through it, so key lists and
 * actions show the same keys.
 */
#include "CommandUi.h"

#include "Ui.h"

#include <QAction>

// Each string is read as portable text, so a table entry names the same keys on every platform;
// the order of Keys is kept.
QList<QKeySequence> KeySequences(const std::vector<std::string>& Keys)
{
    QList<QKeySequence> Sequences;
    for (const std::string& K : Keys)
        Sequences.append(QKeySequence::fromString(QString::fromStdString(K), QKeySequence::PortableText));
    return Sequences;
}

QString KeysText(const std::vector<std::string>& Keys)
{
    QStringList Names;
    for (const QKeySequence& K : KeySequences(Keys))
        Names << K.toString(QKeySequence::NativeText);
    return Names.join(QStringLiteral(", "));
}

// With labels, the answer goes by position: the first label is Yes, the second No, and any other
// choice, or -1 from a box closed without one, is Cancel; e.g. Default No makes button 1 the
// default.
int Ask(const TCommandQuestion& Question)
{
    if (!Question.Labels.empty()) {
        QStringList Labels;
        for (const std::string& L : Question.Labels)
            Labels << QString::fromStdString(L);
        const int Default = Question.Default == TCommandQuestion::Yes ? 0 : Question.Default == TCommandQuestion::No ? 1 : 2;
        switch (AskChoice(QString::fromLatin1(ApplicationTitle), QString::fromStdString(Question.Text), Labels, Default)) {
        case 0: return mrYes;
        case 1: return mrNo;
        default: return mrCancel;
        }
    }
    // The program's message dialog has Yes as its default button.
    return MessageDlg(Question.Text, mtConfirmation,
                      Question.Buttons == TCommandQuestion::YesNoCancel ? mbYesNoCancel : mbYesNo);
}

QAction* MakeCommandAction(const TCommand& Command, TCommandFace Face, QObject* Parent)
{
    auto* A = new QAction(QString::fromUtf8(Command.Label), Parent);
    const QList<QKeySequence> Keys = KeySequences(Command.KeysIn(Face));
    A->setShortcuts(Keys);
    A->setShortcutContext(Qt::WindowShortcut);
    if (!Keys.isEmpty())
        A->setToolTip(QStringLiteral("%1 (%2)").arg(QString::fromStdString(Command.PlainLabel()),
                                                    Keys.first().toString(QKeySequence::NativeText)));
    return A;
}

bool AskReplaceChangedFile(const std::string& Name)
{
    return Ask(ReplaceChangedFileQuestion(Name)) == mrYes;
}
