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
    Q_EMIT changed();
}
