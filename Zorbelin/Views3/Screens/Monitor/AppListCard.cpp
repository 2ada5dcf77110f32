/*
 * Turns process entries into display rows and lays them out as widgets inside a glass card. The
 * rowsOf overloads do the formatting, so setRows receives plain values that it can compare with
 * the last ones, and it returns early when nothing changed. Otherwise it clears the body and
 * builds it anew, while three parallel lists, indexed by row, keep the widgets for the lookups,
 * the focus and the quit callback. The kind given to the constructor decides the texts and the
 * order of the columns. Without rows, the body holds a spinner and a waiting line in place of rows
 * and footer.
 */
#include "Views3/Screens/Monitor/AppListCard.h"

#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Graphics/OV3ObjectIcon.h"
#include "DesignSystem3/Graphics/OV3Spinner.h"
#include "DesignSystem3/Painting/OV3DisplayName.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/ByteCountText.h"
#include "Foundation/OV3Format.h"
#include "Views3/Screens/Monitor/AppListRules.h"
#include "Views3/Screens/Monitor/MonitorBar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace
{

// Where the divider starts: after the icons.
constexpr int kDividerIndent = 66;

QWidget* divider()
{
    // The margin sits on a holder, so the holder can span the card's full width while the line
    // itself starts further in.
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(kDividerIndent, 0, 0, 0);
    auto* line = new QWidget;
    line->setFixedHeight(1);
    // A plain child widget paints no background unless told to, so without this the palette colour
    // below would not show.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, OV3::Palette::lineGlass());
    line->setPalette(palette);
    row->addWidget(line);
    return holder;
}

} // namespace

QList<AppListCard::Row> AppListCard::rowsOf(const QList<ProcessCPUEntry>& entries)
{
    QList<Row> rows;
    // Bars are measured against the first entry, whatever its size: fractions 0.40 and 0.10 give
    // ratios 1 and 0.25. The check is needed because first() must not be called on an empty list.
    const double first = entries.isEmpty() ? 0 : entries.first().fraction;
    for (const ProcessCPUEntry& entry : entries)
        rows.append(
            { entry.id, entry.name, entry.iconPath, {}, OV3::Format::percent(entry.fraction),
                AppListRules::cpuBarRatio(entry.fraction, first), entry.canQuit, {}, {} });
    return rows;
}

// Unlike the processor rows, these also carry the detail line, the quit button's help and the
// accessible name.
QList<AppListCard::Row> AppListCard::rowsOf(const QList<ProcessMemoryEntry>& entries)
{
    QList<Row> rows;
    const qint64 first = entries.isEmpty() ? 0 : entries.first().bytes;
    for (const ProcessMemoryEntry& entry : entries)
        rows.append({ entry.id, entry.name, entry.iconPath, AppListRules::memoryDetail(entry),
            OV3::Format::fileSize(entry.bytes), AppListRules::memoryBarRatio(entry.bytes, first),
            entry.canQuit, AppListRules::memoryHelp(entry),
            AppListRules::memoryAccessibleName(entry) });
    return rows;
}

AppListCard::AppListCard(Kind kind, std::function<void(int)> onQuit, QWidget* parent)
    : OV3GlassCard(20, 0, parent)
    , kind_(kind)
    , onQuit_(std::move(onQuit))
{
    setObjectName(
        kind == Kind::cpu ? QStringLiteral("temps-cpu-apps") : QStringLiteral("temps-memory-apps"));
    auto* content = new QWidget;
    body_ = new QVBoxLayout(content);
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(0);
    setContent(content);
    // Ignoring the width hint keeps long contents from dictating the card's width; the card takes
    // what its parent's layout gives.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Shows the waiting line from the start. The built_ flag is still false here, so this call is
    // not mistaken for a repeat of the equally empty rows_.
    setRows({});
}

void AppListCard::setRows(const QList<Row>& rows)
{
    if (built_ && rows == rows_)
        return;
    built_ = true;
    // The focus is remembered by id because the same application may stand at another index
    // afterwards. It has to be read before rows_ is replaced, since the old buttons match the old
    // rows: a focused button in row 2 whose application moves up to row 0 hands its focus to the
    // new button there.
    std::optional<QString> focused;
    for (int i = 0; i < quitButtons_.size(); ++i)
        if (quitButtons_[i] && quitButtons_[i]->hasFocus())
            focused = rows_[i].id;
    rows_ = rows;
    OV3Stack::clear(body_);
    // All of these refer to widgets of the body just cleared, so they are emptied with it before
    // the new rows are appended.
    rowWidgets_.clear();
    quitButtons_.clear();
    bars_.clear();
    waiting_ = nullptr;
    footer_ = nullptr;
    if (rows_.isEmpty()) {
        body_->addWidget(makeWaiting());
    } else {
        for (int i = 0; i < rows_.size(); ++i) {
            if (i > 0)
                body_->addWidget(divider());
            // Each call appends one item to each of the three lists, so rows must be made in order
            // for the indexes to match rows_.
            body_->addWidget(makeRow(i, rows_[i]));
        }
        footer_ = OV3Stack::text(
            kind_ == Kind::cpu ? AppListRules::cpuFooter : AppListRules::memoryFooter,
            OV3Fonts::system(12.5), OV3::Palette::ink3());
        // The text block draws from its own edge, so the insets belong to a holder.
        auto* footer = new QWidget;
        auto* inset = new QVBoxLayout(footer);
        inset->setContentsMargins(16, 12, 16, 12);
        inset->addWidget(footer_);
        body_->addWidget(footer);
    }
    // The focus is not restored when the application has left the list or may no longer be quit.
    for (int i = 0; focused && i < rows_.size(); ++i)
        if (rows_[i].id == *focused && quitButtons_[i])
            quitButtons_[i]->setFocus(Qt::OtherFocusReason);
    // Sent last, so a listener can already read the new focusChain and the restored focus.
    Q_EMIT rebuilt();
}

