/*
 * Builds the Wi-Fi and Bluetooth cards as widget trees from the current PrivacyScreenState. Both
 * go the same way: frame() makes the header, and if the card is expanded the selection row, the
 * dates, the scrolling list and the remove button follow from top to bottom. Clicks go back to the
 * state through lambdas holding a pointer to it, so the state must outlive the cards. Titles,
 * counts and enabled flags are read once during building, and nothing here updates them, so
 * showing a change takes a newly built card.
 */
#include "Views3/Screens/Privacy/PrivacyCards.h"

#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Controls/OV3Check.h"
#include "DesignSystem3/Graphics/SymbolGlyph.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Views3/Screens/Privacy/MiddleElidedLabel.h"
#include "Views3/Screens/Privacy/PrivacyCardTexts.h"
#include "Views3/Screens/Privacy/PrivacyScreenState.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace T = PrivacyCardTexts;

namespace
{

QLabel* oneLine(const QString& text, const OV3Font& font, const QColor& color)
{
    auto* label = new QLabel;
    // Set before the text, because a QLabel otherwise guesses from the string whether it is rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font.font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setText(text);
    return label;
}

// A column heading and the cells under it must be given the same width, as that and the right
// alignment are what line them up: 110 for the added date, 130 for the last connection.
QLabel* cell(const QString& text, int width, const QColor& color, const QString& name)
{
    QLabel* label = oneLine(text, OV3::Font2::rowDetail(), color);
    label->setFixedWidth(width);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setObjectName(name);
    return label;
}

QPushButton* textButton(const QString& title, const QString& name)
{
    auto* button = new QPushButton(title);
    button->setObjectName(name);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(OV3::Font2::rowDetail().font);
    // Without border and padding the words themselves reach the card's trailing edge.
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; "
                                         "color: %1; padding: 0; }")
                              .arg(OV3::Palette::magenta().name()));
    return button;
}

// What frame() needs to know about a card. Both cards fill it by position, so the order of the
// fields matters.
struct CardSpec {
    QString name;
    QString title;
    QString subtitle;
    bool expanded;
    // The number of all items, shown on the expand button while the card is collapsed.
    qsizetype count;
    // Run by the expand button; it asks the state for the opposite of its current expansion.
    std::function<void()> flip;
    // Applied only while expanded, as a collapsed card has nothing below its header.
    int gapBelowHeader;
};

// The header, and the column the body goes in while expanded (null while collapsed).
QVBoxLayout* frame(QWidget* card, const CardSpec& spec)
{
    card->setObjectName(spec.name);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    auto* title = OV3Stack::text(spec.title, OV3::Font2::rowTitle(), OV3::Palette::ink());
    auto* subtitle = OV3Stack::text(spec.subtitle, OV3::Font2::rowDetail(), OV3::Palette::ink3());
    // The texts take the spare width, so the button keeps its own size at the trailing edge.
    header->addWidget(OV3Stack::column({ title, subtitle }, 2), 1, Qt::AlignTop);
    auto* expand = new OV3Button(T::expandTitle(spec.expanded, spec.count),
        spec.expanded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"),
        OV3ButtonStyleKind::ghostSmall(), false, spec.flip);
    expand->setObjectName(QStringLiteral("card-expand"));
    header->addWidget(expand, 0, Qt::AlignTop);
    column->addLayout(header);
    // The header is complete by now, so a caller that gets null returns the card as it stands.
    if (!spec.expanded)
        return nullptr;
    column->addSpacing(spec.gapBelowHeader);
    return column;
}

// Call this once the rows are all in place: their height is measured here a single time, and rows
// added later would not raise the minimum.
QWidget* scrolling(QWidget* rows)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("card-list"));
    // The rows follow the width of the visible area instead of their own hint. That makes long
    // names shorten in the middle, so no horizontal scroll bar is needed.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(rows);
    // The card's glass shows through; setWidget() turns the fill of its widget on.
    scroll->viewport()->setAutoFillBackground(false);
    rows->setAutoFillBackground(false);
    // As tall as the rows, up to 300 pt.
    scroll->setMaximumHeight(300);
    // Rows 200 pt tall give a minimum of 200; rows 700 pt tall give 300, equal to the maximum, and
    // the rest is reached by scrolling.
    scroll->setMinimumHeight(std::min(300, rows->sizeHint().height()));
    return scroll;
}

