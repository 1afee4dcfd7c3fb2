// The command table on the desktop: its keys as Qt's key sequences, its
// questions as message dialogs, a command as an action.
#pragma once

#include "session/Commands.h"

#include <QKeySequence>
#include <QList>
#include <QString>

#include <string>
#include <vector>

class QAction;
class QObject;

QList<QKeySequence> KeySequences(const std::vector<std::string>& Keys);
// The keys as the key lists show them, joined by ", ".
QString KeysText(const std::vector<std::string>& Keys);
// Asks the question with the program's message dialog: mrYes, mrNo or mrCancel.
int Ask(const TCommandQuestion& Question);
// The windows' answer when a save finds its file changed by another program
// since it was opened (the edit session's replace question): the user is
// asked, and Yes replaces the file with the editor's tactics.
bool AskReplaceChangedFile(const std::string& Name);
// An action for the command in Face: its label, keys and tooltip ("Label
// (first key)"); window-wide keys. Running it is the caller's.
QAction* MakeCommandAction(const TCommand& Command, TCommandFace Face, QObject* Parent);
