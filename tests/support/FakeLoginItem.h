#pragma once

#include "Platform/LoginItem.h"

// A login item whose status and failures a test sets, including the approval and the
// not-found answers that Linux never gives. A successful registration takes the status the
// test chose for after it.
class FakeLoginItem : public Platform::LoginItem
{
public:
    Status current = Status::notRegistered;
    Status afterRegister = Status::enabled;
    std::optional<QString> registerFailure;
    std::optional<QString> unregisterFailure;
    QStringList calls;

    Status status() const override { return current; }
    std::optional<QString> registerItem() override
    {
        calls << QStringLiteral("register");
        if (!registerFailure)
            current = afterRegister;
        return registerFailure;
    }
    std::optional<QString> unregisterItem() override
    {
        calls << QStringLiteral("unregister");
        if (!unregisterFailure)
            current = Status::notRegistered;
        return unregisterFailure;
    }
};
