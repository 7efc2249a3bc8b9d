/*
 * Checks the exact bytes StdoutConsole sends to standard output, by pointing the process's output
 * descriptor at a temporary file while the prints run.
 */
#include "Console.h"

#include <QFile>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;

class TestConsole : public QObject
{
    Q_OBJECT

private:
    // Runs prints with the process's standard output sent to a file, and returns what was written.
    static QByteArray captureStdout(const std::function<void()>& prints)
    {
        QTemporaryFile file;
        if (!file.open())
            return "<cannot open a temporary file>";
        // Text stdio already holds must go to the real output first, or it would land in the file.
        std::fflush(stdout);
        const int saved = ::dup(STDOUT_FILENO);
        ::dup2(file.handle(), STDOUT_FILENO);
        prints();
        // Push buffered text out while the descriptor still points at the file; after the restore
        // it would miss it.
        std::fflush(stdout);
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
        file.seek(0);
        return file.readAll();
    }

private Q_SLOTS:
    void writesOneLinePerPrint()
    {
        StdoutConsole console;
        const QByteArray written = captureStdout([&] {
            console.print(u"API URL: http://127.0.0.1:8080"_s);
            console.print(u""_s);
            console.print(u"Café — 食べ物"_s);
        });
        QCOMPARE(written, QByteArray("API URL: http://127.0.0.1:8080\n\n") + QString(u"Café — 食べ物\n"_s).toUtf8());
    }
};

QTEST_GUILESS_MAIN(TestConsole)
#include "tst_console.moc"
