/*
 * Answers questions about mounted file systems from statvfs, stat and the mountinfo text.
 * mountedVolumes() turns each usable mountinfo line into a record, undoing octal escapes and
 * classing the type by two fixed lists; for the mount at "/" it also asks labelOf() for a display
 * name. No answer is kept between calls: the mount list and the label folder are read anew.
 */
#include "Platform/Volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <limits>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

namespace Platform
{

template <> std::shared_ptr<Volumes> Seam<Volumes>::makeDefault()
{
    return std::make_shared<LinuxVolumes>();
}

namespace
{

// Caps the product at the largest qint64 instead of letting it wrap. With 4096-byte blocks the cap
// applies above 2251799813685247 blocks, while 3 blocks give 12288. The zero test keeps the
// division defined.
qint64 bytes(unsigned long long blocks, unsigned long long blockSize)
{
    constexpr auto largest = static_cast<unsigned long long>(std::numeric_limits<qint64>::max());
    if (blockSize != 0 && blocks > largest / blockSize)
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(blocks * blockSize);
}

// mountinfo writes space, tab, line feed and backslash as three octal digits.
QString unescapeMountField(const QByteArray& field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // For "\040" the digits parse as octal 32, a space; i moves on by 3 and the loop's own
        // step passes the fourth character. A backslash without a valid number after it is kept as
        // it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QFile::decodeName(out);
}

// The whole type must match, so a type that is not listed counts as local.
bool isNetworkFileSystem(const QByteArray& type)
{
    static const QSet<QByteArray> network = { "nfs", "nfs4", "cifs", "smb3", "smbfs", "afs", "ceph",
        "9p", "sshfs", "fuse.sshfs", "glusterfs", "davfs" };
    return network.contains(type);
}

bool isPseudoFileSystem(const QByteArray& type)
{
    static const QSet<QByteArray> pseudo = { "proc", "sysfs", "devtmpfs", "devpts", "cgroup",
        "cgroup2", "securityfs", "pstore", "bpf", "tracefs", "debugfs", "mqueue", "hugetlbfs",
        "configfs", "fusectl", "autofs", "binfmt_misc", "nsfs", "efivarfs", "rpc_pipefs" };
    return pseudo.contains(type);
}

// udev writes a label's unsafe bytes (a space among them) as \xHH.
QString unescapeLabel(const QString& name)
{
    QByteArray bytes = QFile::encodeName(name);
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\\' && i + 3 < bytes.size() && bytes[i + 1] == 'x') {
            bool ok = false;
            const int code = bytes.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(bytes[i]);
    }
    // Decoded only once all bytes are joined, because a character of several UTF-8 bytes may
    // arrive as several escapes.
    return QString::fromUtf8(out);
}

} // namespace

LinuxVolumes::LinuxVolumes(QString mountInfo, QString labels)
    : mountInfo_(std::move(mountInfo))
    , labels_(std::move(labels))
{
}

// The label whose link leads to the mount's source, or to its device number ("8:2") where
// the source names no node (/dev/root); empty when there is none.
QString LinuxVolumes::labelOf(const QString& source, const QByteArray& deviceNumber) const
{
    const QString device = QFileInfo(source).canonicalFilePath();
    const QList<QByteArray> numbers = deviceNumber.split(':');
    std::optional<dev_t> number;
    bool majorOk = false;
    bool minorOk = false;
    if (numbers.size() == 2) {
        const unsigned major = numbers[0].toUInt(&majorOk);
        const unsigned minor = numbers[1].toUInt(&minorOk);
        if (majorOk && minorOk)
            number = makedev(major, minor);
    }
    const QDir folder(labels_);
    // The links lead to device nodes, which Qt lists only when QDir::System is given.
    for (const QFileInfo& entry :
        folder.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = entry.canonicalFilePath();
        if (target.isEmpty())
            continue;
        struct stat node;
        // st_rdev identifies a device only for a device node, hence the block device test before
        // the comparison.
        const bool sameNumber = number && ::stat(QFile::encodeName(target).constData(), &node) == 0
            && (S_ISBLK(node.st_mode) && node.st_rdev == *number);
        if ((!device.isEmpty() && target == device) || sameNumber)
            return unescapeLabel(entry.fileName());
    }
    return {};
}

std::optional<VolumeCapacity> LinuxVolumes::capacity(const QString& path) const
{
    struct statvfs info {
    };
    if (::statvfs(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    VolumeCapacity capacity;
    // Both counts are in units of f_frsize, not f_bsize. f_bavail leaves out the blocks reserved
    // for privileged users, so available can be less than what is free.
    capacity.total = bytes(info.f_blocks, info.f_frsize);
    capacity.available = bytes(info.f_bavail, info.f_frsize);
    return capacity;
}

std::optional<std::vector<MountedVolume>> LinuxVolumes::mountedVolumes() const
{
    QFile file(mountInfo_);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::vector<MountedVolume> volumes;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines) {
        // id parent major:minor root mount-point options [optional…] - type source super
        const QList<QByteArray> fields = line.split(' ');
        // The number of optional fields varies, so what follows them is found from the lone "-".
        // In "25 1 8:2 / / rw shared:1 - ext4 /dev/sda2 rw" it is field 7, the type is field 8 and
        // the source field 9. Lines without it, such as the empty one after the last line feed,
        // are skipped.
        const qsizetype separator = fields.indexOf("-");
        if (fields.size() < 6 || separator < 6 || separator + 1 >= fields.size())
            continue;
        const QByteArray type = fields[separator + 1];
        MountedVolume volume;
        volume.path = unescapeMountField(fields[4]);
        volume.isRootFileSystem = volume.path == QStringLiteral("/");
        volume.isLocal = !isNetworkFileSystem(type);
        volume.isBrowsable = !isPseudoFileSystem(type);
        // These are the options of this mount, not of the file system behind it. Splitting at
        // commas makes "ro" match only as a whole option.
        volume.isReadOnly = fields[5].split(',').contains("ro");
        // "/mnt/data" gives "data"; "/" gives an empty name, so the root gets its name only from
        // the label step below.
        const QString name = volume.path.mid(volume.path.lastIndexOf(u'/') + 1);
        volume.hidden = name.startsWith(u'.');
        if (!name.isEmpty())
            volume.localizedName = name;
        if (*volume.isRootFileSystem && separator + 2 < fields.size()) {
            const QString label = labelOf(unescapeMountField(fields[separator + 2]), fields[2]);
            volume.localizedName = label.isEmpty() ? QStringLiteral("/") : label;
        }
        volumes.push_back(volume);
    }
    return volumes;
}

std::optional<bool> LinuxVolumes::isRootFileSystem(const QString& path) const
{
    struct stat item;
    struct stat root;
    if (::stat(QFile::encodeName(path).constData(), &item) != 0 || ::stat("/", &root) != 0)
        return std::nullopt;
    // Compares devices, not paths: a folder where the root file system is bind-mounted also gives
    // true, though mountedVolumes() marks only the mount at "/".
    return item.st_dev == root.st_dev;
}

} // namespace Platform
