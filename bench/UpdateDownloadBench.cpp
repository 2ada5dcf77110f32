// One update download through the update installer, as the update sheet starts it, in a
// process of its own, so a script can set its peak memory beside curl's on the same file.
//   UpdateDownloadBench --download URL CA.pem
// The address's host is taken as the download domain and CA.pem as the only trusted
// authority; the image lands under $TMPDIR. Prints the final phase, the bytes that landed,
// the seconds and the resident memory before the download and at its peak.
#include "ProcessMemory.h"

#include "App/UpdateInstaller.h"
#include "Platform/HttpTransport.h"
#include "Services/Core/AppLogger.h"
#include "support/FakeBundleInfo.h"
#include "support/FakeWorkspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QSslCertificate>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

namespace
{

// The images this run left in its update folders.
qint64 landedBytes()
{
    qint64 bytes = 0;
    QDirIterator folders(QDir::tempPath(), { QStringLiteral("Zorbelin-update-*") }, QDir::Dirs);
    while (folders.hasNext()) {
        QDirIterator files(folders.next(), QDir::Files);
        while (files.hasNext())
            bytes += files.nextFileInfo().size();
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4 || std::strcmp(argv[1], "--download") != 0) {
        std::fprintf(stderr, "usage: %s --download URL CA.pem\n", argv[0]);
        return 2;
    }
    const QUrl url(QString::fromLocal8Bit(argv[2]));
    const QList<QSslCertificate> authority
        = QSslCertificate::fromPath(QString::fromLocal8Bit(argv[3]));
    if (authority.isEmpty()) {
        std::fprintf(stderr, "no certificate in %s\n", argv[3]);
        return 2;
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(authority);

    auto bundle = std::make_shared<FakeBundleInfo>();
    bundle->domain = url.host();
    // The hand-off reveals the image when it cannot open it; nothing here shows a window.
    Platform::ScopedSeam<Platform::Workspace> workspace(std::make_shared<FakeWorkspace>());
    Platform::ScopedSeam<Platform::BundleInfo> bundleSeam(bundle);
    Platform::ScopedSeam<Platform::HttpTransport> transport(
        std::make_shared<Platform::QtHttpTransport>(tls));
    QTemporaryDir logs;
    AppLogger logger(logs.path());
    UpdateInstaller installer(logger);
    QObject::connect(&installer, &UpdateInstaller::phaseChanged, &app, [&installer] {
        if (!installer.phase().isUnderWay())
            QCoreApplication::exit(0);
    });

    const qint64 baseline = rssKiB("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    installer.downloadAndOpen(url);
    if (installer.phase().isUnderWay())
        QCoreApplication::exec();
    const double seconds = timer.nsecsElapsed() / 1e9;
    const qint64 peak = rssKiB("VmHWM:");
    std::printf("phase %s\nbytes %lld\nseconds %.4f\nbaseline_kib %lld\npeak_kib %lld\n",
        qPrintable(
            installer.phase().text.isEmpty() ? QStringLiteral("idle") : installer.phase().text),
        static_cast<long long>(landedBytes()), seconds, static_cast<long long>(baseline),
        static_cast<long long>(peak));
    return 0;
}
