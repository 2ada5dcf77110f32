#pragma once

#include "Platform/Workspace.h"

#include <QList>
#include <QString>

// Every running copy of the application with this identifier, this process never among
// them: those the workspace finds in a bundle that says so, and those whose program carries
// the identifier it was built with, such as a build's own program started outside any
// bundle. Each copy once.
QList<Platform::RunningApplication> runningCopies(const QString& identifier);
