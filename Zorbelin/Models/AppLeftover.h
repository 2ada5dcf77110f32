#pragma once

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

// The sections of the leftovers an application keeps in the user's Library, in the order
// they are declared; each one's title is the section heading the screen shows.
enum class LeftoverKind {
    applicationSupport,
    caches,
    preferences,
    containers,
    logs,
    savedState,
    launchAgents,
    cookies,
    webData,
    appScripts,
};

QString title(LeftoverKind kind);
std::optional<LeftoverKind> leftoverKindFromTitle(const QString& title);

// A safe item starts ticked, one that may hold the user's own data does not.
enum class LeftoverRisk { safe, caution };

// One item an application leaves in the user's Library. The screen's cache and a removal
// run share the same object; only `selected` changes after it is made, on the main thread.
struct AppLeftover {
    AppLeftover(QByteArray path, LeftoverKind kind, qint64 size, LeftoverRisk risk)
        : path(std::move(path))
        , kind(kind)
        , size(size)
        , risk(risk)
        , selected(risk == LeftoverRisk::safe)
    {
    }

    QUuid id = QUuid::createUuid();
    // As the file system spells it.
    QByteArray path;
    LeftoverKind kind;
    // Space on disk; for a very large folder what could be added up in the time allowed.
    qint64 size;
    LeftoverRisk risk;
    bool selected;
};

using AppLeftoverPtr = std::shared_ptr<AppLeftover>;