QFrame* hairline(const QColor& color)
{
    auto* line = new QFrame;
    line->setFixedHeight(1);
    // The colour is written with its alpha; the plain form of name() drops it and the line would
    // come out opaque.
    line->setStyleSheet(QStringLiteral("QFrame { border: none; background: %1; }")
                            .arg(color.name(QColor::HexArgb)));
    return line;
}

// Ends a card with the optional message and the remove button. The button is created by the caller
// and becomes the card's child through the layout.
void addTail(QVBoxLayout* column, const std::optional<QString>& message, QWidget* remove)
{
    if (message) {
        column->addSpacing(12);
        auto* text = OV3Stack::text(*message, OV3::Font2::rowDetail(), OV3::Palette::ink2());
        text->setObjectName(QStringLiteral("card-message"));
        column->addWidget(text);
    }
    // The gap above the button is there with or without a message.
    column->addSpacing(14);
    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    footer->addWidget(remove);
    column->addLayout(footer);
}

// The selection row: its one text button at the trailing edge, then the gap below it.
void addSelectionRow(
    QVBoxLayout* column, QWidget* card, const QString& label, std::function<void()> toggle)
{
    auto* selection = new QHBoxLayout;
    selection->addStretch(1);
    auto* button = textButton(label, QStringLiteral("card-select-all"));
    // The card is the connection's context, so the callback is dropped when the card is destroyed.
    QObject::connect(button, &QPushButton::clicked, card, std::move(toggle));
    selection->addWidget(button);
    column->addLayout(selection);
    column->addSpacing(6);
}

// A list row: its parts 12 pt apart, `vertical` pt above and below.
QHBoxLayout* listRow(QVBoxLayout* list, const QString& name, const QString& id, int vertical)
{
    auto* row = new QWidget;
    row->setObjectName(name);
    // The rows of a list share one object name, and this property tells them apart.
    row->setProperty("rowId", id);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, vertical, 0, vertical);
    line->setSpacing(12);
    list->addWidget(row);
    return line;
}

QVBoxLayout* rowsColumn(QWidget* rows)
{
    auto* list = new QVBoxLayout(rows);
    // No margins or spacing here: the distance between rows comes from each row's own padding, so
    // the hairlines sit directly between them.
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    return list;
}

QWidget* symbolCell(const QString& symbol)
{
    auto* glyph = new SymbolGlyph(symbol, 14, OV3::Palette::magenta());
    // Symbols differ in width; a common box lets the names of all rows start at the same place.
    glyph->setBoxWidth(20);
    glyph->setObjectName(QStringLiteral("card-symbol"));
    return glyph;
}

} // namespace

