#pragma once

class PrivacyScreenState;
class QWidget;

// The Wi-Fi and Bluetooth cards of the privacy screen, built from its state; they keep no
// state of their own, so the screen builds them anew whenever what they show changes.
namespace PrivacyCards
{

QWidget* wifiCard(PrivacyScreenState& state);
QWidget* bluetoothCard(PrivacyScreenState& state);

} // namespace PrivacyCards
