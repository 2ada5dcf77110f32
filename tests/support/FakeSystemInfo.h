/*
 * Each getter returns the current value of its public field, so a test may change a field between
 * calls; model can be emptied to give no hardware model.
 */
#pragma once

#include "Platform/SystemInfo.h"

// Machine details a test chooses; the defaults describe an Apple-silicon Mac.
class FakeSystemInfo : public Platform::SystemInfo
{
public:
    QString machineName = QStringLiteral("arm64");
    std::optional<QString> model = QStringLiteral("Mac14,2");
    Platform::OsVersion version { 14, 5, 0 };
    // 16 GiB, 17179869184 bytes; the shift needs the 64-bit literal, as the result exceeds 32
    // bits.
    quint64 memory = 16ull << 30;
    int processors = 8;
    QString locale = QStringLiteral("pl_PL");

    QString machine() const override { return machineName; }
    std::optional<QString> hardwareModel() const override { return model; }
    Platform::OsVersion osVersion() const override { return version; }
    quint64 physicalMemory() const override { return memory; }
    int processorCount() const override { return processors; }
    QString localeIdentifier() const override { return locale; }
};
