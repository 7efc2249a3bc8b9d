#pragma once

#include "UserInfoViewModel.h"
#include "WeightServices.h"
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

// The weight entry sheet: a new weight for today or a picked day, or a correction of an existing entry, which can
// also be deleted. The sheet stays open until the backend took the change, and shows why when it did not; a weight
// of 0 or one that does not read is never sent.
class WeightEntryModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(UserInfoViewModel* userInfo READ userInfo WRITE setUserInfo NOTIFY userInfoChanged)
    Q_PROPERTY(WeightServices* services READ services WRITE setServices NOTIFY servicesChanged)
    // The day the sheet was opened for: now for a new entry, the entry's own date when editing.
    Q_PROPERTY(QDateTime date READ date WRITE setDate NOTIFY dateChanged)
    // The edited entry's id as text; empty for a new entry.
    Q_PROPERTY(QString entryId READ entryIdText WRITE setEntryId NOTIFY entryIdChanged)
    Q_PROPERTY(bool allowDateToggle READ allowDateToggle NOTIFY entryIdChanged)
    Q_PROPERTY(QString input READ input WRITE setInput NOTIFY inputChanged)
    // The day confirmed in the date picker; invalid until one is.
    Q_PROPERTY(QDateTime selectedDate READ selectedDate WRITE setSelectedDate NOTIFY dateChanged)
    Q_PROPERTY(QDateTime effectiveDate READ effectiveDate NOTIFY dateChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY dateChanged)
    Q_PROPERTY(QString unitLabel READ unitLabel NOTIFY unitLabelChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    explicit WeightEntryModel(QObject* parent = nullptr);

    UserInfoViewModel* userInfo() const { return m_userInfo; }
    void setUserInfo(UserInfoViewModel* userInfo);
    WeightServices* services() const { return m_services; }
    void setServices(WeightServices* services);
    QDateTime date() const { return m_date; }
    void setDate(const QDateTime& date);
    QString entryIdText() const;
    void setEntryId(const QString& id);
    bool allowDateToggle() const { return m_entryId.isNull(); }
    QString input() const { return m_input; }
    void setInput(const QString& input);
    QDateTime selectedDate() const { return m_selectedDate; }
    void setSelectedDate(const QDateTime& date);
    QDateTime effectiveDate() const { return m_selectedDate.isValid() ? m_selectedDate : m_date; }
    QString dateText() const;
    QString unitLabel() const;
    bool busy() const { return m_busy; }
    QString errorText() const { return m_errorText; }

    // Starts a new opening: for a new entry at `date` (entryId empty), or for the entry `entryId` of day `date`.
    // The field is empty, no date is picked and no error is shown.
    Q_INVOKABLE void open(const QDateTime& date, const QString& entryId);
    // Sends the weight of the field; closes the sheet once the backend took it.
    Q_INVOKABLE void save();
    // Deletes the edited entry; closes the sheet once the backend took it (at once for a new entry).
    Q_INVOKABLE void remove();

Q_SIGNALS:
    void userInfoChanged();
    void servicesChanged();
    void dateChanged();
    void entryIdChanged();
    void inputChanged();
    void unitLabelChanged();
    void busyChanged();
    void errorTextChanged();
    // The sheet should close.
    void closeRequested();

private:
    QCoro::Task<> send(bool deleting, double weight);
    void setBusy(bool busy);
    void setErrorText(const QString& text);

    QPointer<UserInfoViewModel> m_userInfo;
    QPointer<WeightServices> m_services;
    QDateTime m_date;
    QUuid m_entryId;
    QString m_input;
    QDateTime m_selectedDate;
    bool m_busy = false;
    QString m_errorText;
};
