#include "Views3/Screens/BugReportSheet3.h"

#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Theme/OV3Font.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "DesignSystem3/Theme/OV3Styles.h"
#include "Platform/Symbols.h"
#include "Views3/ShellPainting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// A rounded fill behind a field or a text, with an optional hairline border.
class FilledBox : public QWidget
{
public:
    FilledBox(QColor fill, bool bordered, int padding, QWidget* parent = nullptr)
        : QWidget(parent)
        , fill_(std::move(fill))
        , bordered_(bordered)
    {
        auto* inner = new QVBoxLayout(this);
        inner->setContentsMargins(padding, padding, padding, padding);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF body(rect());
        painter.fillPath(OV3Shapes::continuousRect(body, 12), fill_);
        if (!bordered_)
            return;
        painter.setPen(QPen(OV3::Palette::lineGlass(), 1));
        painter.drawPath(OV3Shapes::continuousRect(OV3Shapes::insetForStroke(body, 1), 11.5));
    }

private:
    QColor fill_;
    bool bordered_;
};

QIcon symbolIcon(const QString& name, const QColor& colour)
{
    QPixmap pixmap(QSize(18, 18) * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    Platform::Symbols::draw(painter, name, QRectF(0, 0, 18, 18), 13, QFont::DemiBold, colour);
    return QIcon(pixmap);
}

QPushButton* sheetButton(const QString& title, const QString& symbol, bool primary, QWidget* parent)
{
    QPushButton* button = ShellPainting::button(title, primary, parent);
    if (!symbol.isEmpty())
        button->setIcon(symbolIcon(symbol, OV3::Palette::ink()));
    return button;
}

QLabel* fieldLabel(const QString& text)
{
    return ShellPainting::plainLabel(
        text, ShellPainting::font(13, QFont::DemiBold), OV3::Palette::ink());
}

} // namespace

// The header's tile: a rounded square in the colours of an icon style, carrying a symbol.
class BugReportTile3 : public QWidget
{
public:
    explicit BugReportTile3(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(48, 48);
    }

    void setLook(OV3::IconStyle style, const QString& symbol)
    {
        style_ = style;
        symbol_ = symbol;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const OV3::IconColors colours = OV3::colors(style_);
        QLinearGradient fill(0, 0, 0, height());
        fill.setColorAt(0, colours.light);
        fill.setColorAt(1, colours.dark);
        painter.fillPath(OV3Shapes::continuousRect(QRectF(rect()), 48 * 0.28), fill);
        Platform::Symbols::draw(painter, symbol_, QRectF(rect()), 22, QFont::DemiBold, Qt::white);
    }

private:
    OV3::IconStyle style_ = OV3::IconStyle::amber;
    QString symbol_;
};

// A notice with a title and a message in the colours of its tone.
class BugReportNotice3 : public QWidget
{
public:
    BugReportNotice3(const QString& title, QColor tone, QWidget* parent)
        : QWidget(parent)
        , tone_(std::move(tone))
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(14, 12, 14, 12);
        column->setSpacing(4);
        column->addWidget(ShellPainting::plainLabel(
            title, ShellPainting::font(13, QFont::Bold), OV3::Palette::ink()));
        message_
            = ShellPainting::plainLabel(QString(), ShellPainting::font(13), OV3::Palette::ink2());
        message_->setWordWrap(true);
        column->addWidget(message_);
    }

    void setMessage(const QString& text) { message_->setText(text); }
    QString message() const { return message_->text(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = tone_;
        fill.setAlphaF(0.12f);
        QColor edge = tone_;
        edge.setAlphaF(0.35f);
        const QRectF body(rect());
        painter.fillPath(OV3Shapes::continuousRect(body, 12), fill);
        painter.setPen(QPen(edge, 1));
        painter.drawPath(OV3Shapes::continuousRect(OV3Shapes::insetForStroke(body, 1), 11.5));
    }

private:
    QColor tone_;
    QLabel* message_ = nullptr;
};

