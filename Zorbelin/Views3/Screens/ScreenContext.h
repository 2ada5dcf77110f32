#pragma once

class AppLogger;
class AppState;
class OV3ToastCenter;
class SheetHost3;
class SmartCareOrchestrator;

// What the main window lends each screen it builds. Everything here outlives the screen, so
// a flow that ends after its screen is gone still reaches the toasts and the log; a screen
// withdraws the sheets it asked for when it goes.
struct ScreenContext {
    AppState& app;
    SheetHost3& sheets;
    OV3ToastCenter& toasts;
    AppLogger& logger;
    // The window's one-click check.
    SmartCareOrchestrator& orchestrator;
};
