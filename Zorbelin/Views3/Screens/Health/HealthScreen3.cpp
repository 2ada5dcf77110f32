/*
 * Shows the disk screen: a head with the refresh button, a picker for several disks, and a body of
 * cards that is replaced as a whole. HealthScreenState owns the phase, the disks and the
 * selection; its changed signal runs refresh, which updates head and picker and then calls
 * rebuildBody. The start-up volume's figures come from a separate ScanState and lead straight to
 * rebuildBody. Button presses and picker choices only call the state, and the widgets follow from
 * its signal. shown_ remembers what the current body was built for, so repeated signals do not
 * rebuild it needlessly.
 */
#include "Views3/Screens/Health/HealthScreen3.h"

#include "App/AppState.h"
#include "App/SpaceScanStore.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Models/ScanState.h"
#include "Platform/Volumes.h"
#include "Services/Health/DiskHealthService.h"
#include "Views3/Components/ScreenPage.h"
#include "Views3/Screens/Health/HealthLayout.h"
#include "Views3/Screens/Health/HealthTexts.h"
#include "Views3/Screens/ScreenContext.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace
{

using HealthLayout::bareRow;

// Used for the height, the drawing and the shortening of the subtitle, which must all measure with
// the same font.
OV3Font subtitleFont()
{
    return OV3Fonts::system(13);
}

// The name of the volume mounted at "/", else "/" itself.
QString startupVolumeName(const Platform::Volumes& volumes)
{
    const auto list = volumes.mountedVolumes();
    // If the volumes cannot be listed, or the root volume has no name, the path itself is the
    // answer, so the result is not empty.
    if (list)
        for (const Platform::MountedVolume& volume : *list)
            if (volume.path == QStringLiteral("/") && volume.localizedName
                && !volume.localizedName->isEmpty())
                return *volume.localizedName;
    return QStringLiteral("/");
}

} // namespace

// One line of secondary text, shortened in the middle when it does not fit.
class HealthScreen3::Subtitle : public QWidget
{
public:
    explicit Subtitle(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("health-subtitle"));
        // Ignored in width, so a long disk name cannot widen the screen; the line takes what the
        // layout leaves it.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // Rounded up, since a height cut to whole pixels could clip the letters.
        setFixedHeight(int(std::ceil(OV3Text::lineHeight(subtitleFont()))));
    }

    void setText(const QString& text)
    {
        if (text == text_)
            return;
        text_ = text;
        // The text is painted by hand, so a screen reader learns it only from here, and in full
        // even when the drawn text is shortened.
        setAccessibleName(text);
        update();
    }
    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(OV3::Palette::ink2());
        // Shortened anew on each paint from the current width, so a resize needs no extra handling
        // and text_ stays complete.
        OV3Text::draw(painter, QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, subtitleFont(),
            QFontMetricsF(subtitleFont().font).elidedText(text_, Qt::ElideMiddle, width()));
    }

private:
    QString text_;
};

HealthScreen3::HealthScreen3(
    HealthScreenState::Services services, Environment environment, QWidget* parent)
    : QWidget(parent)
    , state_(new HealthScreenState(std::move(services), this))
    , environment_(std::move(environment))
{
    setObjectName(QStringLiteral("screen-health"));
    // The column keeps its natural height; only a window too short for it scrolls.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    page_ = new ScreenPage(this);
    outer->addWidget(page_);
    QVBoxLayout* column = page_->column();
    column->setContentsMargins(28, 16, 28, 16);
    column->setSpacing(16);
    column->addWidget(makeHead());
    column->addWidget(makePicker());
    auto* holder = new QWidget(page_->content());
    bodySlot_ = new QVBoxLayout(holder);
    bodySlot_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(holder);
    column->addStretch(1);

    connect(state_, &HealthScreenState::changed, this, &HealthScreen3::refresh);
    // Without a volume state the figures stay zero. Of its fields only the three disk figures
    // appear on the cards, so changes to others are passed over.
    if (environment_.volume)
        connect(environment_.volume, &ScanState::changed, this, [this](ScanState::Field field) {
            if (field == ScanState::Field::diskTotal || field == ScanState::Field::diskUsed
                || field == ScanState::Field::diskFree)
                rebuildBody();
        });
    // Must come last: refresh uses the button, subtitle, picker and body slot made above. It also
    // gives the screen a body before the first signal.
    refresh();
}

