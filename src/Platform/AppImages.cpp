#include "AppImages.h"

#include "AppBundle.h"

#include <QFile>
#include <QVariantList>
#include <QVariantMap>

namespace AppImages {

namespace {

// Where the pictures sit among the program's resources (see AppImages.qrc in this folder's CMakeLists.txt).
constexpr QLatin1StringView kFolder(":/platewise/images/");

} // namespace

QUrl named(const QString& name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.'))) {
        return {};
    }
    for (const QLatin1StringView suffix : {QLatin1StringView(".svg"), QLatin1StringView(".png")}) {
        const QString path = kFolder + name + suffix;
        if (QFile::exists(path)) {
            return QUrl(QStringLiteral("qrc") + path);
        }
    }
    return {};
}

QUrl primaryIcon(const AppBundle& bundle)
{
    const QVariant icons = bundle.infoValue(QStringLiteral("CFBundleIcons"));
    if (icons.typeId() != QMetaType::QVariantMap) {
        return {};
    }
    const QVariant primary = icons.toMap().value(QStringLiteral("CFBundlePrimaryIcon"));
    if (primary.typeId() != QMetaType::QVariantMap) {
        return {};
    }
    const QVariant files = primary.toMap().value(QStringLiteral("CFBundleIconFiles"));
    if (files.typeId() != QMetaType::QVariantList) {
        return {};
    }
    const QVariantList names = files.toList();
    for (const QVariant& name : names) {
        if (name.typeId() != QMetaType::QString) {
            return {};
        }
    }
    // Only the last name counts, as the bundle lists its icons from the smallest to the largest.
    return names.isEmpty() ? QUrl() : named(names.last().toString());
}

} // namespace AppImages
