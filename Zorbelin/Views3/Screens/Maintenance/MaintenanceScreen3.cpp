/*
 * Lays out the maintenance screen in one scrolling column and creates the state that its parts
 * share. The internet card and the task rows get that state by reference and follow it themselves,
 * so the screen's own refresh deals only with the run-all button and its hint. The first time the
 * screen is shown it tells the state so. Until then the widgets are built from whatever the store
 * already holds.
 */
#include "Views3/Screens/Maintenance/MaintenanceScreen3.h"

#include "App/AppState.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Focus/OV3DefaultButton.h"
#include "DesignSystem3/Painting/OV3DisplayName.h"
#include "DesignSystem3/Surfaces/OV3InfoBox.h"
#include "DesignSystem3/Surfaces/OV3ListCard.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Views3/Components/ScreenHeadRow.h"
#include "Views3/Components/ScreenPage.h"
#include "Views3/Screens/Maintenance/MaintenanceInternetCard.h"
#include "Views3/Screens/Maintenance/MaintenanceRow.h"
#include "Views3/Screens/ScreenContext.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

// The state is a child of the screen and is deleted with it. It is created in the initialiser list
// because the button style, the card and the rows built below already use it.
MaintenanceScreen3::MaintenanceScreen3(MaintenanceScreenState::Services services, QWidget* parent)
    : QWidget(parent)
    , state_(new MaintenanceScreenState(std::move(services), this))
{
    setObjectName(QStringLiteral("screen-maintenance"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    page_ = new ScreenPage(this);
    page_->scrollArea()->setObjectName(QStringLiteral("maintenance-scroll"));
    outer->addWidget(page_);
    QVBoxLayout* column = page_->column();
    column->setContentsMargins(44, 34, 44, 24);
    column->setSpacing(24);

    auto* header = new ScreenHeadRow(QStringLiteral("Sprzątanie"), QStringLiteral("Konserwacja"),
        QStringLiteral("Naprawa internetu i porządki, które macOS robi sam w "
                       "tle - tu uruchomisz je od ręki. Twoje pliki i kopie "
                       "na dysku zewnętrznym zostają nietknięte."));
    header->addGap();
    runAll_ = new OV3Button(QStringLiteral("Wykonaj wszystkie zalecane"),
        QStringLiteral("checkmark.circle"), OV3ButtonStyleKind::primary(state_->theme()), false,
        [this] { state_->runAll(); });
    runAll_->setObjectName(QStringLiteral("maintenance-run-all"));
    OV3DefaultButton::set(*runAll_, true);
    header->addTrailing(runAll_);
    column->addWidget(header);
    // The hint has its own line under the header and starts empty; refresh gives it a text or
    // hides it.
    runAllHint_ = OV3Stack::text(QString(), OV3Fonts::system(12), OV3::Palette::ink3());
    runAllHint_->setObjectName(QStringLiteral("maintenance-run-all-hint"));
    runAllHint_->setAlignment(Qt::AlignRight);
    column->addWidget(runAllHint_);

    auto* intro = new OV3InfoBox(QStringLiteral("Co robi konserwacja?"),
        QStringLiteral("macOS ma wbudowane porządki, ale odkłada je na noc - a uśpiony Mac je "
                       "pomija. Tutaj uruchomisz je od razu. Każde zadanie poprosi o hasło "
                       "administratora albo Touch ID, bo dotyczy ustawień systemu, nie Twoich "
                       "plików."),
        OV3InfoTone::info);
    intro->setObjectName(QStringLiteral("maintenance-intro"));
    column->addWidget(intro);

    internet_ = new MaintenanceInternetCard(*state_);
    column->addWidget(internet_);

    auto* list = new OV3ListCard;
    list->setObjectName(QStringLiteral("maintenance-list"));
    // The list is held in a local so that the loop and the comparison with its last task use the
    // same one. The row of the last task gets no divider, so the card does not end with a line.
    const QList<MaintenanceTask> tasks = MaintenanceTasks::all();
    for (const MaintenanceTask task : tasks) {
        auto* row = new MaintenanceRow(*state_, task, task != tasks.last());
        rows_.append(row);
        list->addRow(row);
    }
    column->addWidget(list);
    column->addStretch(1);

    // Connected before the first refresh, which is called by hand to set the button and the hint
    // without waiting for a signal.
    connect(state_, &MaintenanceScreenState::changed, this, &MaintenanceScreen3::refresh);
    refresh();
}

// Only the store is filled in here; the zone keeps what Services gives it. The state holds a plain
// pointer to the application's store, so the store must outlive the screen.
QWidget* MaintenanceScreen3::make(const ScreenContext& context, QWidget* parent)
{
    MaintenanceScreenState::Services services;
    services.store = &context.app.maintenance();
    return new MaintenanceScreen3(std::move(services), parent);
}

void MaintenanceScreen3::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The exchange sets the flag and returns its old value, so the state is told on the first show
    // only. Hiding the screen and showing it again does not repeat the call.
    if (!std::exchange(appeared_, true))
        state_->appeared();
}

// The same hint goes into the line and the button's tooltip. With no hint both get an empty text,
// so an old reason does not linger.
void MaintenanceScreen3::refresh()
{
    runAll_->setEnabled(state_->runAllEnabled());
    const std::optional<QString> hint = state_->runAllHint();
    runAllHint_->setText(hint.value_or(QString()));
    runAllHint_->setVisible(hint.has_value());
    runAll_->setToolTip(OV3DisplayName::toolTip(hint.value_or(QString())));
}
