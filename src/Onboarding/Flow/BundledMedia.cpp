#include "BundledMedia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace BundledMedia {

namespace {

// The clips are small: comparing them whole is cheap and catches a copy left by another version of the app.
bool sameContent(const QString& a, const QString& b)
{
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) || first.size() != second.size()) {
        return false;
    }
    return first.readAll() == second.readAll();
}

} // namespace

std::optional<QUrl> locate(const QString& name, const QString& type)
{
    // Names are fixed in the code; anything that could leave the media folder is refused all the same.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1String(".."))) {
        return std::nullopt;
    }
    const QString fileName = name + QLatin1Char('.') + type;
    const QString resource = QStringLiteral(":/qt/qml/Platewise/Onboarding/Flow/media/") + fileName;
    if (!QFileInfo::exists(resource)) {
        return std::nullopt;
    }

    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/onboarding-media");
    const QString target = folder + QLatin1Char('/') + fileName;
    if (!sameContent(resource, target)) {
        // Written beside the target and renamed, so a player never opens a half-written file.
        const QString partial = target + QStringLiteral(".part");
        QFile::remove(partial);
        if (!QDir().mkpath(folder) || !QFile::copy(resource, partial)) {
            return std::nullopt;
        }
        QFile::remove(target);
        if (!QFile::rename(partial, target)) {
            QFile::remove(partial);
            return std::nullopt;
        }
        // Resource files are read-only; the copy must stay replaceable by the next version's.
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ReadOther);
    }
    return QUrl::fromLocalFile(target);
}

} // namespace BundledMedia
