#include "Views3/Screens/BugReportSheet3.h"

#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Controls/OV3ScrollIndicator.h"
#include "DesignSystem3/Focus/OV3FieldRing.h"
#include "DesignSystem3/Graphics/OV3Icon3D.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Surfaces/OV3FilledCard.h"
#include "DesignSystem3/Surfaces/OV3InfoBox.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "DesignSystem3/Theme/OV3Styles.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

constexpr int kWidth = 560;

// The rounded fill behind a field or a text, its content inset by the padding.
OV3FilledCard* filledBox(bool bordered, int padding, QWidget* parent)
{
    auto* box = new OV3FilledCard(OV3::Palette::glass2(), 12, parent);
    box->setBordered(bordered);
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(padding, padding, padding, padding);
    return box;
}

// The form in a window too low for it scrolls inside the sheet, instead of the sheet
// growing over the title bar or its texts being squeezed. It asks for the form's whole
// height and gives way below it.
class FormScroller : public QScrollArea
{
public:
    explicit FormScroller(QWidget* form)
    {
        setObjectName(QStringLiteral("bug-report-form-scroller"));
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The sheet's own thin bar stands beside the form (see below): the stock one would
        // narrow the form and cut what it holds at the right.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(true);
        setWidget(form);
        viewport()->setAutoFillBackground(false);
        form->setAutoFillBackground(false);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // It draws no ring: a stop of its own in the Tab chain would seem to lose the keyboard
        // between the address and the buttons.
        setFocusPolicy(Qt::NoFocus);
    }

    QSize sizeHint() const override
    {
        const int width = std::max(viewport()->width(), 1);
        QWidget* form = widget();
        const int height
            = form->hasHeightForWidth() ? form->heightForWidth(width) : form->sizeHint().height();
        return { form->sizeHint().width(), height };
    }
    QSize minimumSizeHint() const override { return { widget()->minimumSizeHint().width(), 80 }; }
};

OV3TextBlock* fieldLabel(const QString& text)
{
    return new OV3TextBlock(text, OV3Fonts::system(13, QFont::DemiBold), OV3::Palette::ink());
}

} // namespace

