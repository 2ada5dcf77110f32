/*
 * Builds a fixed-size preview of the paths behind some cleaning targets and keeps it in step with
 * one model. Paths go from the cleaner's listing through the loader into the model; the list view
 * draws the model's rows, and a change of counts comes back to refresh(), which sets the spinner,
 * the labels and the page shown. Typed text goes straight to the model, so filtering takes the
 * same way back. Showing the sheet starts the listing and hiding it stops it; a listing cut short
 * starts afresh at the next showing.
 */
#include "Views3/Screens/Junk/FullFileListSheet.h"

#include "DesignSystem/OVDesignTokens.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Focus/OV3FieldRing.h"
#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "DesignSystem3/Graphics/SymbolGlyph.h"
#include "DesignSystem3/Overlays/OVInstantTooltipBinding.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/ByteCountText.h"
#include "Foundation/OV3Format.h"
#include "Foundation/OV3PluralForm.h"
#include "Views3/Screens/Junk/FullFileListLoader.h"
#include "Views3/Screens/Junk/FullFileListModel.h"
#include "Views3/Screens/Junk/FullFileListView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

namespace Tokens = OVDesignTokens::Color;

QColor secondary()
{
    return OV3::Palette::ink2();
}

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

QLabel* plainLabel(
    const QString& value, const OV3Font& font, const QColor& color, QWidget* parent = nullptr)
{
    auto* label = new QLabel(value, parent);
    // A title comes from the caller: as plain text, a "<" in it is shown and not read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font.font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QFrame* divider()
{
    auto* line = new QFrame;
    line->setFixedHeight(1);
    // A plain frame does not paint its Window colour by itself; without this the line would not be
    // seen.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, OV3::Palette::lineGlass());
    line->setPalette(palette);
    return line;
}

// A bar of the sheet: its items in a row, inset 18 left and right.
QHBoxLayout* bar(QWidget* host, int vertical, int spacing)
{
    // The layout is set on the host at once, so the host must not have one already.
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(18, vertical, 18, vertical);
    row->setSpacing(spacing);
    return row;
}

// A borderless symbol button.
QToolButton* symbolButton(const QString& symbol, qreal points, const QString& tooltip)
{
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    if (!tooltip.isEmpty())
        ovInstantTooltip(button, tooltip, std::nullopt, 220);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    auto* glyph = new SymbolGlyph(symbol, points, secondary(), button);
    // The glyph covers the whole button; clicks have to pass through it to reach the button.
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    button->setFixedSize(glyph->sizeHint());
    return button;
}

// The small activity indicator beside the loading count.
class Spinner : public QWidget
{
public:
    explicit Spinner(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setFixedSize(14, 14);
        timer_.setInterval(80);
        connect(&timer_, &QTimer::timeout, this, [this] {
            // Eight steps of 80 ms make one turn in 640 ms.
            step_ = (step_ + 1) % 8;
            update();
        });
    }

protected:
    // The timer runs only while the indicator is in sight, so hiding it in refresh() also ends the
    // repaints.
    void showEvent(QShowEvent*) override { timer_.start(); }
    void hideEvent(QHideEvent*) override { timer_.stop(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(rect().center() + QPointF(0.5, 0.5));
        for (int i = 0; i < 8; ++i) {
            // The 8 added keeps the remainder from going negative. At step 3, mark 3 gives 0 and
            // alpha 0.25, while mark 2 gives 7 and alpha 1.0; as the step grows, the brightest
            // mark moves on and the others fade behind it.
            const qreal alpha = 0.25 + 0.75 * ((i - step_ + 8) % 8) / 7.0;
            painter.setPen(QPen(withAlpha(secondary(), alpha), 1.6, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(0, -3.5), QPointF(0, -6));
            painter.rotate(45);
        }
    }

private:
    QTimer timer_;
    int step_ = 0;
};

QWidget* metricView(
    const QString& value, const QString& label, const QString& symbol, const QColor& tint)
{
    auto* host = new QWidget;
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(7);
    auto* glyph = new SymbolGlyph(symbol, 12, tint);
    glyph->setBoxWidth(16);
    row->addWidget(glyph);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(
        plainLabel(value, OV3Fonts::system(13, QFont::DemiBold, true), OV3::Palette::ink()));
    column->addWidget(plainLabel(label, OV3Fonts::system(9), secondary()));
    // Until now the column sat on no widget; joining the host's row is what gives both labels
    // their parent, and so their owner.
    row->addLayout(column);
    return host;
}

} // namespace

FullFileListSheet::FullFileListSheet(
    Input input, SafeTrashCleaner cleaner, std::function<void()> dismiss, QWidget* parent)
    : OV3SheetPanel(parent)
    , input_(std::move(input))
    , cleaner_(std::move(cleaner))
    , dismiss_(std::move(dismiss))
    , model_(new FullFileListModel(this))
{
    setObjectName(QStringLiteral("full-file-list"));
    setFixedSize(fixedSize);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header());
    column->addWidget(divider());
    column->addWidget(summary());
    // The estimate decides, since no path has been read yet: 50,000 files get no banner, 50,001
    // do. Without one banner_ stays null, which refresh() checks for.
    if (input_.totalFileCount > bigListThreshold) {
        banner_ = banner();
        column->addWidget(banner_);
    }
    column->addWidget(filterBar());
    column->addWidget(divider());

    listArea_ = new QStackedWidget;
    list_ = new FullFileListView(*model_);
    list_->setObjectName(QStringLiteral("paths"));
    list_->setFont(OV3Fonts::monospaced(11).font);
    QPalette listColors = list_->palette();
    listColors.setColor(QPalette::Text, OV3::Palette::ink());
    list_->setPalette(listColors);
    // Tab stops on the list, to move through it with the arrows: the ring shows it is there.
    OV3FieldRing::around(list_, list_, 0);
    // Page 0 of the stack, with the empty state as page 1 below; refresh() picks them by these
    // numbers.
    listArea_->addWidget(list_);

    auto* empty = new QWidget;
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setSpacing(8);
    emptyColumn->addStretch(1);
    emptySymbol_ = new SymbolGlyph(QStringLiteral("tray"), 28, secondary());
    emptyColumn->addWidget(emptySymbol_, 0, Qt::AlignHCenter);
    emptyText_ = plainLabel(QString(), OV3Fonts::system(12), secondary());
    emptyText_->setObjectName(QStringLiteral("empty-state"));
    emptyColumn->addWidget(emptyText_, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    listArea_->addWidget(empty);
    // The list takes all the height that the bars leave over.
    column->addWidget(listArea_, 1);

    column->addWidget(divider());
    column->addWidget(footer());

    // Connected last, because refresh() uses the spinner, labels and pages without checking that
    // they exist.
    connect(model_, &FullFileListModel::countsChanged, this, &FullFileListSheet::refresh);
    // The model has signalled nothing yet, so the first state is set by hand.
    refresh();
}

// Defined here, where FullFileListLoader is a complete type, as the unique_ptr needs. The loader
// is destroyed with the members and so stops before the base class deletes the model, a child of
// the sheet.
FullFileListSheet::~FullFileListSheet() = default;

QString FullFileListSheet::loadingText(int loaded, int expected, bool loading)
{
    // The expected count is an estimate, hence the "~". It is left out when it is 0, and once
    // loading ends, when the loaded count is the exact one.
    QString text = QStringLiteral("Wczytano ") + OV3::Format::count(loaded);
    if (loading && expected >= 1)
        text += QStringLiteral(" z ~") + OV3::Format::count(expected);
    return text;
}

QWidget* FullFileListSheet::header()
{
    auto* host = new QWidget;
    auto* row = bar(host, 12, 10);
    auto* icon = new SymbolGlyph(
        QStringLiteral("list.bullet.rectangle.portrait.fill"), 16, Tokens::accent());
    icon->setCircle(38, withAlpha(Tokens::accent(), 0.15));
    row->addWidget(icon, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = plainLabel(input_.title.value_or(QStringLiteral("Wszystkie pliki do usunięcia")),
        OV3Fonts::system(16, QFont::Bold), OV3::Palette::ink());
    title->setObjectName(QStringLiteral("title"));
    texts->addWidget(title);
    // Title and subtitle hang on the same optional: with a title the sheet speaks of one category,
    // without one of the whole selection.
    auto* subtitle = plainLabel(input_.title
            ? QStringLiteral("Pliki i foldery zakwalifikowane do tej kategorii")
            : QStringLiteral("Pełna lista - każda pozycja zostanie usunięta z tych kategorii"),
        OV3Fonts::system(11), secondary());
    subtitle->setObjectName(QStringLiteral("subtitle"));
    texts->addWidget(subtitle);
    row->addLayout(texts);
    row->addStretch(1);

    auto* close = symbolButton(QStringLiteral("xmark.circle.fill"), 20, QStringLiteral("Zamknij"));
    close->setObjectName(QStringLiteral("close"));
    // Room round the symbol for the ring, so that it stands clear of the disc.
    constexpr int ringRoom = int(OV3FocusRing::kWidth + OV3FocusRing::kGap + 0.5);
    for (QWidget* glyph : close->findChildren<SymbolGlyph*>())
        glyph->move(ringRoom, ringRoom);
    // The button was as large as its glyph; it grows by the room on both sides, which keeps the
    // moved glyph centred. The ring's radius below is half this new width, so this has to come
    // first.
    close->setFixedSize(close->size() + QSize(2 * ringRoom, 2 * ringRoom));
    OV3FieldRing::around(close, close, close->width() / 2.0);
    // The sheet does not close itself: it asks its owner through dismiss_, which must hold a
    // function, as calling an empty one throws.
    connect(close, &QToolButton::clicked, this, [this] { dismiss_(); });
    row->addWidget(close, 0, Qt::AlignVCenter);
    return host;
}

QWidget* FullFileListSheet::summary()
{
    auto* host = new QWidget;
    auto* row = bar(host, 10, 14);
    // One flag picks the wording, symbol and colour together, so that the warning about files that
    // cannot be restored is never half shown.
    const bool hard = input_.hasHardDelete;
    // Count and size are the estimate's and stay as they are while paths arrive; the loading label
    // at the end of the bar tells what has really been read.
    row->addWidget(metricView(OV3::Format::count(input_.totalFileCount),
        QStringLiteral("elementów"), QStringLiteral("doc.fill"), Tokens::cyan()));
    row->addWidget(metricView(OV3::Format::fileSize(input_.totalBytes),
        QStringLiteral("do odzyskania"), QStringLiteral("scalemass.fill"), Tokens::accent()));
    row->addWidget(metricView(hard ? QStringLiteral("Trwałe + Kosz") : QStringLiteral("Do Kosza"),
        hard ? QStringLiteral("część nieodwracalna") : QStringLiteral("można przywrócić"),
        hard ? QStringLiteral("trash.slash.fill") : QStringLiteral("trash.fill"),
        hard ? Tokens::danger() : Tokens::success()));
    row->addStretch(1);
    spinner_ = new Spinner;
    row->addWidget(spinner_);
    // The bar puts 14 between its items; adding 6 - 14 = -8 draws the count closer to its spinner.
    row->addSpacing(6 - row->spacing());
    loadingLabel_ = plainLabel(QString(), OV3Fonts::system(11, QFont::Medium, true), secondary());
    loadingLabel_->setObjectName(QStringLiteral("loading"));
    row->addWidget(loadingLabel_);
    return host;
}

QWidget* FullFileListSheet::banner()
{
    auto* host = new QWidget;
    host->setObjectName(QStringLiteral("big-list-banner"));
    // Needed for the tinted Window colour set below to be painted at all.
    host->setAutoFillBackground(true);
    QPalette palette = host->palette();
    palette.setColor(QPalette::Window, withAlpha(Tokens::warning(), 0.08));
    host->setPalette(palette);
    auto* row = bar(host, 8, 6);
    row->addWidget(new SymbolGlyph(QStringLiteral("info.circle.fill"), 11, Tokens::warning()));
    row->addWidget(
        plainLabel(QStringLiteral("Plików jest dużo, więc wczytuję je po kolei. Wpisz nazwę "
                                  "poniżej, żeby szybciej znaleźć."),
            OV3Fonts::system(11), Tokens::warning()),
        1);
    return host;
}

QWidget* FullFileListSheet::filterBar()
{
    auto* host = new QWidget;
    auto* row = bar(host, 9, 8);
    row->addWidget(new SymbolGlyph(QStringLiteral("magnifyingglass"), 12, secondary()));
    filter_ = new QLineEdit;
    filter_->setObjectName(QStringLiteral("filter"));
    filter_->setPlaceholderText(QStringLiteral("Szukaj pliku…"));
    filter_->setFont(OV3Fonts::monospaced(12).font);
    filter_->setFrame(false);
    // The name with alpha (#AARRGGBB) keeps a translucent ink colour translucent in the style
    // sheet.
    filter_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; }")
                               .arg(OV3::Palette::ink().name(QColor::HexArgb)));
    // Sent at every keystroke without a delay: the model itself moves a long search to another
    // thread and drops answers that are out of date.
    connect(filter_, &QLineEdit::textChanged, model_, &FullFileListModel::setFilterText);
    row->addWidget(filter_, 1);
    OV3FieldRing::around(host, filter_, 0);
    auto* clear = symbolButton(QStringLiteral("xmark.circle.fill"), 12, QString());
    clear->setObjectName(QStringLiteral("clear-filter"));
    // Clearing the field emits textChanged just as typing does, so the model needs no separate
    // call to show every path again.
    connect(clear, &QToolButton::clicked, filter_, &QLineEdit::clear);
    // Kept so that refresh() can hide the button while nothing is typed.
    clearFilter_ = clear;
    row->addWidget(clear);
    matchCount_ = plainLabel(QString(), OV3Fonts::system(10, QFont::Medium, true), secondary());
    matchCount_->setObjectName(QStringLiteral("match-count"));
    row->addWidget(matchCount_);
    return host;
}

QWidget* FullFileListSheet::footer()
{
    auto* host = new QWidget;
    auto* row = bar(host, 10, 8);
    row->addWidget(plainLabel(
        QStringLiteral("To tylko podgląd. Usuwanie włączysz przyciskiem w poprzednim oknie."),
        OV3Fonts::system(11), secondary()));
    row->addStretch(1);
    auto* close = new OV3Button(QStringLiteral("Zamknij"), std::nullopt,
        OV3ButtonStyleKind::ghostSmall(), false, [this] { dismiss_(); });
    close->setObjectName(QStringLiteral("close-footer"));
    row->addWidget(close);
    return host;
}

void FullFileListSheet::startLoading()
{
    // Set before the loader exists, so that its finished handler is what ends the loading state,
    // even for an empty listing.
    model_->setLoading(true);
    QPointer<FullFileListModel> model(model_);
    // The model is also the receiver: the loader checks that it still exists before running a
    // handler, which is why the handlers use the pointer unchecked. Assigning destroys an earlier
    // loader, which stops it; as this runs on the main thread, no batch of the old listing can
    // slip in between.
    loader_
        = std::make_unique<FullFileListLoader>(cleaner_.enumeratePaths(input_.targetPaths), model_,
            FullFileListLoader::Handlers {
                [model](const QStringList& batch) { model->appendBatch(batch); },
                [model] { model->setLoading(false); } });
}

// Works everything out anew from the model and keeps no state of its own, so it may be called at
// any time and any number of times.
void FullFileListSheet::refresh()
{
    const bool loading = model_->loading();
    spinner_->setVisible(loading);
    // The banner says the list is still arriving: once every path is in, it would tell the
    // user something no longer true, so it goes with the spinner.
    if (banner_)
        banner_->setVisible(loading);
    loadingLabel_->setText(
        loadingText(int(model_->paths().size()), input_.totalFileCount, loading));
    // Goes by the text typed, not by the rows shown, so the clear button appears with the first
    // character even while a search is still under way.
    const bool filtering = !model_->filterText().isEmpty();
    clearFilter_->setVisible(filtering);
    matchCount_->setVisible(filtering);
    // These are the rows shown now; during a search they are still those of the filter before.
    const int matches = model_->rowCount();
    // Polish needs three forms, for one, a few and many: 1 pasuje, 3 pasują, 5 pasuje.
    matchCount_->setText(OV3::Format::count(matches) + u' '
        + ov3PluralForm(
            matches, QStringLiteral("pasuje"), QStringLiteral("pasują"), QStringLiteral("pasuje")));
    // While paths are arriving, no rows may only mean none yet, so the empty page waits until
    // loading has ended.
    const bool empty = model_->rowCount() == 0 && !loading;
    listArea_->setCurrentIndex(empty ? 1 : 0);
    emptySymbol_->setSymbol(
        filtering ? QStringLiteral("magnifyingglass") : QStringLiteral("tray"), secondary());
    emptyText_->setText(filtering ? QStringLiteral("Nic nie pasuje do wpisanego słowa.")
                                  : QStringLiteral("Brak plików do pokazania."));
}

void FullFileListSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Shown again after its window was hidden mid-way: the listing that was stopped then
    // starts over rather than leaving a list that never finishes.
    if (loader_ && model_->loading())
        model_->clear();
    // True at the first showing, when there is no loader, and after the clear() above. A list that
    // finished with paths is kept as it is; one that finished with none is read again.
    if (!loader_ || model_->paths().isEmpty())
        startLoading();
}

void FullFileListSheet::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The loader is stopped but kept. After stop() its finished handler does not run, so the model
    // stays in its loading state, and that is how showEvent() knows a listing was cut short.
    if (loader_)
        loader_->stop();
}
