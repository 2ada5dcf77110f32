#pragma once

class QFrame;
class QScrollArea;
class QWidget;

// The parts every scrolling sheet stacks: its body and the hairline above its footer.
namespace SheetBody
{

// A frameless vertical scroll area around `content`. Neither the viewport nor the content
// fills itself, so the sheet's own background shows through and a scroll repaints what it
// uncovers instead of moving stale pixels. An OV3ScrollIndicator goes over it, and it takes
// no keyboard focus.
QScrollArea* scrollArea(QWidget* content);

// The glass hairline, at `opacity` of its own alpha.
QFrame* divider(double opacity = 1);

} // namespace SheetBody