BugReportSheet3::BugReportSheet3(const ErrorReportRequest& request, ErrorReportCenter& reports,
    std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , state_(request, reports)
    , onClose_(std::move(onClose))
{
    setObjectName(QStringLiteral("bug-report-sheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(18);

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    tile_ = new OV3Icon3D(
        OV3::IconStyle::amber, 48, QStringLiteral("exclamationmark.bubble.fill"), this);
    header->addWidget(tile_, 0, Qt::AlignVCenter);
    auto* headerTexts = new QVBoxLayout;
    headerTexts->setSpacing(4);
    title_ = new OV3TextBlock(QString(), OV3Fonts::system(20, QFont::Bold), OV3::Palette::ink());
    message_ = new OV3TextBlock(QString(), OV3Fonts::system(14), OV3::Palette::ink2());
    headerTexts->addWidget(title_);
    headerTexts->addWidget(message_);
    header->addLayout(headerTexts, 1);
    column->addLayout(header);

    form_ = new QWidget;
    auto* form = new QVBoxLayout(form_);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(18);
    auto* summaryBox = filledBox(false, 12, form_);
    summaryBox->setObjectName(QStringLiteral("bug-report-summary"));
    const OV3Font mono = OV3Fonts::monospaced(12.5);
    auto* summary = new OV3TextBlock(request.summary, mono, OV3::Palette::ink2());
    summary->setMaxLines(4);
    summaryBox->layout()->addWidget(summary);
    summary_ = summaryBox;
    form->addWidget(summaryBox);

    auto* describe = new QVBoxLayout;
    describe->setSpacing(6);
    describe->addWidget(
        fieldLabel(QStringLiteral("Co robiłeś, gdy pojawił się błąd? (opcjonalnie)")));
    auto* editorBox = filledBox(true, 8, form_);
    editorBox->setFixedHeight(84);
    description_ = new QPlainTextEdit(editorBox);
    description_->setObjectName(QStringLiteral("bug-report-description"));
    description_->setFrameShape(QFrame::NoFrame);
    // Tab moves to the next field, as in every form; a tab character has no place here.
    description_->setTabChangesFocus(true);
    description_->setFont(OV3Fonts::system(14).font);
    description_->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: transparent; color: %1; }")
            .arg(OV3::Palette::ink().name()));
    editorBox->layout()->setContentsMargins(8, 8, 8, 8);
    editorBox->layout()->addWidget(description_);
    OV3FieldRing::around(editorBox, description_, 12);
    describe->addWidget(editorBox);
    form->addLayout(describe);

    auto* address = new QVBoxLayout;
    address->setSpacing(6);
    address->addWidget(fieldLabel(QStringLiteral("Twój e-mail, jeśli mamy odpisać (opcjonalnie)")));
    auto* fieldBox = filledBox(true, 10, form_);
    email_ = new QLineEdit(fieldBox);
    email_->setObjectName(QStringLiteral("bug-report-email"));
    email_->setFrame(false);
    email_->setFont(OV3Fonts::system(14).font);
    email_->setPlaceholderText(state_.emailPlaceholder());
    email_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; }")
                              .arg(OV3::Palette::ink().name()));
    fieldBox->layout()->addWidget(email_);
    OV3FieldRing::around(fieldBox, email_, 12);
    address->addWidget(fieldBox);
    form->addLayout(address);

    form->addWidget(new OV3InfoBox(QStringLiteral("Gwarancja poufności"),
        QStringLiteral("Żadne Twoje pliki ani dane nie są nigdzie wysyłane. Do zgłoszenia trafia "
                       "tylko opis, wersja Zorbelin i macOS, model Maca oraz dziennik aplikacji."),
        OV3InfoTone::info, std::nullopt, {}, form_));
    failure_ = new OV3InfoBox(QStringLiteral("Nie udało się wysłać"), QString(), OV3InfoTone::warn,
        std::nullopt, {}, form_);
    failure_->setObjectName(QStringLiteral("bug-report-failure"));
    form->addWidget(failure_);
    formScroller_ = new FormScroller(form_);
    column->addWidget(formScroller_, 1);
    // In the sheet's margin, clear of the form's right edge.
    new OV3ScrollIndicator(formScroller_, 12, this);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    const auto primary = OV3ButtonStyleKind::primary(OV3::Theme::settings);
    const auto close = [this] { onClose_(); };
    save_ = new OV3Button(
        QStringLiteral("Zapisz dziennik na Biurku"), QStringLiteral("square.and.arrow.down"),
        OV3ButtonStyleKind::ghost(), false, [this] { state_.saveDiagnostics(); }, this);
    buttons->addWidget(save_);
    buttons->addStretch(1);
    later_ = new OV3Button(
        QStringLiteral("Nie teraz"), std::nullopt, OV3ButtonStyleKind::ghost(), false, close, this);
    send_ = new OV3Button(
        QStringLiteral("Zgłoś błąd"), QStringLiteral("paperplane.fill"), primary, false,
        [this] { state_.send(); }, this);
    close_ = new OV3Button(QStringLiteral("Zamknij"), std::nullopt, primary, false, close, this);
    buttons->addWidget(later_);
    buttons->addWidget(send_);
    buttons->addWidget(close_);
    column->addLayout(buttons);
    // The row of a failed send holds three buttons; where the system's font sets their
    // labels wider than the sheet's 560 pt leave room for, the sheet widens to keep each
    // button as wide as its label asks instead of pressing the label against its edges.
    const int row = save_->sizeHint().width() + later_->sizeHint().width()
        + send_->sizeHint().width() + 2 * buttons->spacing();
    const QMargins margins = column->contentsMargins();
    setFixedWidth(std::max(kWidth, row + margins.left() + margins.right()));

    // Return in the address field sends nothing: only the button sends.
    connect(description_, &QPlainTextEdit::textChanged, this,
        [this] { state_.setDescription(description_->toPlainText()); });
    connect(email_, &QLineEdit::textChanged, &state_, &BugReportState::setEmail);
    connect(&state_, &BugReportState::changed, this, &BugReportSheet3::refresh);
    refresh();
}

void BugReportSheet3::refresh()
{
    const bool sent = state_.isSent();
    tile_->setStyle(sent ? OV3::IconStyle::green : OV3::IconStyle::amber);
    tile_->setSystemImage(
        sent ? QStringLiteral("checkmark") : QStringLiteral("exclamationmark.bubble.fill"));
    title_->setText(state_.title());
    message_->setText(state_.message());
    formScroller_->setVisible(state_.showsForm());
    summary_->setVisible(state_.showsSummary());
    const bool failed = state_.errorMessage().has_value();
    failure_->setVisible(failed);
    failure_->messageText()->setText(state_.failureText());
    save_->setVisible(state_.showsSaveButton());
    later_->setVisible(!sent);
    send_->setVisible(!sent);
    send_->setText(state_.sendButtonTitle());
    send_->setEnabled(state_.canSend());
    close_->setVisible(sent);
    // The sheet grows and shrinks with what it shows and stays centred where it is.
    if (QWidget* host = parentWidget()) {
        resize(sizeHint());
        move((host->width() - width()) / 2, (host->height() - height()) / 2);
    }
    // The notice closes the form, below the fold of a low window: it is brought into sight
    // once the form has been laid out with it.
    if (failed && !failureShown_)
        QTimer::singleShot(0, this, [this] {
            if (failure_->isVisible())
                formScroller_->ensureWidgetVisible(failure_, 0, 0);
        });
    failureShown_ = failed;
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

QSize BugReportSheet3::sizeHint() const
{
    return { width(), layout()->totalHeightForWidth(width()) };
}
