#pragma once

#include <QString>

class QWidget;

// What painted components tell assistive technology, where a plain widget cannot say it.

// Marks a widget as decoration: assistive technology passes over it and its children (the
// text beside it carries the meaning).
void ov3MarkDecorative(QWidget* widget);
bool ov3IsDecorative(const QWidget* widget);

// Marks a widget as a heading, read out as its accessible name: a painted title, whose text
// assistive technology cannot see otherwise.
void ov3MarkHeading(QWidget* widget, const QString& text);
bool ov3IsHeading(const QWidget* widget);

// Makes a widget one element whose spoken value is text (a progress, a state); its children
// are not read on their own unless keepChildren is true.
void ov3SetAccessibleValue(QWidget* widget, const QString& text, bool keepChildren = false);
QString ov3AccessibleValue(const QWidget* widget);
