// Another tactics set to set beside the one being edited (compare, blend,
// match-up): a tactics file, or a tactics entry of a disk image, chosen with
// the program's file dialog and, for an image, a list of its entries.
#pragma once

#include "tactics/Common.h"

#include <QString>

#include <string>

class QWidget;

// The file dialog's filter: tactics files and disk images.
extern const char* const OtherTacticsFilter;

// Asks for the set under Title and reads it into Tactics, with the name a
// status bar gives it in Name; false when the user cancels. A file that
// cannot be read raises its error and leaves Tactics as it was.
bool PickOtherTactics(QWidget* Parent, const QString& Title, tTactics& Tactics, std::string& Name);
