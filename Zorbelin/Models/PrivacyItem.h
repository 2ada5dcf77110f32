#pragma once

#include "Models/PrivacyCategory.h"
#include "Models/PrivacyDetail.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <optional>

// The measured state of one privacy source. Everything but the selection is fixed when it
// is made, so an item built on a worker thread may be read anywhere; the selection belongs
// to the main thread, where the screen and the detail sheet share the same object.
class PrivacyItem : public QObject
{
    Q_OBJECT
public:
    struct Fields {
        PrivacyCategory category = PrivacyCategory::safari;
        QString name;
        // The locations found and measured, as the file system spells them.
        QList<QByteArray> paths;
        qint64 sizeBytes = 0;
        QList<PrivacyDetailPtr> details;
        bool selectedByDefault = false;
        bool blockedByFDA = false;
        std::optional<QString> dangerWarning;
        bool selected = false;
    };

    explicit PrivacyItem(Fields fields);

    QUuid id() const { return id_; }
    PrivacyCategory category() const { return fields_.category; }
    QString name() const { return fields_.name; }
    // The paths to show; rawPaths() are the ones to act on.
    QStringList paths() const;
    const QList<QByteArray>& rawPaths() const { return fields_.paths; }
    qint64 sizeBytes() const { return fields_.sizeBytes; }
    const QList<PrivacyDetailPtr>& details() const { return fields_.details; }
    bool selectedByDefault() const { return fields_.selectedByDefault; }
    bool blockedByFDA() const { return fields_.blockedByFDA; }
    std::optional<QString> dangerWarning() const { return fields_.dangerWarning; }
    // A trace of activity that is simply cleared: not the user's own old downloads, which
    // are shown apart, nor a source whose clean needs a warning first. The privacy screen's
    // head and the check's figures count these, so both give one figure for the same thing.
    bool isClearableTrace() const
    {
        return !fields_.dangerWarning && fields_.category != PrivacyCategory::downloads;
    }

    // Main thread.
    bool selected() const { return fields_.selected; }
    void setSelected(bool selected);

Q_SIGNALS:
    void selectedChanged(bool selected);

private:
    QUuid id_;
    Fields fields_;
};

using PrivacyItemPtr = std::shared_ptr<PrivacyItem>;
