/*
 * Gives list screens a shared frame: a scrolling page, cards that ask for fuller disk access, and
 * a start hook that runs on the first showing. A screen builds its own content first and then
 * calls hostSheets, so a host made there lies on top. The cards' buttons go through askForAccess
 * to the application, and a change of access comes back through followAccess.
 */
#include "Views3/Screens/ListScreen.h"

#include "App/AppState.h"
#include "Services/Core/PermissionsService.h"
#include "Views3/Components/FDABanner.h"
#include "Views3/Components/ScreenPage.h"
#include "Views3/SheetHost3.h"

#include <QScrollArea>
#include <QVBoxLayout>

ListScreen::ListScreen(
    AppState* app, SheetHost3* sheets, std::optional<QString> confirmationSlot, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , sheets_(sheets)
{
    if (confirmationSlot)
        confirmation_.emplace(std::move(*confirmationSlot));
}

ListScreen::~ListScreen()
{
    // The main window's host outlives this screen: nothing of it may stay there.
    if (confirmation_)
        confirmation_->withdraw(sheets_.data());
}

bool ListScreen::accessLimited()
{
    return !PermissionsService::isSandboxed() && !PermissionsService::hasFullDiskAccess();
}

void ListScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (appeared_)
        return;
    // Set before the call, so a show event arriving while appeared() runs can't start it twice.
    appeared_ = true;
    appeared();
}

void ListScreen::hostSheets()
{
    // A host passed in is kept; one made here is the screen's child and goes with it.
    if (!sheets_)
        sheets_ = new SheetHost3(this);
}

ScreenPage* ListScreen::fillWithPage(const QString& scrollName)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* page = new ScreenPage(this);
    page->scrollArea()->setObjectName(scrollName);
    outer->addWidget(page);
    page->column()->setContentsMargins(44, 0, 44, 24);
    return page;
}

FDABanner* ListScreen::accessBanner(const QString& message)
{
    return new FDABanner(message, [this] { askForAccess(); });
}

FDABanner* ListScreen::documentsAccessBanner()
{
    return accessBanner(QStringLiteral("Kliknij „Odblokuj pełny dostęp”, w oknie, które się "
                                       "otworzy, przełącz Zorbelin i wróć tutaj. Wtedy "
                                       "sprawdzimy też Dokumenty i Pobrane."));
}

FDABanner* ListScreen::partialResultBanner()
{
    return accessBanner(QStringLiteral("Nie udało się zajrzeć do części folderów, więc wynik "
                                       "jest niepełny. Kliknij poniżej, włącz Zorbelin na "
                                       "liście i wróć tutaj."));
}

void ListScreen::askForAccess()
{
    if (app_)
        app_->setActiveSheet(ActiveSheet::fdaWarning);
}

void ListScreen::followAccess(std::function<void(bool)> onChange)
{
    if (!app_)
        return;
    // With the screen as context, the connection ends when it is destroyed. The callback hears
    // changes only, not the value at connection time.
    connect(app_, &AppState::fullDiskAccessChanged, this,
        [this, onChange = std::move(onChange)] { onChange(app_->hasFullDiskAccess()); });
}
