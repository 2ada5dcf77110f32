/*
 * Judges a window by its type bits first, then by two hints.
 */
#include "Foundation/DocumentWindowKind.h"

bool isDocumentWindowKind(Qt::WindowFlags flags)
{
    // Dialogs and tool windows carry the Qt::Window bit too, so the whole masked type is compared.
    if ((flags & Qt::WindowType_Mask) != Qt::Window)
        return false;
    return !(flags & (Qt::BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus));
}
