#include "Editor.h"

#include "platform/Errors.h"

tfrmEditor::tfrmEditor(QWidget* AOwner, const std::string&) : QDialog(AOwner)
{
    throw Exception("The tactics editor is not available in this build");
}
