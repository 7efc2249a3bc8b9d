#pragma once

#include <QString>
#include <QUrl>

#include <optional>

class AppBundle;

// The host app's bundle as Vantor sees it: its Info.plist, the folder that holds its resource files, and where
// its store receipt would be. The app builds it once from its AppBundle and the folder it was started from; no
// store receipt exists on Linux, so a receipt location is only ever given by tests.
class VTRHostBundle
{
public:
    // `info` must outlive this object and every copy of it.
    VTRHostBundle(const AppBundle& info, QString resourceDirectory, std::optional<QUrl> appStoreReceiptUrl = {});

    const AppBundle& info() const { return *m_info; }
    QString resourceDirectory() const { return m_resourceDirectory; }

    // "CFBundleIdentifier" of the Info.plist, or empty.
    QString bundleIdentifier() const;

    // The file `name`.`extension` in the resource folder, when something exists there. The name is taken as it
    // is: "Keys.plist" with the extension "plist" is looked up as "Keys.plist.plist".
    std::optional<QUrl> urlForResource(const QString& name, const QString& extension) const;

    std::optional<QUrl> appStoreReceiptUrl() const { return m_appStoreReceiptUrl; }

private:
    const AppBundle* m_info;
    QString m_resourceDirectory;
    std::optional<QUrl> m_appStoreReceiptUrl;
};
