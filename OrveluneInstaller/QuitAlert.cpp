/*
 * Puts the quit question in a modal message box and turns the pressed button into a yes or no.
 */
#include "QuitAlert.h"

#include "InstallerTexts.h"

#include <QMessageBox>
#include <QPushButton>

MessageBoxQuitAlert::MessageBoxQuitAlert(QWidget* parent)
    : parent_(parent)
{
}

bool MessageBoxQuitAlert::confirm(bool sameVersion)
{
    QMessageBox alert(parent_);
    // Without a title of its own the window system shows the program file's name.
    alert.setWindowTitle(QStringLiteral("Instalator Zorbelin"));
    alert.setIcon(QMessageBox::Warning);
    const InstallerTexts::QuitQuestion question = InstallerTexts::quitQuestion(sameVersion);
    alert.setText(question.message);
    alert.setInformativeText(question.informative);
    QPushButton* quit
        = alert.addButton(QStringLiteral("Zamknij i zainstaluj"), QMessageBox::AcceptRole);
    QPushButton* cancel = alert.addButton(QStringLiteral("Anuluj"), QMessageBox::RejectRole);
    alert.setDefaultButton(quit);
    // Escape and closing the window count as this button, so dismissing the question never agrees
    // to it.
    alert.setEscapeButton(cancel);
    alert.exec();
    // With added buttons the result of exec() is no standard button code, so the clicked button
    // itself is compared.
    return alert.clickedButton() == quit;
}
