#include "GuiFont.h"

#include <QFontDatabase>
#include <QFontInfo>

QFont ToolProgramFont()
{
    QFont F(QStringLiteral("MS Sans Serif"));
    F.setStyleHint(QFont::SansSerif);
    F.setPixelSize(11);
    if (QFontInfo(F).family() == QLatin1String("MS Sans Serif"))
        return F;
    QFont Fallback = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    Fallback.setStyleHint(QFont::SansSerif);
    Fallback.setPixelSize(11);
    return Fallback;
}
