// A property-list file (XML or binary) among the host app's resources, read through PListReader: the input is
// written to the file the bundle names, then read for a text and for an array. The same file is then loaded as the
// app's own Info.plist, which goes through the same checked reading and converts the whole tree.

#include "AppBundle.h"
#include "PListReader.h"
#include "VTRHostBundle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QString kFileNameKey = QStringLiteral("SERVICE_PLIST_NAME");

class FileNameBundle final : public AppBundle
{
public:
    QVariant infoValue(const QString& key) const override
    {
        return key == kFileNameKey ? QVariant(QStringLiteral("Service")) : QVariant();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir folder;
    static const FileNameBundle info;
    static const PListReader reader(VTRHostBundle(info, folder.path()), kFileNameKey);
    if (!folder.isValid()) {
        std::abort();
    }

    QFile file(QDir(folder.path()).filePath(QStringLiteral("Service.plist")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) {
        std::abort();
    }
    file.close();

    // Every call reads and parses the file anew; two calls cover a text and another type.
    (void)reader.value(QStringLiteral("API_KEY")).localizedDescription();
    (void)reader.value(QStringLiteral("LIST"), PListValueType::Array).localizedDescription();
    (void)PlistAppBundle::load(file.fileName());
    return 0;
}