QWidget* AppListCard::makeWaiting()
{
    auto* holder = new QWidget;
    holder->setMinimumHeight(70);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(10);
    // Equal stretches here and at the end keep the spinner and the text centred together.
    row->addStretch(1);
    auto* spinner = new OV3Spinner(OV3::Palette::cyan(), 2);
    spinner->setFixedSize(16, 16);
    row->addWidget(spinner, 0, Qt::AlignVCenter);
    auto* text = OV3Stack::text(
        kind_ == Kind::cpu ? AppListRules::cpuWaiting : AppListRules::memoryWaiting,
        OV3Fonts::system(14), OV3::Palette::ink2());
    text->setMaxLines(1);
    waiting_ = text;
    row->addWidget(text, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return holder;
}

// Builds one row and also records its widget, bar and quit button in the lists. The value, bar and
// button are made first and placed at the end, because the two kinds order them differently.
QWidget* AppListCard::makeRow(int index, const Row& row)
{
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(14);
    // A background process shows the grey gear until (or instead of) an application's icon.
    layout->addWidget(
        new OV3ObjectIcon(row.iconPath, row.name, 36,
            row.iconPath ? std::nullopt : std::optional(QStringLiteral("gearshape.fill")),
            OV3::IconStyle::grey),
        0, Qt::AlignVCenter);

    auto* name = OV3Stack::text(row.name, OV3Fonts::system(14, QFont::Bold), OV3::Palette::ink());
    name->setMaxLines(1);
    name->setObjectName(QStringLiteral("app-name"));
    QWidget* nameColumn = name;
    if (kind_ == Kind::memory) {
        auto* detail = OV3Stack::text(row.detail, OV3Fonts::system(12), OV3::Palette::ink3());
        detail->setMaxLines(1);
        detail->setObjectName(QStringLiteral("app-detail"));
        nameColumn = OV3Stack::column({ name, detail }, 2);
    }
    // A long name gives way before the figures do.
    nameColumn->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(nameColumn, 1, Qt::AlignVCenter);
    // The spacing is 14, so this spacer is 12 - 14 = -2 and the gap after the name is narrower
    // than the others.
    layout->addSpacing(12 - layout->spacing());

    auto* value
        = OV3Stack::text(row.value, OV3Fonts::system(14, QFont::Bold, true), OV3::Palette::ink());
    value->setMaxLines(1);
    value->setObjectName(QStringLiteral("app-value"));
    value->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    auto* bar = new MonitorBar(row.barRatio, AppListRules::kMinimumBar);
    bar->setFixedSize(int(AppListRules::kBarWidth), 8);
    bars_.append(bar);

    OV3Button* quit = nullptr;
    if (row.canQuit) {
        // The index is captured at build time. It stays right because any change of the rows
        // builds new buttons.
        quit = new OV3Button(QStringLiteral("Zakończ"), QStringLiteral("xmark.circle"),
            OV3ButtonStyleKind::ghostSmall(), false, [this, index] {
                if (onQuit_)
                    onQuit_(index);
            });
        quit->setObjectName(QStringLiteral("app-quit"));
        if (!row.quitHelp.isEmpty())
            quit->setToolTip(OV3DisplayName::toolTip(row.quitHelp));
    }
    // A null entry is kept for a row without a button, so that the list stays aligned with rows_.
    quitButtons_.append(quit);

    // Memory rows put the button before the figures, so value and bar stay at the right edge
    // whether or not a row has a button.
    if (kind_ == Kind::cpu) {
        layout->addWidget(value, 0, Qt::AlignVCenter);
        layout->addWidget(bar, 0, Qt::AlignVCenter);
        if (quit)
            layout->addWidget(quit, 0, Qt::AlignVCenter);
    } else {
        if (quit)
            layout->addWidget(quit, 0, Qt::AlignVCenter);
        layout->addWidget(value, 0, Qt::AlignVCenter);
        layout->addWidget(bar, 0, Qt::AlignVCenter);
        line->setAccessibleName(row.accessibleName);
    }
    rowWidgets_.append(line);
    return line;
}

QString AppListCard::waitingText() const
{
    return waiting_ ? waiting_->text() : QString();
}

QString AppListCard::footerText() const
{
    return footer_ ? footer_->text() : QString();
}

OV3Button* AppListCard::quitButton(int row) const
{
    // Null for an index out of range as well as for a row without a button.
    return quitButtons_.value(row);
}

MonitorBar* AppListCard::bar(int row) const
{
    return bars_.value(row);
}

QWidget* AppListCard::rowWidget(int row) const
{
    return rowWidgets_.value(row);
}

QList<QWidget*> AppListCard::focusChain() const
{
    QList<QWidget*> chain;
    for (OV3Button* button : quitButtons_)
        if (button)
            chain.append(button);
    return chain;
}
