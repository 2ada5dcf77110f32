#include "Models/StartupItem.h"

StartupItem::StartupItem(Fields fields, QObject* parent)
    : QObject(parent)
    , id_(QUuid::createUuid())
    , fields_(std::move(fields))
{
}

void StartupItem::setEnabled(bool enabled)
{
    fields_.enabled = enabled;
    // Only ever called with a state a switch or a reading established.
    fields_.enabledKnown = true;
    Q_EMIT changed();
}
