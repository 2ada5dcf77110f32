#pragma once

#include "Platform/LoginItem.h"

#include <QStringList>

#include <optional>

// A login item whose answers a test sets: the status each call leaves behind, including the
// two the autostart file never gives (waiting for approval, not found), and a failure.
// Every call is recorded in `calls`.
class FakeLoginItem : public Platform::LoginItem
{
public:
    Status current = Status::notRegistered;
    // What registerItem() leaves as the status when it succeeds.
    Status afterRegister = Status::enabled;
    // Set, a call fails with this text and leaves the status as it was.
    std::optional<QString> failure;
    mutable QStringList calls;

    Status status() const override
    {
        calls.append(QStringLiteral("status"));
        return current;
    }
    std::optional<QString> registerItem() override
    {
        calls.append(QStringLiteral("register"));
        if (failure)
            return failure;
        current = afterRegister;
        return std::nullopt;
    }
    std::optional<QString> unregisterItem() override
    {
        calls.append(QStringLiteral("unregister"));
        if (failure)
            return failure;
        current = Status::notRegistered;
        return std::nullopt;
    }
};
