/*
 * Crops each accepted frame and reads it in a worker object on a private thread, then posts the
 * answer back to the scanner's own thread, where the signals are sent.
 */
#include "BarcodeScanner.h"

#include "BarcodeReader.h"

#include <QPointer>

BarcodeScanner::BarcodeScanner(QObject* parent) : QObject(parent), m_worker(new QObject)
{
    m_thread.setObjectName(QStringLiteral("barcodes"));
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

BarcodeScanner::~BarcodeScanner()
{
    // quit() takes effect only once the read in progress has returned, so the wait can last as
    // long as one read. A QThread must not be destroyed while it runs.
    m_thread.quit();
    m_thread.wait();
}

bool BarcodeScanner::offer(const QImage& frame)
{
    if (m_busy || frame.isNull()) {
        return false;
    }
    const QRect region = barcodeRegionOfInterest(frame.size(), m_screen);
    if (region.isEmpty()) {
        return false;
    }
    m_busy = true;
    QPointer<BarcodeScanner> self(this);
    QMetaObject::invokeMethod(m_worker, [self, frame, region] {
        const std::optional<QString> code = readBarcode(frame.copy(region));
        // Back to the scanner's thread; dropped when the scanner is gone by then.
        QMetaObject::invokeMethod(
            self.data(),
            [self, code] {
                if (!self) {
                    return;
                }
                // Cleared before the signals, so a slot they call directly can already offer the
                // next frame.
                self->m_busy = false;
                if (code) {
                    Q_EMIT self->detected(*code);
                } else {
                    Q_EMIT self->nothingFound();
                }
            },
            Qt::QueuedConnection);
    });
    return true;
}
