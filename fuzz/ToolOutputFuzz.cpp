#include "FuzzSupport.h"

#include "Services/Maintenance/ListaPolaczen.h"
#include "Services/Maintenance/LocalSnapshots.h"
#include "Services/Maintenance/MaintenanceService.h"
#include "Services/Maintenance/SkryptPowloki.h"

#include <QTimeZone>

// What the maintenance and internet tools print: local snapshots, the batched script's
// output split at its markers, the network service order and the active device.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzSupport::Input input = FuzzSupport::split(data, size, 6);
    const QString text = QString::fromUtf8(input.content);
    const QString token = QStringLiteral("5f0e9c2b");
    switch (input.choice) {
    case 0:
        (void)MaintenanceService::parseSnapshots(text, QTimeZone::utc());
        break;
    case 1:
        (void)MaintenanceService::parseSnapshots(text, QTimeZone(3600 * 14));
        break;
    case 2:
        (void)MaintenanceService::parseResults(text, token);
        break;
    case 3:
        (void)NaprawaInternetu::sekcje(text, token);
        break;
    case 4:
        (void)NaprawaInternetu::poloczeniaZKolejnosci(text);
        break;
    default:
        (void)NaprawaInternetu::aktywneUrzadzenie(text);
        (void)NaprawaInternetu::przytnij(text);
        break;
    }
    return 0;
}
