#pragma once

class AppState;

// What a click on one of the application's notifications does in the window.
namespace PowiadomieniaHandlers
{

// Sets both handlers of the notification delegate, replacing earlier ones: the new-version
// notification opens the update sheet, a Mac-state notification closes any sheet and shows
// the junk screen.
void install(AppState& app);

} // namespace PowiadomieniaHandlers