BugReportSheet3::BugReportSheet3(const ErrorReportRequest& request, ErrorReportCenter& reports,
    std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , state_(request, reports)
    , onClose_(std::move(onClose))
{
    setObjectName(QStringLiteral("bug-report-sheet"));
    setFixedWidth(560);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(18);

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    tile_ = new BugReportTile3(this);
    header->addWidget(tile_, 0, Qt::AlignVCenter);
    auto* headerTexts = new QVBoxLayout;
    headerTexts->setSpacing(4);
    title_ = ShellPainting::plainLabel(
        QString(), ShellPainting::font(20, QFont::Bold), OV3::Palette::ink());
    message_ = ShellPainting::plainLabel(QString(), ShellPainting::font(14), OV3::Palette::ink2());
    message_->setWordWrap(true);
    headerTexts->addWidget(title_);
    headerTexts->addWidget(message_);
    header->addLayout(headerTexts, 1);
    column->addLayout(header);

    form_ = new QWidget(this);
    auto* form = new QVBoxLayout(form_);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(18);
    auto* summaryBox = new FilledBox(OV3::Palette::glass2(), false, 12, form_);
    summaryBox->setObjectName(QStringLiteral("bug-report-summary"));
    const OV3Font mono = OV3Fonts::monospaced(12.5);
    auto* summary = ShellPainting::plainLabel(request.summary, mono.font, OV3::Palette::ink2());
    summary->setWordWrap(true);
    summary->setMaximumHeight(4 * QFontMetrics(mono.font).lineSpacing());
    summaryBox->layout()->addWidget(summary);
    summary_ = summaryBox;
    form->addWidget(summaryBox);

    auto* describe = new QVBoxLayout;
    describe->setSpacing(6);
    describe->addWidget(
        fieldLabel(QStringLiteral("Co robiłeś, gdy pojawił się błąd? (opcjonalnie)")));
    auto* editorBox = new FilledBox(OV3::Palette::glass2(), true, 8, form_);
    editorBox->setFixedHeight(84);
    description_ = new QPlainTextEdit(editorBox);
    description_->setObjectName(QStringLiteral("bug-report-description"));
    description_->setFrameShape(QFrame::NoFrame);
    description_->setFont(ShellPainting::font(14));
    description_->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: transparent; color: %1; }")
            .arg(OV3::Palette::ink().name()));
    editorBox->layout()->setContentsMargins(8, 8, 8, 8);
    editorBox->layout()->addWidget(description_);
    describe->addWidget(editorBox);
    form->addLayout(describe);

    auto* address = new QVBoxLayout;
    address->setSpacing(6);
    address->addWidget(fieldLabel(QStringLiteral("Twój e-mail, jeśli mamy odpisać (opcjonalnie)")));
    auto* fieldBox = new FilledBox(OV3::Palette::glass2(), true, 10, form_);
    email_ = new QLineEdit(fieldBox);
    email_->setObjectName(QStringLiteral("bug-report-email"));
    email_->setFrame(false);
    email_->setFont(ShellPainting::font(14));
    email_->setPlaceholderText(state_.emailPlaceholder());
    email_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; }")
                              .arg(OV3::Palette::ink().name()));
    fieldBox->layout()->addWidget(email_);
    address->addWidget(fieldBox);
    form->addLayout(address);

    auto* privacy
        = new BugReportNotice3(QStringLiteral("Gwarancja poufności"), OV3::Palette::link(), form_);
    privacy->setMessage(
        QStringLiteral("Żadne Twoje pliki ani dane nie są nigdzie wysyłane. Do zgłoszenia trafia "
                       "tylko opis, wersja Zorbelin i macOS, model Maca oraz dziennik aplikacji."));
    form->addWidget(privacy);
    failure_ = new BugReportNotice3(
        QStringLiteral("Nie udało się wysłać"), OV3::Palette::amber(), form_);
    failure_->setObjectName(QStringLiteral("bug-report-failure"));
    form->addWidget(failure_);
    column->addWidget(form_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    save_ = sheetButton(QStringLiteral("Zapisz dziennik na Biurku"),
        QStringLiteral("square.and.arrow.down"), false, this);
    buttons->addWidget(save_);
    buttons->addStretch(1);
    later_ = sheetButton(QStringLiteral("Nie teraz"), QString(), false, this);
    send_
        = sheetButton(QStringLiteral("Zgłoś błąd"), QStringLiteral("paperplane.fill"), true, this);
    close_ = sheetButton(QStringLiteral("Zamknij"), QString(), true, this);
    buttons->addWidget(later_);
    buttons->addWidget(send_);
    buttons->addWidget(close_);
    column->addLayout(buttons);

    // Return in the address field sends nothing: only the button sends.
    connect(description_, &QPlainTextEdit::textChanged, this,
        [this] { state_.setDescription(description_->toPlainText()); });
    connect(email_, &QLineEdit::textChanged, &state_, &BugReportState::setEmail);
    connect(save_, &QAbstractButton::clicked, &state_, &BugReportState::saveDiagnostics);
    connect(send_, &QAbstractButton::clicked, &state_, &BugReportState::send);
    connect(later_, &QAbstractButton::clicked, this, [this] { onClose_(); });
    connect(close_, &QAbstractButton::clicked, this, [this] { onClose_(); });
    connect(&state_, &BugReportState::changed, this, &BugReportSheet3::refresh);
    refresh();
}

void BugReportSheet3::refresh()
{
    const bool sent = state_.isSent();
    if (sent)
        tile_->setLook(OV3::IconStyle::green, QStringLiteral("checkmark"));
    else
        tile_->setLook(OV3::IconStyle::amber, QStringLiteral("exclamationmark.bubble.fill"));
    title_->setText(state_.title());
    message_->setText(state_.message());
    form_->setVisible(state_.showsForm());
    summary_->setVisible(state_.showsSummary());
    failure_->setVisible(state_.errorMessage().has_value());
    failure_->setMessage(state_.failureText());
    save_->setVisible(state_.showsSaveButton());
    later_->setVisible(!sent);
    send_->setVisible(!sent);
    send_->setText(state_.sendButtonTitle());
    send_->setEnabled(state_.canSend());
    close_->setVisible(sent);
    // The sheet grows and shrinks with what it shows and stays centred where it is.
    if (QWidget* host = parentWidget()) {
        adjustSize();
        move((host->width() - width()) / 2, (host->height() - height()) / 2);
    }
}

void BugReportSheet3::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body(rect());
    painter.fillPath(OV3Shapes::continuousRect(body, 20), OV3::Palette::glass());
    painter.setPen(QPen(OV3::Palette::lineGlass(), 1));
    painter.drawPath(OV3Shapes::continuousRect(OV3Shapes::insetForStroke(body, 1), 19.5));
}

QWidget* BugReportSheet3::failureBox() const
{
    return failure_;
}
