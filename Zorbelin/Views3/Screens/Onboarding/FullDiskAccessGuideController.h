#pragma once

#include "Foundation/Clock.h"
#include "Services/Core/FullDiskAccessGuide.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AppLogger;
class PermissionGuidePanel;

namespace Platform
{
class BundleInfo;
class Workspace;
struct WorkspaceScreen;
} // namespace Platform

// The floating guide beside System Settings while the user looks for our switch in the Full
// Disk Access list. It follows the System Settings window, hides while another application
// is in front, and closes itself once access is granted or after ten minutes. Main thread
// only.
class FullDiskAccessGuideController : public QObject, public FullDiskAccessGuide
{
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<Platform::Workspace> workspace;
        std::shared_ptr<Platform::BundleInfo> bundle;
        Clock* clock = nullptr;
        AppLogger* logger = nullptr;
        std::function<bool()> hasFullDiskAccess;
        // Brings the application and its main window (not `panel`) to the front.
        std::function<void(const QWidget* panel)> activateApplication;

        static Services defaults();
    };

    inline static const QString settingsBundleIdentifier
        = QStringLiteral("com.apple.systempreferences");
    static constexpr std::chrono::seconds lifetime { 600 };
    static constexpr std::chrono::milliseconds probeInterval { 1500 };
    static constexpr std::chrono::milliseconds followInterval { 300 };

    // Created at first use and kept until the process ends.
    static FullDiskAccessGuideController& shared();
    // Makes the shared guide the one core presents.
    static void registerShared();

    explicit FullDiskAccessGuideController(Services services = Services::defaults());
    ~FullDiskAccessGuideController() override;

    // Closes an open guide and opens it anew; the panel shows once a follow step finds
    // the System Settings window.
    void present() override;
    void dismiss();

    // The open panel, shown or hidden; null while the guide is closed.
    QWidget* panel() const;
    bool isFollowing() const { return timer_ != nullptr; }

private:
    void refresh();
    void returnToOrvelune();
    std::optional<QRectF> settingsWindowFrame(
        qint32 pid, const QList<Platform::WorkspaceScreen>& screens) const;
    void log(const QString& message) const;

    Services services_;
    QPointer<PermissionGuidePanel> panel_;
    std::unique_ptr<Clock::Timer> timer_;
    std::optional<QDateTime> presentedAt_;
    std::optional<QDateTime> lastPermissionCheck_;
};
