/*
 * Reports the serial number a test gives at construction or sets later; by default there is none.
 */
#pragma once

#include "Platform/MachineSerial.h"

class FakeMachineSerial : public Platform::MachineSerial
{
public:
    explicit FakeMachineSerial(std::optional<QString> serial = std::nullopt)
        : serial(std::move(serial))
    {
    }
    std::optional<QString> serial;
    std::optional<QString> serialNumber() const override { return serial; }
};