HealthScreen3::~HealthScreen3() = default;

// Wires the screen to the running app. The logger, the app and the volume state are passed by
// address and not copied, so they have to outlive their use here.
QWidget* HealthScreen3::make(const ScreenContext& context, QWidget* parent)
{
    HealthScreenState::Services services;
    services.scan = [] { return DiskHealthService::scan(); };
    services.logger = &context.logger;
    Environment environment;
    environment.app = &context.app;
    environment.volume = &context.app.spaceScan().state();
    // Read once when the screen is made; a volume renamed later keeps its old name in the
    // subtitle.
    environment.startupVolumeName = startupVolumeName(Platform::volumes());
    return new HealthScreen3(std::move(services), std::move(environment), parent);
}

QString HealthScreen3::subtitle() const
{
    return subtitle_->text();
}

void HealthScreen3::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the screen is shown again, so appeared has to cope with
    // repeated calls.
    state_->appeared();
}

QWidget* HealthScreen3::makeHead()
{
    auto* head = new QWidget(page_->content());
    auto* row = bareRow(head, 16);
    auto* titles = new QWidget(head);
    auto* titlesColumn = new QVBoxLayout(titles);
    titlesColumn->setContentsMargins(0, 0, 0, 0);
    titlesColumn->setSpacing(4);
    auto* title = new OV3TextBlock(
        QStringLiteral("Stan dysku"), OV3::Font2::screenTitle(), OV3::Palette::ink(), titles);
    title->setTracking(-0.5);
    titlesColumn->addWidget(title);
    // Kept as a member because refresh rewrites it; the title above it is fixed.
    subtitle_ = new Subtitle(titles);
    titlesColumn->addWidget(subtitle_);
    row->addWidget(titles, 1, Qt::AlignVCenter);
    row->addSpacing(8);
    refreshButton_ = new OV3Button(
        QStringLiteral("Odśwież dane"), QStringLiteral("arrow.clockwise"),
        OV3ButtonStyleKind::primary(OV3::Theme::health), false, [this] { state_->startScan(); },
        head);
    refreshButton_->setObjectName(QStringLiteral("health-refresh"));
    row->addWidget(refreshButton_, 0, Qt::AlignVCenter);
    return head;
}

QWidget* HealthScreen3::makePicker()
{
    pickerRow_ = new QWidget(page_->content());
    auto* row = bareRow(pickerRow_, 8);
    row->addWidget(new OV3TextBlock(
        QStringLiteral("Dysk"), OV3Fonts::system(13), OV3::Palette::ink(), pickerRow_));
    picker_ = new QComboBox(pickerRow_);
    picker_->setObjectName(QStringLiteral("health-picker"));
    picker_->setAccessibleName(QStringLiteral("Dysk"));
    picker_->setFont(OV3Fonts::system(13).font);
    picker_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // A menu button of the dark appearance, not the style's light field.
    picker_->setStyleSheet(QStringLiteral(
        "QComboBox { color: rgba(255,255,255,0.92); background: rgba(255,255,255,0.08);"
        " border: 1px solid rgba(255,255,255,0.14); border-radius: 6px; padding: 3px 10px; }"
        "QComboBox:hover { background: rgba(255,255,255,0.12); }"
        "QComboBox::drop-down { border: none; width: 18px; }"
        "QComboBox QAbstractItemView { color: rgba(255,255,255,0.92); background: #2a2d36;"
        " selection-background-color: rgba(10,132,255,0.85); border: 1px solid"
        " rgba(255,255,255,0.14); }"));
    row->addWidget(picker_);
    row->addStretch(1);
    // activated fires only for a choice made by the user, so refilling the list in refreshPicker
    // does not select a disk.
    connect(picker_, &QComboBox::activated, this, [this](int index) {
        const QString node = picker_->itemData(index).toString();
        if (!node.isEmpty())
            state_->select(node);
    });
    return pickerRow_;
}

