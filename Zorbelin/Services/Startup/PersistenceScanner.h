#pragma once

#include "Models/OcenaPersystencji.h"
#include "Platform/PropertyList.h"
#include "Services/Startup/PersistenceFakty.h"

#include <QString>

#include <optional>

// Reads a launchd job's property list and what it starts, and hands the facts to the
// heuristics. Blocking (file reads and a signature check): callers run it off the main
// thread, from as many threads at once as they like.
namespace PersistenceScanner
{

// None when the file cannot be read or is not a property-list dictionary.
std::optional<OcenaPersystencji> ocen(const QString& sciezkaPlist);

// The facts a parsed property list gives, with the signature and existence found for its
// program. `sciezkaPlist` is kept as given.
PersistenceFakty fakty(const Platform::PlistValue& zPlist, const QString& sciezkaPlist,
    const PodpisKodu& podpis, bool programIstnieje);

// The file the program of a job is, for its existence and its signature. launchd starts a
// program through the search path when its name has no "/", so a bare "bash" is the first
// executable of that name in /usr/bin, /bin, /usr/sbin, /sbin; a name with a "/" is used as
// written. None when there is no such file.
std::optional<QString> plikProgramu(const QString& sciezkaProgramu);

} // namespace PersistenceScanner
