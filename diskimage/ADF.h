// Placeholder until the maintenance dialog lands: the main window already
// opens it.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

enum tAdfMode : uint8_t { amInsert = 0, amExtract = 1 };

class tfrmADF : public QDialog {
public:
    tfrmADF(QWidget* AOwner, const std::string& ImagePath, tAdfMode Mode);
};
