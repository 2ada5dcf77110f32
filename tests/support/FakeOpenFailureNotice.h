#pragma once

#include "Services/Core/WorkspaceOpening.h"

#include <QList>
#include <QPair>

// Keeps every notice, title and message, installed for its lifetime.
class FakeOpenFailureNotice : public OpenFailureNotice
{
public:
    void tell(const QString& title, const QString& message) override
    {
        told.append({ title, message });
    }
    void confirm(const QString& title, const QString& message) override
    {
        confirmed.append({ title, message });
    }

    QList<QPair<QString, QString>> told;
    QList<QPair<QString, QString>> confirmed;
};

// A fake notice installed as the process's one for a scope.
struct ScopedOpenFailureNotice {
    std::shared_ptr<FakeOpenFailureNotice> notice = std::make_shared<FakeOpenFailureNotice>();
    Platform::ScopedSeam<OpenFailureNotice> seam { notice };
};
