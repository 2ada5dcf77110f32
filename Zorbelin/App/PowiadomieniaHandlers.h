#pragma once

class AppState;

// What a click on one of the application's notifications does in the window.
namespace PowiadomieniaHandlers
{

// Registers the click handler of the notifications, replacing an earlier one: the new-version
// notification opens the update sheet, a Mac-state notification closes any sheet and shows
// the junk screen.
void install(AppState& app);

} // namespace PowiadomieniaHandlers
