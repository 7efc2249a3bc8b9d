/*
 * Keeps typed settings in an INI file, with QSettings as the copy in memory. A write is encoded to
 * bytes, compared with the stored value and put in memory under the lock; after the lock is
 * released the delayed write is scheduled and changed() is emitted. The timer, the application's
 * quit signal and the destructor all go through flush(), and writeLocked() is what syncs the file.
 * The two open functions at the end choose a directory and check that the file can be written
 * before they build a store.
 */
#include "KeyValueStore.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QStandardPaths>

#include <utility>

namespace {

// Values are stored as QDataStream bytes of the QVariant. The stream version is fixed so that a file written by
// this build reads back the same in a later one.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

std::optional<QByteArray> encode(const QVariant& value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(kStreamVersion);
    stream << value;
    if (stream.status() != QDataStream::Ok)
        return std::nullopt;
    return bytes;
}

// A value that was not written by this class (a hand-edited file) is handed back as QSettings read it.
QVariant decode(const QVariant& raw)
{
    if (raw.metaType().id() != QMetaType::QByteArray)
        return raw;
    const QByteArray bytes = raw.toByteArray();
    QDataStream stream(bytes);
    stream.setVersion(kStreamVersion);
    QVariant value;
    stream >> value;
    // All three checks are needed before the bytes count as an encoded value: a foreign byte array
    // may fail to read, leave bytes over or give an invalid variant, and is then returned
    // untouched.
    if (stream.status() != QDataStream::Ok || !stream.atEnd() || !value.isValid())
        return raw;
    return value;
}

void setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

std::unique_ptr<KeyValueStore> openStoreIn(const QString& directory, QString* error)
{
    if (directory.isEmpty()) {
        setError(error, QStringLiteral("No writable location for the settings store"));
        return nullptr;
    }
    if (!QDir().mkpath(directory)) {
        setError(error, QStringLiteral("Cannot create the settings directory %1").arg(directory));
        return nullptr;
    }
    // QSettings only reports a write failure later, on sync; find out now by opening the file for appending.
    const QString path = QDir(directory).filePath(QStringLiteral("defaults.ini"));
    QFile file(path);
    // Append creates a missing file and leaves the contents of an existing one alone; WriteOnly by
    // itself would empty it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        setError(error, QStringLiteral("Cannot write the settings file %1: %2").arg(path, file.errorString()));
        return nullptr;
    }
    file.close();
    return std::make_unique<SettingsKeyValueStore>(path);
}

} // namespace

bool KeyValueStore::sameValue(const QVariant& previous, const QVariant& next)
{
    // QVariant's own comparison converts between number types, so 1 == 1.0 holds there; the type
    // check keeps them apart.
    return previous.metaType() == next.metaType() && previous == next;
}

SettingsKeyValueStore::SettingsKeyValueStore(const QString& filePath, QObject* parent)
    : KeyValueStore(parent), m_settings(filePath, QSettings::IniFormat)
{
    // QSettings would write the file on its own on the next turn of the event loop, without the lock: the
    // delayed write below does that instead.
    m_settings.installEventFilter(this);
    m_writeTimer.setSingleShot(true);
    m_writeTimer.setInterval(kWriteDelay);
    connect(&m_writeTimer, &QTimer::timeout, this, &SettingsKeyValueStore::flush);
    // Without an application object there is no quit signal to connect to, and the destructor's
    // flush covers the exit.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        connect(application, &QCoreApplication::aboutToQuit, this, &SettingsKeyValueStore::flush);
    }
}

SettingsKeyValueStore::~SettingsKeyValueStore()
{
    flush();
}

bool SettingsKeyValueStore::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the event here, before QSettings can handle it by syncing.
    if (watched == &m_settings && event->type() == QEvent::UpdateRequest) {
        return true;
    }
    return KeyValueStore::eventFilter(watched, event);
}

