#pragma once

#include "Models/OcenaPersystencji.h"
#include "Models/StartupCategory.h"
#include "Models/StartupSafety.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

// One launchd job as the listing found it. Everything but the enabled state is fixed when
// the item is made; the views watch `changed` for that one field.
class StartupItem : public QObject
{
    Q_OBJECT

public:
    struct Fields {
        // The property list's file name without ".plist"; also the fallback label.
        QString name {};
        QString displayName {};
        // Where the property list is, or for a copy an older version moved aside, where it
        // belongs.
        QString filePath {};
        StartupCategory type = StartupCategory::userAgent;
        QString description {};
        StartupSafety safety = StartupSafety::unknown;
        // The knowledge's group name; empty for a job it does not know.
        QString category {};
        bool enabled = false;
        // False when launchd could not be asked at all (its tool would not start), as
        // opposed to one that answered: `enabled` then says nothing.
        bool enabledKnown = true;
        // Whether the job's own file has launchd start it at load or keep it alive: all
        // that is known of a job whose state could not be read.
        bool startsByItself = false;
        // None when the property list could not be read as a dictionary, and for old copies.
        std::optional<OcenaPersystencji> ocena {};
    };

    explicit StartupItem(Fields fields, QObject* parent = nullptr);

    // Fresh for every item made, so a new listing never reuses one.
    QUuid id() const { return id_; }
    QString name() const { return fields_.name; }
    QString displayName() const { return fields_.displayName; }
    QString filePath() const { return fields_.filePath; }
    StartupCategory type() const { return fields_.type; }
    QString description() const { return fields_.description; }
    StartupSafety safety() const { return fields_.safety; }
    QString category() const { return fields_.category; }
    const std::optional<OcenaPersystencji>& ocena() const { return fields_.ocena; }

    bool enabled() const { return fields_.enabled; }
    bool enabledKnown() const { return fields_.enabledKnown; }
    bool startsByItself() const { return fields_.startsByItself; }
    // Announces a change even when the value stays the same, as a published field does.
    void setEnabled(bool enabled);

Q_SIGNALS:
    void changed();

private:
    QUuid id_;
    Fields fields_;
};