namespace PrivacyCards
{

// Returns a card without a parent, which the caller takes over.
QWidget* wifiCard(PrivacyScreenState& state)
{
    auto* card = new QWidget;
    PrivacyScreenState* s = &state;
    QVBoxLayout* column = frame(card,
        { QStringLiteral("wifi-card"), QStringLiteral("Zapamiętane sieci Wi-Fi"),
            QStringLiteral("Nazwy sieci, które Twój Mac pamięta. Zdradzają, gdzie bywałeś."),
            state.wifiExpanded(), state.wifiNetworks().size(),
            [s] { s->setWiFiExpanded(!s->wifiExpanded()); }, 12 });
    if (!column)
        return card;

    auto* selection = new QHBoxLayout;
    selection->addStretch(1);
    // Every listed network counts as selectable, so with 3 networks the label turns to "Odznacz"
    // at a chosen count of 3.
    auto* toggleAll
        = textButton(T::selectionLabel(state.chosenWiFiCount(), state.wifiNetworks().size()),
            QStringLiteral("card-select-all"));
    QObject::connect(toggleAll, &QPushButton::clicked, card, [s] { s->toggleAllWiFi(); });
    selection->addWidget(toggleAll);
    column->addLayout(selection);
    column->addSpacing(6);

    // This one value decides both the row above the list and whether the rows get date cells, so
    // headings never stand without cells.
    const T::WiFiDatesRow datesRow = T::wifiDatesRow(state.wifiDates());
    auto* dates = new QHBoxLayout;
    dates->setSpacing(0);
    if (datesRow == T::WiFiDatesRow::button) {
        auto* show = new OV3Button(T::datesButtonTitle(state.loadingWifiDates()),
            QStringLiteral("calendar"), OV3ButtonStyleKind::ghostSmall(), false,
            [s] { s->loadWifiDates(); });
        show->setObjectName(QStringLiteral("wifi-dates"));
        // Disabled while loading, so this button cannot start a second read during the first.
        show->setEnabled(!state.loadingWifiDates());
        dates->addWidget(show);
    } else if (datesRow == T::WiFiDatesRow::noDates) {
        auto* none
            = OV3Stack::text(QStringLiteral("Ten Mac nie zapisał dat dla zapamiętanych sieci."),
                OV3::Font2::rowDetail(), OV3::Palette::ink3());
        none->setObjectName(QStringLiteral("wifi-no-dates"));
        dates->addWidget(none, 1);
    }
    // Pushes the headings to the trailing edge, above the cells, and keeps the button at the
    // leading one.
    dates->addStretch(1);
    if (datesRow == T::WiFiDatesRow::headings) {
        dates->addWidget(cell(
            QStringLiteral("Dodano"), 110, OV3::Palette::ink3(), QStringLiteral("heading-added")));
        dates->addWidget(cell(QStringLiteral("Ostatnie połączenie"), 130, OV3::Palette::ink3(),
            QStringLiteral("heading-joined")));
    }
    column->addLayout(dates);
    column->addSpacing(6);

    auto* rows = new QWidget;
    QVBoxLayout* list = rowsColumn(rows);
    const QList<WiFiNetwork>& networks = state.wifiNetworks();
    for (qsizetype i = 0; i < networks.size(); ++i) {
        // The lambdas below hold their own copy of the name and do not depend on the state's list
        // staying as it is.
        const QString ssid = networks[i].ssid;
        QHBoxLayout* line = listRow(list, QStringLiteral("wifi-row"), networks[i].id(), 9);
        // The check gets a way to read the selection and a way to change it; the selection itself
        // stays in the state.
        auto* check = new OV3Check({ [s, ssid] { return s->selectedSSIDs().contains(ssid); },
                                       [s, ssid](bool on) { s->setSSIDSelected(ssid, on); } },
            QStringLiteral("Zaznacz element"));
        check->setObjectName(QStringLiteral("wifi-check"));
        // The name beside the check is a separate widget, so the check needs it as its own
        // accessible name to be told from the others.
        check->setAccessibleName(ssid);
        line->addWidget(check);
        line->addWidget(symbolCell(QStringLiteral("wifi")));
        auto* name = new MiddleElidedLabel(ssid, OV3Fonts::system(13.5), OV3::Palette::ink());
        name->setObjectName(QStringLiteral("wifi-name"));
        line->addWidget(name, 1);
        if (datesRow == T::WiFiDatesRow::headings) {
            // Dereferencing is allowed here because headings are chosen only when the dates are
            // present and not empty.
            const auto [added, joined] = T::wifiDateCells(*state.wifiDates(), ssid);
            line->addWidget(cell(added, 110, OV3::Palette::ink2(), QStringLiteral("wifi-added")));
            line->addWidget(cell(joined, 130, OV3::Palette::ink2(), QStringLiteral("wifi-joined")));
        }
        // Lines go between rows and not after the last one: 3 networks give 2 lines.
        if (i + 1 < networks.size()) {
            QColor half = OV3::Palette::lineGlass();
            // Half of the colour's own alpha, so 0.2 would become 0.1; the Bluetooth list uses the
            // colour unchanged.
            half.setAlphaF(half.alphaF() * 0.5f);
            list->addWidget(hairline(half));
        }
    }
    column->addWidget(scrolling(rows));

    // While a removal runs, the title shows progress in place of the number selected.
    auto* remove
        = new OV3Button(T::wifiRemoveTitle(state.removingWiFi(), state.selectedSSIDs().size()),
            QStringLiteral("wifi.slash"), OV3ButtonStyleKind::primary(OV3::Theme::privacy), false,
            [s] { s->removeSelectedWiFi(); });
    remove->setObjectName(QStringLiteral("wifi-remove"));
    remove->setEnabled(state.canRemoveWiFi());
    addTail(column, state.wifiMessage(), remove);
    return card;
}

// Built like the Wi-Fi card and handed over in the same way, but devices that are connected cannot
// be ticked, and dates appear without being asked for.
QWidget* bluetoothCard(PrivacyScreenState& state)
{
    auto* card = new QWidget;
    PrivacyScreenState* s = &state;
    QVBoxLayout* column = frame(card,
        { QStringLiteral("bluetooth-card"), QStringLiteral("Sparowane urządzenia Bluetooth"),
            QStringLiteral("Słuchawki, telefony i zegarki, które Mac pamięta. Usunięte trzeba "
                           "sparować od nowa."),
            state.bluetoothExpanded(), state.bluetoothDevices().size(),
            [s] { s->setBluetoothExpanded(!s->bluetoothExpanded()); }, 6 });
    if (!column)
        return card;

    // The label is measured against the removable devices, not the whole list: with 5 devices of
    // which 3 are removable, a chosen count of 3 already reads "Odznacz".
    addSelectionRow(column, card,
        T::selectionLabel(state.chosenBluetoothCount(), state.removableBluetooth().size()),
        [s] { s->toggleAllBluetooth(); });

    // Read once for the heading and the cells alike, so the column is there for every row or for
    // none.
    const bool hasDates = state.bluetoothHasDates();
    if (hasDates) {
        auto* dates = new QHBoxLayout;
        dates->addStretch(1);
        dates->addWidget(cell(QStringLiteral("Ostatnie połączenie"), 130, OV3::Palette::ink3(),
            QStringLiteral("heading-connected")));
        column->addLayout(dates);
        column->addSpacing(6);
    }

    auto* rows = new QWidget;
    QVBoxLayout* list = rowsColumn(rows);
    const QList<BluetoothDevice>& devices = state.bluetoothDevices();
    for (qsizetype i = 0; i < devices.size(); ++i) {
        const BluetoothDevice& device = devices[i];
        // Selection goes by address, since two devices may carry the same name. The copy is kept
        // by the lambdas, while the device reference is used only inside this loop.
        const QString address = device.address;
        QHBoxLayout* line = listRow(list, QStringLiteral("bluetooth-row"), address, 8);
        auto* check
            = new OV3Check({ [s, address] { return s->selectedBluetooth().contains(address); },
                               [s, address](bool on) { s->setDeviceSelected(address, on); } },
                QStringLiteral("Zaznacz element"));
        check->setObjectName(QStringLiteral("bluetooth-check"));
        check->setAccessibleName(device.name);
        // A connected device has to be disconnected before removal, so its check is disabled and
        // dimmed, and the note further on in the row says why.
        check->setEnabled(!device.isConnected);
        check->setOpacity(device.isConnected ? 0.35 : 1);
        line->addWidget(check);
        line->addWidget(symbolCell(T::bluetoothSymbol(device.name)));
        // The name gives way first: the connection note and the date keep their room.
        auto* name
            = new MiddleElidedLabel(device.name, OV3Fonts::system(13.5), OV3::Palette::ink());
        name->setObjectName(QStringLiteral("bluetooth-name"));
        line->addWidget(name, 1);
        if (device.isConnected) {
            QLabel* connected = oneLine(QStringLiteral("połączone teraz · rozłącz, żeby usunąć"),
                OV3::Font2::rowDetail(), OV3::Palette::ink3());
            connected->setObjectName(QStringLiteral("bluetooth-connected"));
            line->addWidget(connected);
        }
        // With the column shown, a device without a stored date still gets a cell, holding "-", or
        // "teraz" while connected, so the columns stay in line.
        if (hasDates)
            line->addWidget(cell(T::bluetoothDateCell(device), 130, OV3::Palette::ink2(),
                QStringLiteral("bluetooth-date")));
        if (i + 1 < devices.size())
            list->addWidget(hairline(OV3::Palette::lineGlass()));
    }
    column->addWidget(scrolling(rows));

    auto* remove = new OV3Button(T::bluetoothRemoveTitle(state.selectedBluetooth().size()),
        QStringLiteral("xmark.circle"), OV3ButtonStyleKind::primary(OV3::Theme::privacy), false,
        [s] { s->removeSelectedBluetooth(); });
    remove->setObjectName(QStringLiteral("bluetooth-remove"));
    // The state decides whether removal is possible at the moment; the count in the title plays no
    // part in it.
    remove->setEnabled(state.canRemoveBluetooth());
    addTail(column, state.bluetoothMessage(), remove);
    return card;
}

} // namespace PrivacyCards
