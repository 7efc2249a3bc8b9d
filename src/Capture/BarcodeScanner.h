#pragma once

#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QThread>

// Reads codes from camera frames on a thread of its own. At most one frame is being read at a time: a frame offered
// while one is in flight is dropped, so a slow reader never builds a queue of stale frames. Each frame is cropped to
// the region of interest for the screen it is shown on before it is read. Codes are reported on the thread the
// scanner lives on (the GUI thread).
class BarcodeScanner : public QObject
{
    Q_OBJECT

public:
    explicit BarcodeScanner(QObject* parent = nullptr);
    ~BarcodeScanner() override;

    void setScreenSize(const QSizeF& size) { m_screen = size; }
    // True when the frame was taken for reading; false when one was still in flight.
    bool offer(const QImage& frame);
    bool isBusy() const { return m_busy; }

Q_SIGNALS:
    void detected(const QString& code);
    // A frame was read and held no code.
    void nothingFound();

private:
    QThread m_thread;
    QObject* m_worker;
    QSizeF m_screen{390, 844};
    bool m_busy = false;
};
