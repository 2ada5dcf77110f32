/*
 * Builds a padded footer bar with two stacked texts leading and the given buttons trailing. Both
 * texts start empty, and the screen fills them through headline() and note().
 */
#include "Views3/Components/SelectionFooter.h"

#include "DesignSystem3/Surfaces/OV3FooterBar.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

SelectionFooter::SelectionFooter(const OV3Font& headlineFont, const QList<QWidget*>& buttons,
    const OV3Font& noteFont, QWidget* parent)
    : QWidget(parent)
    , headline_(OV3Stack::text(QString(), headlineFont, OV3::Palette::ink()))
    , note_(OV3Stack::text(QString(), noteFont, OV3::Palette::ink2()))
{
    setObjectName(QStringLiteral("footer"));
    headline_->setObjectName(QStringLiteral("footer-headline"));
    note_->setObjectName(QStringLiteral("footer-note"));
    auto* padding = new QVBoxLayout(this);
    padding->setContentsMargins(44, 14, 44, 22);
    auto* bar = new OV3FooterBar;
    bar->setObjectName(QStringLiteral("footer-bar"));
    bar->addWidget(OV3Stack::column({ headline_, note_ }, 2));
    for (QWidget* button : buttons)
        bar->addWidget(button);
    // The texts lead and the buttons trail: the flexible space between them takes what the
    // bar's centring stretches would.
    QHBoxLayout* items = bar->rowLayout();
    // The indexes rely on the row's order: a stretch first, the text column at 1, then the buttons
    // and a closing stretch. This has to run after the buttons are added, or count() - 1 would not
    // be the final last item.
    items->setStretch(0, 0);
    items->setStretch(items->count() - 1, 0);
    items->setStretch(1, 1);
    padding->addWidget(bar);
}
