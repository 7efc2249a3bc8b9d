/*
 * Answers questions about the host bundle by forwarding to the AppBundle it points to and by
 * probing the resource folder on disk.
 */
#include "VTRHostBundle.h"

#include "AppBundle.h"

#include <QDir>
#include <QFileInfo>

VTRHostBundle::VTRHostBundle(const AppBundle& info, QString resourceDirectory, std::optional<QUrl> appStoreReceiptUrl)
    : m_info(&info), m_resourceDirectory(std::move(resourceDirectory)),
      m_appStoreReceiptUrl(std::move(appStoreReceiptUrl))
{}

QString VTRHostBundle::bundleIdentifier() const
{
    return m_info->bundleIdentifier();
}

std::optional<QUrl> VTRHostBundle::urlForResource(const QString& name, const QString& extension) const
{
    // QDir takes an empty path as the working directory, so without this test files there would
    // pass for bundle resources.
    if (m_resourceDirectory.isEmpty()) {
        return std::nullopt;
    }
    const QString path = QDir(m_resourceDirectory).filePath(name + u'.' + extension);
    if (!QFileInfo::exists(path)) {
        return std::nullopt;
    }
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
}