QVariant SettingsKeyValueStore::value(const QString& key, const QVariant& defaultValue) const
{
    std::lock_guard lock(m_mutex);
    if (!m_settings.contains(key))
        return defaultValue;
    return decode(m_settings.value(key));
}

void SettingsKeyValueStore::setValue(const QString& key, const QVariant& value)
{
    if (!value.isValid()) {
        remove(key);
        return;
    }
    // Encoding needs no shared state, so it is done before the lock is taken.
    const std::optional<QByteArray> bytes = encode(value);
    if (!bytes) {
        qWarning("SettingsKeyValueStore: a value of type %s cannot be stored", value.typeName());
        return;
    }
    bool schedule = false;
    {
        std::lock_guard lock(m_mutex);
        // Check and write share one lock, so when two threads set the same new value only the
        // first of them emits changed().
        if (m_settings.contains(key) && sameValue(decode(m_settings.value(key)), value))
            return;
        m_settings.setValue(key, *bytes);
        schedule = markUnwrittenLocked();
    }
    if (schedule)
        scheduleWrite();
    // Emitted with the mutex free: a directly connected receiver may call value() or setValue(),
    // which would deadlock on this non-recursive mutex.
    Q_EMIT changed(key);
}

void SettingsKeyValueStore::remove(const QString& key)
{
    bool schedule = false;
    {
        std::lock_guard lock(m_mutex);
        if (!m_settings.contains(key))
            return;
        m_settings.remove(key);
        schedule = markUnwrittenLocked();
    }
    if (schedule)
        scheduleWrite();
    Q_EMIT changed(key);
}

bool SettingsKeyValueStore::markUnwrittenLocked()
{
    m_unwritten = true;
    // exchange() returns the old flag, so only the first change since the last write asks for a
    // timer. Three quick changes give true, false, false and one write.
    return !std::exchange(m_writeScheduled, true);
}

void SettingsKeyValueStore::scheduleWrite()
{
    // The timer belongs to the creating thread; a change made on another thread starts it there.
    QMetaObject::invokeMethod(&m_writeTimer, qOverload<>(&QTimer::start), Qt::AutoConnection);
}

void SettingsKeyValueStore::flush()
{
    std::lock_guard lock(m_mutex);
    writeLocked();
}

void SettingsKeyValueStore::writeLocked()
{
    // Cleared even when nothing is left to write, so that the next change starts the timer again.
    // After a change at 0 ms and a flush() at 200 ms, a change at 300 ms restarts the timer and is
    // written at about 800 ms.
    m_writeScheduled = false;
    if (!std::exchange(m_unwritten, false))
        return;
    m_settings.sync();
    if (m_settings.status() != QSettings::NoError)
        qWarning("SettingsKeyValueStore: cannot write %s", qUtf8Printable(m_settings.fileName()));
}

bool SettingsKeyValueStore::contains(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return m_settings.contains(key);
}

QStringList SettingsKeyValueStore::keys() const
{
    std::lock_guard lock(m_mutex);
    return m_settings.allKeys();
}

QString SettingsKeyValueStore::filePath() const
{
    std::lock_guard lock(m_mutex);
    return m_settings.fileName();
}

std::unique_ptr<KeyValueStore> openStandardStore(QString* error)
{
    // The location depends on the application's name, which therefore has to be set before this
    // call.
    return openStoreIn(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), error);
}

std::unique_ptr<KeyValueStore> openAppGroupStore(const QString& suiteName, QString* error)
{
    // The name becomes a single directory below the shared location. A slash or ".." could lead
    // out of it, and "." would put the file directly in it.
    if (suiteName.isEmpty() || suiteName.contains(QLatin1Char('/')) || suiteName == QStringLiteral("..") ||
        suiteName == QStringLiteral(".")) {
        setError(error, QStringLiteral("Invalid suite name \"%1\"").arg(suiteName));
        return nullptr;
    }
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) {
        setError(error, QStringLiteral("No shared data location for suite %1").arg(suiteName));
        return nullptr;
    }
    return openStoreIn(QDir(base).filePath(suiteName), error);
}
