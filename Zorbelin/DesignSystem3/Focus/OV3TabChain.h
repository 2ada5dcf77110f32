#pragma once

#include <QList>

class QLayout;
class QWidget;

// Tab follows the order widgets were made in, and a screen makes some of its controls anew
// after the rest (rows rebuilt under a footer made once): such a screen lays its chain in
// reading order itself.
namespace OV3TabChain
{

// Tab moves from each control to the next, in the order given.
void order(const QList<QWidget*>& controls);
// The controls Tab may stop on in a layout, in its order, nested layouts and widgets included.
QList<QWidget*> focusable(const QLayout* layout);

} // namespace OV3TabChain
