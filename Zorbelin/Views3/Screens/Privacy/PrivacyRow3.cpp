/*
 * Turns a PrivacyItem into one row of the privacy list, with a check or lock, an icon, two lines
 * of text, a badge and a size. Helper functions work out the texts, icon and badge from the item,
 * and the constructor lays them out once. Later refreshFigures() renews the detail line, the size
 * and the accessible description, while the other parts stay as built. Ticks pass through write(),
 * which can hand a dangerous choice to the screen first; clicks and activation open the details
 * when opensDetail() allows it.
 */
#include "Views3/Screens/Privacy/PrivacyRow3.h"

#include "DesignSystem3/Controls/OV3Check.h"
#include "DesignSystem3/Graphics/OV3ObjectIcon.h"
#include "DesignSystem3/Graphics/SymbolGlyph.h"
#include "DesignSystem3/Measures/OV3SizeLabel.h"
#include "DesignSystem3/Overlays/OVInstantTooltipBinding.h"
#include "DesignSystem3/Painting/OV3DisplayName.h"
#include "DesignSystem3/Surfaces/OV3Row.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/ByteCountText.h"
#include "Foundation/OV3Format.h"
#include "Platform/FileSystem.h"
#include "Platform/Paths.h"
#include "Views3/Screens/Privacy/PrivacyDetailSelection.h"

#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace
{

// Where a candidate lives: under the system root, or in the home folder.
struct Candidate {
    bool inHome;
    const char* path;
};

// The order matters, since iconPath() takes the first entry that resolves: for reports and logs
// the folder in the home comes before the Console app. Leaving out a default case lets a compiler
// that checks enum switches point out a category not handled here.
QList<Candidate> candidatesOf(PrivacyCategory category)
{
    using C = PrivacyCategory;
    // Home paths are written without a leading slash and system paths with one, to match the two
    // lookups in iconCandidates().
    const Candidate reports { true, "Library/Logs/DiagnosticReports" };
    const Candidate console { false, "/System/Applications/Utilities/Console.app" };
    switch (category) {
    case C::safari:
        return { { false, "/Applications/Safari.app" } };
    case C::chrome:
        return { { false, "/Applications/Google Chrome.app" } };
    case C::firefox:
        return { { false, "/Applications/Firefox.app" } };
    case C::brave:
        return { { false, "/Applications/Brave Browser.app" } };
    case C::edge:
        return { { false, "/Applications/Microsoft Edge.app" } };
    case C::arc:
        return { { false, "/Applications/Arc.app" } };
    case C::opera:
        return { { false, "/Applications/Opera.app" } };
    case C::vivaldi:
        return { { false, "/Applications/Vivaldi.app" } };
    case C::messages:
        return { { false, "/System/Applications/Messages.app" } };
    case C::slack:
        return { { false, "/Applications/Slack.app" } };
    case C::discord:
        return { { false, "/Applications/Discord.app" } };
    case C::whatsapp:
        return { { false, "/Applications/WhatsApp.app" } };
    case C::signal:
        return { { false, "/Applications/Signal.app" } };
    case C::telegram:
        return { { false, "/Applications/Telegram.app" } };
    case C::zoom:
        return { { false, "/Applications/zoom.us.app" } };
    case C::teams:
        return { { false, "/Applications/Microsoft Teams.app" } };
    case C::crashReports:
    case C::diagnosticLogs:
        return { reports, console };
    case C::quicklook:
        return { { false, "/System/Library/CoreServices/Finder.app" } };
    case C::recentDocs:
        return { { true, "Documents" } };
    case C::spotlight:
        return { { false, "/System/Library/CoreServices/Spotlight.app" } };
    case C::downloadHistory:
        return { { true, "Downloads" } };
    // These have no candidate, so iconPath() finds nothing and the icon is given only the
    // category's symbol and style.
    case C::downloads:
    case C::clipboard:
        break;
    }
    return {};
}

// Polish uses one plural form for numbers ending in 2 to 4, except those ending in 12 to 14. So 3
// and 22 are few, while 5, 12 and 112 are not.
bool isFew(qsizetype n)
{
    const qsizetype ones = n % 10;
    const qsizetype tens = n % 100;
    return ones >= 2 && ones <= 4 && !(tens >= 12 && tens <= 14);
}

} // namespace

