/*
 * Gives each sheet its text name; update leaves the switch, as would a value outside the
 * enumeration, and gets the last return.
 */
#include "Models/ActiveSheet.h"

QString sheetId(ActiveSheet sheet)
{
    switch (sheet) {
    case ActiveSheet::fdaWarning:
        return QStringLiteral("fdaWarning");
    case ActiveSheet::whatsNew:
        return QStringLiteral("whatsNew");
    case ActiveSheet::fdaDemand:
        return QStringLiteral("fdaDemand");
    case ActiveSheet::update:
        break;
    }
    return QStringLiteral("update");
}