void HealthScreen3::refresh()
{
    // Disabled during a scan, so this button cannot start a second one meanwhile.
    refreshButton_->setEnabled(!state_->loading());
    subtitle_->setText(
        HealthTexts::screenTitle(state_->selectedDisk(), environment_.startupVolumeName));
    refreshPicker();
    rebuildBody();
}

void HealthScreen3::refreshPicker()
{
    const QList<DiskHealthInfo>& disks = state_->disks();
    // With a single disk there is nothing to choose, so the whole row goes, label included.
    pickerRow_->setVisible(disks.size() >= 2);
    // Clearing and refilling moves the current index several times; the blocker keeps those
    // passing states from being signalled.
    const QSignalBlocker blocker(picker_);
    picker_->clear();
    for (const DiskHealthInfo& disk : disks)
        picker_->addItem(HealthTexts::pickerEntry(disk), disk.deviceNode);
    const std::optional<DiskHealthInfo> selected = state_->selectedDisk();
    // The list was just rebuilt, so the selection is found again by device node. findData returns
    // -1 for an unknown node, which leaves the picker blank just as no selection does.
    picker_->setCurrentIndex(selected ? picker_->findData(selected->deviceNode) : -1);
}

HealthCards::VolumeFigures HealthScreen3::figures() const
{
    if (!environment_.volume)
        return {};
    return { environment_.volume->diskTotal(), environment_.volume->diskUsed(),
        environment_.volume->diskFree() };
}

void HealthScreen3::rebuildBody()
{
    const HealthScreenState::Phase phase = state_->phase();
    const std::optional<DiskHealthInfo> disk = state_->selectedDisk();
    const HealthCards::VolumeFigures volume = figures();
    // Holds the disk's id and not its readings: a new build depends on a different id, phase or
    // figure. Without a disk the id is null.
    const Shown now { phase, disk ? disk->id : QUuid(), volume.total, volume.used, volume.free };
    // The waiting and empty cards do not show the figures, so they need no new build for them.
    if (shown_ && shown_->phase == phase
        && (phase != HealthScreenState::Phase::showing || *shown_ == now))
        return;
    shown_ = now;
    // Taken out at once, so nothing finds the old cards; deleted later, as the press that
    // led here (the retry) may still be running inside them.
    if (body_) {
        body_->hide();
        body_->setParent(nullptr);
        body_->deleteLater();
    }
    QWidget* parent = bodySlot_->parentWidget();
    switch (phase) {
    case HealthScreenState::Phase::waiting:
        body_ = HealthCards::loadingCard();
        break;
    case HealthScreenState::Phase::nothingFound:
        body_ = HealthCards::emptyCard([this] { state_->startScan(); });
        break;
    case HealthScreenState::Phase::showing: {
        body_ = new QWidget();
        body_->setObjectName(QStringLiteral("health-cards"));
        auto* column = new QVBoxLayout(body_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        auto* top = new QWidget(body_);
        auto* topRow = bareRow(top, 16);
        // disk is dereferenced unchecked here and in the next card, so the state may report
        // showing only while a disk is selected.
        topRow->addWidget(HealthCards::ringCard(*disk));
        topRow->addWidget(HealthCards::paramsCard(*disk, environment_.locale), 1);
        column->addWidget(top);
        // The pointer turns null if the app state is destroyed first, and the press then does
        // nothing.
        QPointer<AppState> app(environment_.app);
        column->addWidget(HealthCards::spaceCard(volume, environment_.locale, [app] {
            if (app)
                app->setScreen3(OV3Screen::space);
        }));
        // Gets the same figures as the space card and shown_, so both cards agree with each other
        // and with the next comparison.
        column->addWidget(HealthCards::tipsCard(volume));
        break;
    }
    }
    // The bodies of all phases are built without a parent and attached here in one place.
    body_->setParent(parent);
    bodySlot_->addWidget(body_);
    // A widget given a new parent stays hidden until it is shown.
    body_->show();
}