// Brackets are tried before the dash. "Chrome (Profil 1)" has " (" at 6, so the title is the first
// 6 characters and the extra the 8 from position 8, without the closing bracket. "A - B (C)" gives
// "A - B" and "C".
PrivacyRow3::TitleSplit PrivacyRow3::splitSourceName(const QString& name)
{
    const QString open = QStringLiteral(" (");
    if (name.endsWith(u')') && name.contains(open)) {
        const qsizetype at = name.indexOf(open);
        const qsizetype from = at + open.size();
        return { name.left(at), name.mid(from, name.size() - 1 - from) };
    }
    const QString dash = QStringLiteral(" - ");
    // Splits at the first dash with spaces around it, so a plain hyphen inside a word does not
    // count. "A - B - C" gives "A" and "B - C".
    if (const qsizetype at = name.indexOf(dash); at >= 0)
        return { name.left(at), name.mid(at + dash.size()) };
    return { name, std::nullopt };
}

// The singular is for exactly 1: 1 gives "lokalizacja", 2 and 24 "lokalizacje", and 0, 5 and 21
// "lokalizacji".
QString PrivacyRow3::locationCount(qsizetype n)
{
    const QString form = n == 1 ? QStringLiteral("lokalizacja")
        : isFew(n)              ? QStringLiteral("lokalizacje")
                                : QStringLiteral("lokalizacji");
    return OV3::Format::count(n) + u' ' + form;
}

// The first case that applies wins: the danger warning, then the hint about access, then the
// count. With none or all of the readable details chosen, the count is of the item's raw paths;
// only a partial choice, such as 2 of 5, reads "2 z 5 lokalizacji".
QString PrivacyRow3::rowDetail(const PrivacyItem& item)
{
    if (const auto warning = item.dangerWarning())
        return *warning;
    if (item.blockedByFDA())
        return QStringLiteral("Kliknij „Odblokuj pełny dostęp” u góry, aby policzyć te dane");
    const QList<PrivacyDetailPtr> readable = PrivacyDetailSelection::readable(item);
    const int chosen = PrivacyDetailSelection::selectedCount(item);
    // Only some chosen in the sheet: the row counts what its clean takes.
    const QString count = chosen > 0 && chosen < readable.size()
        ? OV3::Format::count(chosen) + QStringLiteral(" z ") + OV3::Format::count(readable.size())
            + QStringLiteral(" lokalizacji")
        : locationCount(item.rawPaths().size());
    // A name ending in empty brackets yields an extra that is present but empty, which would leave
    // a bare separator in front of the count.
    const auto extra = splitSourceName(item.name()).extra;
    if (extra && !extra->isEmpty())
        return *extra + QStringLiteral(" · ") + count;
    return count;
}

QStringList PrivacyRow3::iconCandidates(PrivacyCategory category)
{
    const Platform::Paths& paths = Platform::paths();
    QStringList found;
    for (const Candidate& c : candidatesOf(category)) {
        const QString path = QString::fromUtf8(c.path);
        found << (c.inHome ? paths.inHome(path) : paths.system(path));
    }
    return found;
}

// Categories not named here share cyan, including any added later.
OV3::IconStyle PrivacyRow3::fallbackStyle(PrivacyCategory category)
{
    using C = PrivacyCategory;
    switch (category) {
    case C::safari:
        return OV3::IconStyle::blue;
    case C::chrome:
    case C::firefox:
    case C::brave:
    case C::edge:
    case C::arc:
    case C::opera:
    case C::vivaldi:
        return OV3::IconStyle::amber;
    case C::recentDocs:
        return OV3::IconStyle::pink;
    case C::downloadHistory:
        return OV3::IconStyle::indigo;
    default:
        return OV3::IconStyle::cyan;
    }
}

