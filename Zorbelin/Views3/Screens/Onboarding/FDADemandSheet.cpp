/*
 * Lays out a sheet of fixed width in one column: orb, heading, explanation, a card with three
 * numbered steps, a note and two buttons. Both buttons end in the same onClose callback; the grant
 * button first sets the app's active sheet. The height follows from the width in sizeHint(), and
 * the sheet paints its own rounded background.
 */
#include "Views3/Screens/Onboarding/FDADemandSheet.h"

#include "App/AppState.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Controls/OV3TextButton.h"
#include "DesignSystem3/Graphics/OV3Orb.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Surfaces/OV3FilledCard.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace
{

// The step number on its blue disc.
class StepNumber : public QWidget
{
public:
    StepNumber(const QString& number, QWidget* parent)
        : QWidget(parent)
        , number_(number)
    {
        // A square, so the ellipse drawn over the whole rect is a circle.
        setFixedSize(22, 22);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(OV3::Palette::blue());
        painter.drawEllipse(QRectF(rect()));
        // The disc is filled without a pen so it has no outline; text needs one, so it is set
        // again before the number is drawn.
        painter.setPen(OV3::Palette::onAccent());
        OV3Text::draw(painter, QRectF(rect()), Qt::AlignCenter,
            OV3Fonts::system(12, QFont::ExtraBold, true), number_);
    }

private:
    QString number_;
};

OV3TextBlock* centred(
    const QString& text, const OV3Font& font, const QColor& colour, QWidget* parent)
{
    auto* block = new OV3TextBlock(text, font, colour, parent);
    block->setAlignment(Qt::AlignHCenter);
    return block;
}

} // namespace

FDADemandSheet::FDADemandSheet(AppState& app, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fda-demand-sheet"));
    setFixedWidth(sheetWidth);
    auto* column = new QVBoxLayout(this);
    // No side margins here: the rows that need them bring their own. The heading and the card thus
    // get 520 - 2 * 28 = 464, the explanation 520 - 2 * 30 = 460.
    column->setContentsMargins(0, 34, 0, 26);
    column->setSpacing(0);

    column->addWidget(new OV3Orb(OV3::OrbStyle::blue, 92, QStringLiteral("lock.open.fill"), 0.44,
                          false, {}, this),
        0, Qt::AlignHCenter);
    column->addSpacing(20);
    auto* heading = centred(QStringLiteral("Bez tego Zorbelin sprawdzi tylko część Maca"),
        OV3Fonts::system(23, QFont::ExtraBold), OV3::Palette::ink(), this);
    auto* headingRow = new QHBoxLayout;
    headingRow->setContentsMargins(28, 0, 28, 0);
    headingRow->addWidget(heading);
    column->addLayout(headingRow);

    column->addSpacing(10);
    auto* explanationRow = new QHBoxLayout;
    explanationRow->setContentsMargins(30, 0, 30, 0);
    explanationRow->addWidget(centred(
        QStringLiteral("macOS chroni Dokumenty, Pobrane, Pulpit i dane Safari. Póki nie "
                       "włączysz Zorbelin na liście, te miejsca są dla niego niewidoczne, a "
                       "wynik skanu będzie niepełny."),
        OV3Fonts::system(14), OV3::Palette::ink2(), this));
    column->addLayout(explanationRow);

    column->addSpacing(20);
    auto* card = new OV3FilledCard(OV3::Palette::glassSoft(), 14, this);
    auto* steps = new QVBoxLayout(card);
    steps->setContentsMargins(16, 16, 16, 16);
    steps->setSpacing(10);
    steps->addWidget(stepRow(QStringLiteral("1"),
        QStringLiteral("Kliknij przycisk poniżej. Otworzą się Ustawienia systemowe."), card));
    steps->addWidget(stepRow(QStringLiteral("2"),
        QStringLiteral("Pod oknem pokażemy podpowiedź z animacją, co przełączyć."), card));
    steps->addWidget(stepRow(QStringLiteral("3"),
        QStringLiteral("Włącz przełącznik obok Zorbelin i wróć tutaj."), card));
    auto* cardRow = new QHBoxLayout;
    cardRow->setContentsMargins(28, 0, 28, 0);
    cardRow->addWidget(card);
    column->addLayout(cardRow);

    column->addSpacing(12);
    column->addWidget(
        centred(QStringLiteral("Nie musisz szukać Zorbelin na liście. Dodajemy go tam sami."),
            OV3Fonts::system(12.5), OV3::Palette::ink3(), this));

    column->addSpacing(14);
    // Takes up spare height, so the buttons stay at the bottom, 26 above the edge.
    column->addStretch(1);

    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(28, 0, 28, 0);
    buttons->setSpacing(10);
    // One shared copy for both buttons' handlers, alive as long as either of them. It is called
    // without a check, and an empty std::function throws when called, so onClose has to be set.
    auto close = std::make_shared<std::function<void()>>(std::move(onClose));
    // The handler holds app by reference, so app has to outlive the button.
    grant_ = new OV3Button(
        QStringLiteral("Odblokuj pełny dostęp"), QStringLiteral("lock.open"),
        OV3ButtonStyleKind::primary(OV3::Theme::settings), true,
        [&app, close] {
            // The request is answered at once (the sheet value is cleared and System
            // Settings opened) before the sheet closes.
            app.setActiveSheet(ActiveSheet::fdaWarning);
            (*close)();
        },
        this);
    buttons->addWidget(grant_);
    later_ = new OV3TextButton(QStringLiteral("Później, pokaż mi program"),
        OV3Fonts::system(13).font, OV3::Palette::ink3(), this);
    // Closes and nothing more: the app's active sheet is left as it is. With the sheet as context,
    // the connection ends when the sheet does.
    connect(later_, &QAbstractButton::clicked, this, [close] { (*close)(); });
    buttons->addWidget(later_, 0, Qt::AlignHCenter);
    column->addLayout(buttons);
}

// The disc keeps its size and the text takes the rest: of the card's 464, less 2 * 16 of margin,
// 22 of disc and 12 of gap, 398 remain. Both are aligned to the top, so the number stays by the
// first line when the text wraps.
QWidget* FDADemandSheet::stepRow(const QString& number, const QString& text, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(new StepNumber(number, row), 0, Qt::AlignTop);
    layout->addWidget(
        new OV3TextBlock(text, OV3Fonts::system(13.5), OV3::Palette::ink2(), row), 1, Qt::AlignTop);
    return row;
}

// The texts' height depends on the width they wrap at, so it is asked for at exactly the fixed
// 520. A box layout answers -1 when nothing in it has such a height, so this relies on the text
// blocks.
QSize FDADemandSheet::sizeHint() const
{
    return { sheetWidth, layout()->heightForWidth(sheetWidth) };
}

void FDADemandSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(OV3Shapes::continuousRect(QRectF(rect()), 16), OV3::Palette::glass());
}
