#pragma once

#include "Platform/ProcessRunner.h"
#include "Platform/ToolPaths.h"
#include "Services/Maintenance/UstawieniaInternetu.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class AppLogger;

// What the internet check reaches outside itself: the runner of its shell, where the tools
// are, the outside hosts, the root the system files are read under, and the log.
struct SrodowiskoInternetu {
    std::shared_ptr<Platform::ProcessRunner> procesy;
    std::shared_ptr<Platform::ToolPaths> narzedzia;
    UstawieniaInternetu ustawienia;
    // The system file at a macOS path, as this system reads it.
    std::function<QString(const QString&)> plikSystemowy;
    AppLogger* logger = nullptr;
    // How long a repair lets the network settle before it checks again.
    std::chrono::milliseconds przerwaPoNaprawie { 4000 };
    // How that pause is spent; a plain sleep when none. Whoever owns the run can end it
    // early.
    std::function<void(std::chrono::milliseconds)> czekaj {};

    // The platform's own seams and the application log.
    static SrodowiskoInternetu systemowe();
};
