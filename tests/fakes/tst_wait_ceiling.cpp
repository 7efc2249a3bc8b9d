// Every wait of a test fails with its message before ctest ends the program. wait_ceiling_child fails a QTRY_VERIFY,
// a QTRY_COMPARE, a QTRY_* under Qt's default timeout, a QSignalSpy wait in two rows and a QTest::qWaitFor, each
// followed by a cleanup that waits again; wait_ceiling_qml_child fails a tryVerify, a tryCompare and a SignalSpy
// wait. Both run under a limit far shorter than one wait at the full ceiling, as ctest would run them.
#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kChildLimitS = 12;

struct Child
{
    QProcess process;
    bool ended = false;
    QString output;
};

} // namespace

class TestWaitCeiling : public QObject
{
    Q_OBJECT

    std::map<QString, std::unique_ptr<Child>> m_children;

private Q_SLOTS:
    void initTestCase()
    {
        // Both at once, each with the limit ctest would give it: it lets a program run that long and no longer.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"PLATEWISE_TEST_TIMEOUT"_s, QString::number(kChildLimitS));
        const QDeadlineTimer limit(kChildLimitS * 1000);
        for (const QString& path :
             {QStringLiteral(WAIT_CEILING_CHILD_PATH), QStringLiteral(WAIT_CEILING_QML_CHILD_PATH)}) {
            auto& child = m_children[path];
            child = std::make_unique<Child>();
            child->process.setProcessEnvironment(environment);
            child->process.setProcessChannelMode(QProcess::MergedChannels);
            child->process.start(path, {});
        }
        for (auto& [path, child] : m_children) {
            child->ended = child->process.waitForFinished(int(std::max<qint64>(1, limit.remainingTime())));
            child->output = QString::fromUtf8(child->process.readAll());
        }
    }

    void everyWaitReportsWithinTheLimit_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("C++") << QStringLiteral(WAIT_CEILING_CHILD_PATH)
                             << QStringList{
                                    u"FAIL!  : WaitCeilingChild::tryVerify() 'm_woken' returned FALSE."_s,
                                    u"FAIL!  : WaitCeilingChild::tryCompare() Compared values are not the same"_s,
                                    u"FAIL!  : WaitCeilingChild::tryVerifyByDefault() 'm_woken' returned FALSE. "
                                    u"(the default timeout)"_s,
                                    u"FAIL!  : WaitCeilingChild::signalSpy(first) 'spy.wait(WaitCeiling::kMs)' "
                                    u"returned FALSE. (no signal)"_s,
                                    u"FAIL!  : WaitCeilingChild::signalSpy(second) 'spy.wait(WaitCeiling::kMs)' "
                                    u"returned FALSE. (no signal)"_s,
                                    u"FAIL!  : WaitCeilingChild::waitFor() "_s,
                                    u"Totals: 2 passed, 6 failed"_s,
                                };
        QTest::newRow("Qt Quick")
            << QStringLiteral(WAIT_CEILING_QML_CHILD_PATH)
            << QStringList{
                   u"::WaitCeilingQmlChild::test_signalSpy() 'wait for signal wake' returned FALSE."_s,
                   u"::WaitCeilingQmlChild::test_tryCompare() property woken"_s,
                   u"::WaitCeilingQmlChild::test_tryVerify() 'not woken' returned FALSE."_s,
                   u"Totals: 2 passed, 3 failed"_s,
               };
    }

    void everyWaitReportsWithinTheLimit()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, lines);

        const Child& child = *m_children.at(path);
        QVERIFY2(child.ended, qPrintable(u"still waiting at its limit, after printing:\n"_s + child.output));
        QCOMPARE(child.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.process.exitCode(), lines.size() - 1); // QtTest's count of failures
        for (const QString& line : lines)
            QVERIFY2(child.output.contains(line), qPrintable(line + u"\nnot in:\n"_s + child.output));
    }
};

QTEST_GUILESS_MAIN(TestWaitCeiling)
#include "tst_wait_ceiling.moc"
