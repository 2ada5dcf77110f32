/*
 * Builds the installer window's column of widgets once and afterwards only rewrites their texts,
 * visibility and enabled state. refresh() derives all of that from the flow's state and the
 * destination folder; it runs at construction, on each change the flow signals, when the view is
 * shown and when its window becomes active. A press goes to the flow, or asks to quit once the
 * application has been started, and the outcome returns through the changed signal.
 */
#include "InstallerView.h"

#include "InstallEngine.h"
#include "InstallFlow.h"
#include "InstallerTexts.h"
#include "MainButton.h"

#include "Platform/Paths.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace
{

constexpr int kSpacing = 20;
constexpr int kInset = 36;
constexpr int kIconSide = 88;

QFont interFont(int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QLabel* centredText(const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // Paths and system error texts are shown as they are, never read as HTML.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* note(QWidget* parent)
{
    QLabel* label = centredText(interFont(11), parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    label->setPalette(palette);
    return label;
}

// The home folder reads as "~".
QString shownPath(QString path)
{
    const QString home = Platform::paths().home();
    // The slash keeps a sibling out: with home /Users/ab, /Users/ab/Applications becomes
    // ~/Applications, while /Users/abc stays whole.
    if (!home.isEmpty() && (path == home || path.startsWith(home + u'/')))
        path.replace(0, home.size(), QStringLiteral("~"));
    return path;
}

} // namespace

// The flow is held by reference and must outlive the view. The labels get their changing texts
// from the refresh() at the end, once all the widgets it touches exist.
InstallerView::InstallerView(
    InstallFlow& flow, std::function<QString()> destination, const QString& icon, QWidget* parent)
    : QWidget(parent)
    , flow_(flow)
    , destination_(std::move(destination))
{
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setFont(interFont(13));

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(kSpacing);
    layout->setContentsMargins(kInset, kInset, kInset, kInset);
    // With the stretch at the end, keeps the column centred vertically as rows are hidden and
    // shown.
    layout->addStretch();

    auto* iconView = new QLabel(this);
    iconView->setObjectName(QStringLiteral("icon"));
    iconView->setFixedSize(kIconSide, kIconSide);
    iconView->setScaledContents(true);
    if (!icon.isEmpty())
        iconView->setPixmap(QPixmap(icon));
    layout->addWidget(iconView, 0, Qt::AlignHCenter);

    title_ = centredText(interFont(28, QFont::Bold), this);
    explanation_ = centredText(interFont(13), this);
    location_ = note(this);
    settingsNote_ = note(this);
    settingsNote_->setText(QStringLiteral("Instalacja nie usuwa żadnych Twoich ustawień. "
                                          "macOS może poprosić o potwierdzenie dostępu."));
    title_->setObjectName(QStringLiteral("title"));
    explanation_->setObjectName(QStringLiteral("explanation"));
    location_->setObjectName(QStringLiteral("location"));
    settingsNote_->setObjectName(QStringLiteral("settingsNote"));
    for (QLabel* label : { title_, explanation_, location_, settingsNote_ })
        layout->addWidget(label);

    // One widget around the bar and its text, so refresh() hides or shows the row with a single
    // call.
    progress_ = new QWidget(this);
    progress_->setObjectName(QStringLiteral("progress"));
    auto* progressRow = new QHBoxLayout(progress_);
    progressRow->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QProgressBar(progress_);
    // An empty range makes the bar show activity without a percentage; the flow gets no progress
    // figures from the engine.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedWidth(120);
    progressRow->addStretch();
    progressRow->addWidget(bar);
    progressRow->addWidget(new QLabel(QStringLiteral("Instalowanie\u2026"), progress_));
    progressRow->addStretch();
    layout->addWidget(progress_);

    failure_ = centredText(interFont(13), this);
    failure_->setObjectName(QStringLiteral("failure"));
    // Lets the user select and copy the error text.
    failure_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette red = failure_->palette();
    red.setColor(QPalette::WindowText, QColor(0xd7, 0x00, 0x15));
    failure_->setPalette(red);
    layout->addWidget(failure_);

    button_ = new MainButton(this);
    button_->setObjectName(QStringLiteral("mainButton"));
    layout->addWidget(button_);
    layout->addStretch();
    connect(button_, &QPushButton::clicked, this, &InstallerView::press);
    // The window's default button: Return presses it, and a disabled one ignores it.
    for (const auto key : { Qt::Key_Return, Qt::Key_Enter }) {
        // Return and the keypad's Enter are separate keys in Qt, so each gets its own shortcut.
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, button_, &QAbstractButton::click);
    }
    connect(&flow_, &InstallFlow::changed, this, &InstallerView::refresh);
    refresh();
}

void InstallerView::showEvent(QShowEvent* event)
{
    refresh();
    QWidget::showEvent(event);
}

void InstallerView::changeEvent(QEvent* event)
{
    // The folder may have changed while another application was in front, and the flow sends no
    // signal for that.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refresh();
    QWidget::changeEvent(event);
}

void InstallerView::refresh()
{
    const InstallerState& state = flow_.state();
    // Asked once per refresh, so the title and the location line speak of the same folder.
    const QString destination = destination_();
    if (state.installed)
        title_->setText(QStringLiteral("Zorbelin jest zainstalowany"));
    else if (QFileInfo::exists(destination + u'/' + QLatin1String(InstallEngine::kAppName)))
        title_->setText(QStringLiteral("Zainstaluj ponownie Zorbelin"));
    else
        title_->setText(QStringLiteral("Zainstaluj Zorbelin"));
    explanation_->setText(state.installed
            ? InstallerTexts::startedExplanation(InstallerTexts::fromDiskImage(
                flow_.resources(), Platform::paths().system(QStringLiteral("/Volumes"))))
            : QStringLiteral("Jedno kliknięcie skopiuje aplikację do folderu Aplikacje i ją "
                             "uruchomi. Nie musisz niczego przeciągać."));
    location_->setText(QStringLiteral("Miejsce instalacji: ") + shownPath(destination));
    location_->setVisible(!state.installed);
    settingsNote_->setVisible(!state.installed);
    progress_->setVisible(state.busy);
    failure_->setText(state.message);
    failure_->setVisible(!state.message.isEmpty());
    // Three cases: started, so the button closes the installer; installed but not started, so it
    // retries the start; otherwise a full installation.
    button_->setText(state.installed ? QStringLiteral("Zamknij instalator")
            : state.installedURL     ? QStringLiteral("Uruchom Zorbelin ponownie")
                                     : QStringLiteral("Zainstaluj i uruchom Zorbelin"));
    // Disabled for the length of a run, which keeps a second press from starting another one on
    // top.
    button_->setEnabled(!state.busy);
    button_->updateGeometry();
}

void InstallerView::press()
{
    if (flow_.state().installed)
        Q_EMIT quitRequested();
    else
        flow_.install();
}