// The result depends on what is on disk at the time of the call. The constructor asks once, so a
// row keeps its icon even if the app is removed afterwards.
std::optional<QString> PrivacyRow3::iconPath(const PrivacyItem& item)
{
    for (const QString& candidate : iconCandidates(item.category()))
        if (Platform::FileSystem::resolves(QFile::encodeName(candidate)))
            return candidate;
    return std::nullopt;
}

// At most one badge is returned, so the order ranks them. Blocked comes before danger here, the
// reverse of rowDetail(): an item that is both shows the consent badge beside its warning text.
std::optional<PrivacyRow3::Badge> PrivacyRow3::badge(const PrivacyItem& item)
{
    if (item.blockedByFDA())
        return Badge { QStringLiteral("Czeka na zgodę"), OV3BadgeKind::warn };
    if (item.dangerWarning())
        return Badge { QStringLiteral("NIEODWRACALNE"), OV3BadgeKind::impactHigh };
    if (item.selectedByDefault())
        return std::nullopt;
    return Badge { QStringLiteral("SPRAWDŹ"), OV3BadgeKind::warn };
}

// Uses the same test for a partial choice as rowDetail(), so the size and the count describe the
// same set; change them together. With readable details of 4, 3 and 2 MB and the first two chosen
// it gives 7 MB, and with none chosen the item's own total.
qint64 PrivacyRow3::shownBytes(const PrivacyItem& item)
{
    const int chosen = PrivacyDetailSelection::selectedCount(item);
    return chosen > 0 && chosen < PrivacyDetailSelection::readable(item).size()
        ? PrivacyDetailSelection::selectedBytes(item)
        : item.sizeBytes();
}

QString PrivacyRow3::accessibleValue(const PrivacyItem& item)
{
    return OV3::Format::fileSize(shownBytes(item)) + QStringLiteral(", ")
        + (item.selected() ? QStringLiteral("zaznaczone") : QStringLiteral("odznaczone"));
}

