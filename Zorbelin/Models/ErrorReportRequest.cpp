/*
 * Gives the Polish label for a report's source; the manual case leaves the switch for the shared
 * return below.
 */
#include "Models/ErrorReportRequest.h"

QString ErrorReportRequest::label(Source source)
{
    switch (source) {
    case Source::crash:
        return QStringLiteral("awaria przy poprzednim uruchomieniu");
    case Source::runtime:
        return QStringLiteral("błąd w trakcie pracy");
    case Source::manual:
        break;
    }
    return QStringLiteral("zgłoszenie ręczne");
}
