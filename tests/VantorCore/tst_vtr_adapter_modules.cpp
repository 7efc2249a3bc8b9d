// Adapter modules linked whole-archive register themselves: the program's registry lists every module it was
// linked with, and their classes are found by name.

#include "VTRAdapterRegistration.h"

#include <QtTest>

// No test here registers anything, so whatever the process registry holds came from the modules
// linked into the program.
class TestAdapterModules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void registryListsEveryLinkedModule()
    {
        // Skipping empty parts turns an empty module list into an empty QStringList instead of one
        // blank name, which the check below then reports.
        QStringList linked =
            QString::fromUtf8(VANTOR_LINKED_ADAPTER_MODULES).split(QLatin1Char(','), Qt::SkipEmptyParts);
        // List comparison depends on order, and moduleNames() is expected to be sorted.
        linked.sort();
        QVERIFY(!linked.isEmpty());
        QCOMPARE(VTRAdapterRegistry::process().moduleNames(), linked);
    }

    void registeredClassesAreFoundByNameAndProvider()
    {
        const VTRAdapterRegistry& registry = VTRAdapterRegistry::process();
        const QString amplitude = QStringLiteral("VantorTestAdapter.VTRTestAmplitudeAdapter");
        const QString analytics = QStringLiteral("VantorTestAdapter_v2_0_0.VTRTestFbAnalyticsAdapter");

        QVERIFY(registry.create<VTRAmplitudeProvider>(amplitude));
        // A known name with another provider type gives null, just as an unknown class under a
        // known module prefix does below.
        QVERIFY(!registry.create<VTRFbAnalyticsProvider>(amplitude));
        const auto adapter = registry.create<VTRFbAnalyticsProvider>(analytics);
        QVERIFY(adapter);
        QCOMPARE(adapter->appInstanceId(), std::optional<QString>(QStringLiteral("test-instance")));
        QVERIFY(!registry.create<VTRAmplitudeProvider>(QStringLiteral("VantorTestAdapter.Missing")));
    }
};

QTEST_GUILESS_MAIN(TestAdapterModules)
#include "tst_vtr_adapter_modules.moc"
