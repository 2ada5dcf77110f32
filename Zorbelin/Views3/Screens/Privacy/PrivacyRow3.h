#pragma once

#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Theme/OV3Styles.h"
#include "Models/PrivacyItem.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class OV3Check;
class OV3Row;
class OV3SizeLabel;

// The row of one privacy source in the screen's lists: what the source belongs to, what it
// holds, its size and whether the system keeps it closed. It selects and unselects the
// source, hands a danger source to the screen instead of selecting it when the screen asks
// for that, and asks for the detail sheet when the source has details.
class PrivacyRow3 : public QWidget
{
    Q_OBJECT
public:
    struct TitleSplit {
        QString title;
        std::optional<QString> extra;
        bool operator==(const TitleSplit&) const = default;
    };
    struct Badge {
        QString text;
        OV3BadgeKind kind;
        bool operator==(const Badge&) const = default;
    };

    PrivacyRow3(PrivacyItemPtr item, bool showsDivider, std::function<void()> onSelectionChange,
        std::function<void()> onOpenDetail, std::function<void()> onRequestDangerSelection,
        QWidget* parent = nullptr);

    // "Slack (pliki tymczasowe)" is Slack with its note; "Safari - historia" is Safari with
    // the rest of the name.
    static TitleSplit splitSourceName(const QString& name);
    // The second line: the warning, the access hint, or the number of locations.
    static QString rowDetail(const PrivacyItem& item);
    // "1 lokalizacja", "3 lokalizacje", "5 lokalizacji".
    static QString locationCount(qsizetype n);
    // Where the icon of a source's application or folder may be, in the order tried.
    static QStringList iconCandidates(PrivacyCategory category);
    static OV3::IconStyle fallbackStyle(PrivacyCategory category);
    // The first candidate that is there, links followed.
    static std::optional<QString> iconPath(const PrivacyItem& item);
    // The badge before the size; none for a source the table selects by default.
    static std::optional<Badge> badge(const PrivacyItem& item);
    // Spoken by the check: the size and whether the source is selected.
    static QString accessibleValue(const PrivacyItem& item);
    // The size the row shows: of the locations chosen in the detail sheet when only some
    // are, else of the whole source.
    static qint64 shownBytes(const PrivacyItem& item);
    // The size, the detail and the spoken value again, after the sheet changed the choice.
    void refreshFigures();

    const PrivacyItemPtr& item() const { return item_; }
    OV3Row* row() const { return row_; }
    // Null for a blocked source.
    OV3Check* check() const { return check_; }
    // Whether a click opens the detail sheet.
    bool opensDetail() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void write(bool selected);

    PrivacyItemPtr item_;
    std::function<void()> onSelectionChange_;
    std::function<void()> onOpenDetail_;
    std::function<void()> onRequestDangerSelection_;
    OV3Row* row_ = nullptr;
    OV3Check* check_ = nullptr;
    OV3SizeLabel* size_ = nullptr;
};
