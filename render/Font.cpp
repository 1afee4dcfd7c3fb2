/*
 * Picks the program's face once, on the first call, trying the named families in order and
 * otherwise taking the desktop's general font as a sans serif, always at 11 pixels.
 */
#include "Font.h"

#include <QFontDatabase>

QFont ProgramFont()
{
    static const QFont Font = [] {
        for (const char* Family : {"MS Sans Serif", "Liberation Sans", "Arial"}) {
            if (QFontDatabase::hasFamily(QString::fromLatin1(Family))) {
                QFont F(QString::fromLatin1(Family));
                F.setPixelSize(11);
                return F;
            }
        }
        QFont Fallback = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        Fallback.setStyleHint(QFont::SansSerif);
        Fallback.setPixelSize(11);
        return Fallback;
    }();
    return Font;
}
