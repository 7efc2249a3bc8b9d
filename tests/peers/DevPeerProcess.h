#pragma once

#include "WaitCeiling.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include <csignal>
#include <optional>

// platewise-devpeer run by a test: started with a port file in dir (and any further arguments), and waited for
// until it writes the port file or ends. Under a loaded machine with the sanitizers the program can take seconds to
// start, so the wait has only the hang ceiling.
class DevPeerProcess
{
public:
    DevPeerProcess(const QDir& dir, QStringList arguments = {}) : m_portFile(dir.filePath(QStringLiteral("port")))
    {
        m_process.start(QStringLiteral(PLATEWISE_DEVPEER_PATH),
                        QStringList{QStringLiteral("--port-file"), m_portFile} + arguments);
    }

    ~DevPeerProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(WaitCeiling::kMs);
        }
    }

    // The port the peer listens on, once its port file is there; nothing when the program ended without one.
    std::optional<int> waitForPort()
    {
        if (!m_process.waitForStarted(WaitCeiling::kMs) ||
            !QTest::qWaitFor([this] { return QFile::exists(m_portFile) || m_process.state() == QProcess::NotRunning; },
                             WaitCeiling::kMs) ||
            !QFile::exists(m_portFile)) {
            return std::nullopt;
        }
        // The peer renames a finished file into place, so it never holds half a number.
        QFile file(m_portFile);
        bool isNumber = false;
        const int port = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt(&isNumber) : 0;
        return isNumber && port > 0 ? std::optional(port) : std::nullopt;
    }

    // Sends the signal and waits for the program to end.
    bool stop(int signal)
    {
        return ::kill(static_cast<pid_t>(m_process.processId()), signal) == 0 &&
               m_process.waitForFinished(WaitCeiling::kMs);
    }

    QProcess& process() { return m_process; }

private:
    QString m_portFile;
    QProcess m_process;
};
