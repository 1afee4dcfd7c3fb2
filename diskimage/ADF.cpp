/*
 * A constructor that always throws, so this dialog is never shown.
 */
#include "ADF.h"

#include "platform/Errors.h"

tfrmADF::tfrmADF(QWidget* AOwner, const std::string&, tAdfMode) : QDialog(AOwner)
{
    throw Exception("The disk image maintenance is not available in this build");
}
