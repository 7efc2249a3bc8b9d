#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

// Shows alerts over the app's main window. closed is called exactly once with the index of the tapped button, or
// with -1 when the alert could not be shown; the caller never waits for ever.
class Presenter
{
public:
    struct Alert
    {
        QString title; // may be empty: no title
        QString message;
        QStringList buttons;
        int cancelButton = -1; // the button with the cancel role, which Escape answers; -1: none
    };

    virtual ~Presenter() = default;
    virtual void showAlert(const Alert& alert, std::function<void(int button)> closed) = 0;
};

// The app's presenter: alerts wait in a queue and the window shows the first one through these properties; the
// window calls respond() when a button is tapped. An alert without buttons cannot be closed, so it is refused.
class QueuedPresenter : public QObject, public Presenter
{
    Q_OBJECT
    Q_PROPERTY(bool hasAlert READ hasAlert NOTIFY alertChanged)
    Q_PROPERTY(QString title READ title NOTIFY alertChanged)
    Q_PROPERTY(QString message READ message NOTIFY alertChanged)
    Q_PROPERTY(QStringList buttons READ buttons NOTIFY alertChanged)
    Q_PROPERTY(int cancelButton READ cancelButton NOTIFY alertChanged)

public:
    using QObject::QObject;

    void showAlert(const Alert& alert, std::function<void(int button)> closed) override;

    bool hasAlert() const { return !m_queue.empty(); }
    QString title() const { return hasAlert() ? m_queue.front().alert.title : QString(); }
    QString message() const { return hasAlert() ? m_queue.front().alert.message : QString(); }
    QStringList buttons() const { return hasAlert() ? m_queue.front().alert.buttons : QStringList(); }
    int cancelButton() const { return hasAlert() ? m_queue.front().alert.cancelButton : -1; }

    // Closes the alert on screen with the tapped button; an index out of range is ignored.
    Q_INVOKABLE void respond(int button);

Q_SIGNALS:
    void alertChanged();

private:
    struct Entry
    {
        Alert alert;
        std::function<void(int)> closed;
    };

    std::deque<Entry> m_queue;
};
