#pragma once

#include "Models/OcenaPersystencji.h"

#include <QStringList>

// The codes of a verdict's findings, in its order: what most scoring tests compare.
inline QStringList findingCodes(const OcenaPersystencji& verdict)
{
    QStringList result;
    for (const PersistenceUstalenie& finding : verdict.ustalenia)
        result.append(finding.kod);
    return result;
}
