// Placeholder until the editor window lands: the main window already opens it.
#pragma once

#include <QDialog>
#include <string>

class tfrmEditor : public QDialog {
public:
    tfrmEditor(QWidget* AOwner, const std::string& FileName);
};
