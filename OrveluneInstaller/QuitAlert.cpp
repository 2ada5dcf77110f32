#include "QuitAlert.h"

#include <QMessageBox>
#include <QPushButton>

MessageBoxQuitAlert::MessageBoxQuitAlert(QWidget* parent)
    : parent_(parent)
{
}

bool MessageBoxQuitAlert::confirm()
{
    QMessageBox alert(parent_);
    alert.setIcon(QMessageBox::Warning);
    alert.setText(QStringLiteral("Zamknąć Zorbelin, żeby zainstalować nową wersję?"));
    alert.setInformativeText(
        QStringLiteral("Program jest teraz uruchomiony. Zamkniemy go, zainstalujemy "
                       "aktualizację i otworzymy ponownie. Twoje ustawienia zostaną zachowane."));
    QPushButton* quit
        = alert.addButton(QStringLiteral("Zamknij i zainstaluj"), QMessageBox::AcceptRole);
    QPushButton* cancel = alert.addButton(QStringLiteral("Anuluj"), QMessageBox::RejectRole);
    alert.setDefaultButton(quit);
    alert.setEscapeButton(cancel);
    alert.exec();
    return alert.clickedButton() == quit;
}