// Decides from the item's access and details which parts exist at all. check_ and size_ stay null
// for a blocked item, so later code has to test them. A change of access needs a new row.
PrivacyRow3::PrivacyRow3(PrivacyItemPtr item, bool showsDivider,
    std::function<void()> onSelectionChange, std::function<void()> onOpenDetail,
    std::function<void()> onRequestDangerSelection, QWidget* parent)
    : QWidget(parent)
    , item_(std::move(item))
    , onSelectionChange_(std::move(onSelectionChange))
    , onOpenDetail_(std::move(onOpenDetail))
    , onRequestDangerSelection_(std::move(onRequestDangerSelection))
{
    // Goes through item_, because the parameter has already been moved from.
    const PrivacyItem& source = *item_;
    // A browser profile's name is the user's (or another program's) text: on one line, and a
    // direction control in it shown rather than turning the row around.
    const QString title = OV3DisplayName::oneLine(splitSourceName(source.name()).title);

    QWidget* mark = nullptr;
    if (source.blockedByFDA()) {
        auto* lock = new SymbolGlyph(QStringLiteral("lock.fill"), 12, OV3::Palette::ink3());
        lock->setWeight(QFont::Bold);
        lock->setFixedSize(22, 22);
        lock->setObjectName(QStringLiteral("row-lock"));
        mark = lock;
    } else {
        // The check shows whatever the item says and sends changes to write(). If write() holds a
        // change back, the item and so the check remain unticked.
        const PrivacyItem* shown = item_.get();
        check_ = new OV3Check(
            { [shown] { return shown->selected(); }, [this](bool on) { write(on); } },
            QStringLiteral("Zaznacz element"));
        check_->setObjectName(QStringLiteral("row-check"));
        check_->setAccessibleName(title);
        check_->setAccessibleDescription(accessibleValue(source));
        mark = check_;
    }
    auto* icon = new OV3ObjectIcon(iconPath(source), title, 40,
        PrivacyCategories::icon(source.category()), fallbackStyle(source.category()));
    icon->setObjectName(QStringLiteral("row-icon"));
    auto* leading = OV3Stack::row({ mark, icon }, 12);

    auto* end = new QWidget;
    auto* endRow = new QHBoxLayout(end);
    endRow->setContentsMargins(0, 0, 0, 0);
    endRow->setSpacing(10);
    if (const auto b = badge(source)) {
        auto* badgeView = new OV3Badge(b->text, b->kind);
        badgeView->setObjectName(QStringLiteral("row-badge"));
        endRow->addWidget(badgeView, 0, Qt::AlignVCenter);
    }
    if (!source.blockedByFDA()) {
        size_ = new OV3SizeLabel(OV3::Format::fileSize(shownBytes(source)), std::nullopt);
        size_->setObjectName(QStringLiteral("row-size"));
        endRow->addWidget(size_, 0, Qt::AlignVCenter);
        // The chevron appears under the same conditions as opensDetail(), so it marks just the
        // rows that open.
        if (!source.details().isEmpty()) {
            auto* chevron
                = new SymbolGlyph(QStringLiteral("chevron.right"), 11, OV3::Palette::ink3());
            chevron->setWeight(QFont::DemiBold);
            chevron->setObjectName(QStringLiteral("chevron"));
            endRow->addWidget(chevron, 0, Qt::AlignVCenter);
        }
    }

    row_
        = new OV3Row(title, OV3DisplayName::oneLine(rowDetail(source)), showsDivider, leading, end);
    row_->setObjectName(QStringLiteral("privacy-row"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(row_);
    ovInstantTooltip(row_, QStringLiteral("Pokaż zawartość"),
        QStringLiteral("Kliknij, aby zobaczyć i wybrać konkretne pliki/lokalizacje do usunięcia."),
        320);
    // Installed on the inner row, which receives the clicks. It is safe for rows that do not open,
    // because eventFilter() tests opensDetail() itself.
    row_->installEventFilter(this);
    if (opensDetail()) {
        row_->setCursor(Qt::PointingHandCursor);
        row_->setOnActivate([this] {
            // Asked again at the moment of activation, since the item may have become blocked or
            // lost its details after the row was built.
            if (opensDetail() && onOpenDetail_)
                onOpenDetail_();
        });
    }

    // The item can be selected from outside, for example once a dangerous choice is confirmed, so
    // the row listens to it rather than relying on its own clicks. With check_ as context, the
    // connection ends together with the check.
    if (check_)
        connect(item_.get(), &PrivacyItem::selectedChanged, check_, [this] {
            check_->setAccessibleDescription(accessibleValue(*item_));
            check_->update();
        });
}

// For changes to the chosen details, which can alter the count and size without the item's own
// selectedChanged being the cue. Badge, icon and chevron are not touched.
void PrivacyRow3::refreshFigures()
{
    row_->detailText()->setText(rowDetail(*item_));
    if (size_)
        size_->setSize(OV3::Format::fileSize(shownBytes(*item_)));
    if (check_)
        check_->setAccessibleDescription(accessibleValue(*item_));
}

bool PrivacyRow3::opensDetail() const
{
    return !item_->blockedByFDA() && !item_->details().isEmpty();
}

// A click counts when the left button is released inside the row, so dragging off cancels it. The
// event is passed on to the base class afterwards, not swallowed, and the row still handles it as
// usual.
bool PrivacyRow3::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == row_ && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && row_->rect().contains(mouse->position().toPoint())
            && opensDetail() && onOpenDetail_)
            onOpenDetail_();
    }
    return QWidget::eventFilter(watched, event);
}

// Ticking a dangerous item only asks: the flag stays unset and onSelectionChange_ is not run, so
// the handler has to carry out the selection itself. Clearing a dangerous item needs no question.
// Without a handler the tick is written directly.
void PrivacyRow3::write(bool selected)
{
    if (selected && item_->dangerWarning() && onRequestDangerSelection_) {
        onRequestDangerSelection_();
        return;
    }
    // The item is changed before the callback, so whoever recomputes totals there sees the new
    // flag.
    item_->setSelected(selected);
    if (onSelectionChange_)
        onSelectionChange_();
}
