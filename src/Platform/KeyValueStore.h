#pragma once

#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <chrono>

#include <memory>
#include <mutex>

// User defaults: typed values under string keys, with a signal for every real change. A value reads back with the
// same type it was written with (a Boolean stays a Boolean, the text "true" stays text), also after a restart.
// Every implementation is safe to call from any thread (Vantor counts events on whatever thread tracks them):
// reads, writes and the check that a write really changes something are each done under one lock, and changed()
// is emitted on the writing thread after the lock is released (receivers on other threads get it queued).
class KeyValueStore : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QVariant value(const QString& key, const QVariant& defaultValue = {}) const = 0;
    // Stores value under key and emits changed(key) when the stored value or its type really changed.
    // An invalid QVariant removes the key.
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    // Removes key and emits changed(key) when it existed.
    virtual void remove(const QString& key) = 0;
    virtual bool contains(const QString& key) const = 0;
    virtual QStringList keys() const = 0;
    // Writes what has changed to lasting storage now (a store that keeps nothing outside memory does nothing). The
    // app calls it when it goes to the background, where it may be ended without further notice.
    virtual void flush() {}

Q_SIGNALS:
    void changed(const QString& key);

protected:
    // Whether storing next over previous is no change: same type and equal value (1 and 1.0 differ).
    static bool sameValue(const QVariant& previous, const QVariant& next);
};

// A KeyValueStore kept in an INI file through QSettings. Every value is written as a serialised QVariant, because
// the INI format would otherwise turn Booleans and numbers into text.
//
// Reads and writes go to memory at once (a read sees every earlier write). The file is written whole, so changes
// are coalesced: kWriteDelay after the first unwritten change, on the thread that created the store (whose event
// loop must run), the file is written once with everything changed meanwhile. It is also written by flush(), when
// the application is about to quit, and when the store is destroyed, so a normal exit loses nothing. Another
// reader of the file sees a change once it is written.
class SettingsKeyValueStore final : public KeyValueStore
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kWriteDelay{500};

    explicit SettingsKeyValueStore(const QString& filePath, QObject* parent = nullptr);
    ~SettingsKeyValueStore() override;

    QVariant value(const QString& key, const QVariant& defaultValue = {}) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;
    bool contains(const QString& key) const override;
    QStringList keys() const override;
    void flush() override;

    QString filePath() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Called with m_mutex held after a change; true when a delayed write has to be scheduled.
    bool markUnwrittenLocked();
    void scheduleWrite();
    void writeLocked();

    // QSettings is reentrant but not thread-safe: every use of m_settings holds m_mutex.
    mutable std::mutex m_mutex;
    mutable QSettings m_settings;
    bool m_unwritten = false;      // changes in memory that the file does not have yet
    bool m_writeScheduled = false; // a delayed write is on its way
    QTimer m_writeTimer;           // lives on the creating thread
};

// The name of the suite that the app shares with its widgets.
inline constexpr QLatin1StringView kWidgetSuiteName{"group.Tessaro.platewise.widget"};

// The app's own store: <AppDataLocation>/defaults.ini. Returns nullptr and fills *error when that file cannot be
// created or written.
std::unique_ptr<KeyValueStore> openStandardStore(QString* error = nullptr);

// The store shared under an app-group suite name: <GenericDataLocation>/<suiteName>/defaults.ini. Returns nullptr
// and fills *error when that location cannot be created or written.
std::unique_ptr<KeyValueStore> openAppGroupStore(const QString& suiteName, QString* error = nullptr);
