/*
 * Checks the process-wide state of VTRCore: the stored server configuration, the values read from
 * it, and the two delegates. Configurations are stored whole and handed out as shared pointers to
 * const, so a reader keeps the document it took while later ones replace it. The delegates are
 * replaced as a pair and kept alive by the library. The last test reads from several threads
 * during rapid replacement and looks for values mixed from two documents.
 */
#include "VTRCore.h"
#include "VTRServerConfiguration.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

namespace {

class RecordingCoreDelegate final : public VTRCoreDelegate
{
public:
    // Counts the call and completes without suspending, so the count is already up when the
    // returned task is awaited.
    QCoro::Task<> didFinishSetup() override
    {
        ++finished;
        co_return;
    }

    int finished = 0;
};

class RecordingLinksDelegate final : public VTRDynamicLinksDelegate
{
public:
    void didReceiveDynamicLink(std::shared_ptr<const VTRDynamicLinkParams> params) override
    {
        received.push_back(std::move(params));
    }

    // Keeps the received parameters alive, so a test can inspect them after the call that
    // delivered them has returned.
    std::vector<std::shared_ptr<const VTRDynamicLinkParams>> received;
};

// A configuration whose fields all carry one generation number, so a reader can tell a whole value from a mix.
VTRServerConfiguration generation(qint64 number)
{
    // For number 7 the bundle identifier ends in .7, the version is "7", and both the remote value
    // and the cache time are 7. Any one field therefore predicts the others.
    VTRServerConfiguration configuration;
    configuration.bundleId = QStringLiteral("Tessaro.platewise.%1").arg(number);
    configuration.agConfig.values.insert(QStringLiteral("generation"), VTRJSONValue::fromInt(number));
    configuration.minimumAppVersion = QString::number(number);
    configuration.cacheTTLSeconds = number;
    return configuration;
}

} // namespace

// The state is process-wide, so the functions run in this order and each builds on the one before.
class TestVTRCoreConfiguration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Has to stay the first function. Qt Test runs the slots in the order they are declared, and
    // the next ones store values that nothing here removes again.
    void nothingStoredBeforeSetUp()
    {
        QVERIFY(VTRCore::serverConfig() == nullptr);
        QVERIFY(VTRCore::agConfig().isEmpty());
        QVERIFY(VTRCore::delegate() == nullptr);
        QVERIFY(VTRCore::dynamicLinksDelegate() == nullptr);
        QVERIFY(VTRCore::serverConfigService() == nullptr);
    }

    void configurationDefaults()
    {
        const VTRCoreConfiguration configuration;
        // The timeout is a duration in floating-point units, hence the comparison with 8.0.
        QCOMPARE(configuration.attReleaseTimeout.count(), 8.0);
        QVERIFY(!configuration.launchOptions.has_value());
        QVERIFY(configuration.delegate == nullptr);
        QVERIFY(configuration.dynamicLinksDelegate == nullptr);
    }

    void storedConfigurationAndItsRemoteValues()
    {
        VTRCore::setServerConfig(generation(1));
        // Holding this pointer keeps the first document alive after it is replaced, which the
        // later comparison depends on.
        const std::shared_ptr<const VTRServerConfiguration> first = VTRCore::serverConfig();
        QVERIFY(first != nullptr);
        QVERIFY(*first == generation(1));
        QCOMPARE(VTRCore::agConfig().size(), 1);
        QVERIFY(VTRCore::agConfig().value(QStringLiteral("generation")) == VTRJSONValue::fromInt(1));

        // A later fetch replaces the stored document; a reader that holds the earlier one keeps it unchanged.
        VTRCore::setServerConfig(generation(2));
        QVERIFY(*VTRCore::serverConfig() == generation(2));
        QVERIFY(*first == generation(1));

        // A fetched document without remote values gives an empty map, not the old values.
        VTRCore::setServerConfig(VTRServerConfiguration::empty());
        // An empty document still counts as stored: the pointer is set, unlike the null before the
        // first one was stored.
        QVERIFY(VTRCore::serverConfig() != nullptr);
        QVERIFY(VTRCore::agConfig().isEmpty());
    }

    void setUpReplacesDelegatesEvenWithAbsentOnes()
    {
        auto core = std::make_shared<RecordingCoreDelegate>();
        auto links = std::make_shared<RecordingLinksDelegate>();
        VTRCoreConfiguration configuration;
        configuration.delegate = core;
        configuration.dynamicLinksDelegate = links;
        VTRCore::storeDelegates(configuration);

        // Compares pointers, so the delegates handed out are the very objects that were passed in
        // and not copies.
        QVERIFY(VTRCore::delegate() == core);
        QVERIFY(VTRCore::dynamicLinksDelegate() == links);
        QCoro::waitFor(VTRCore::delegate()->didFinishSetup());
        QCOMPARE(core->finished, 1);
        VTRCore::dynamicLinksDelegate()->didReceiveDynamicLink(std::make_shared<const VTRDynamicLinkParams>(
            QStringLiteral("meal"), std::nullopt, true, QUrl(QStringLiteral("platewise://meal")), QVariantMap()));
        QCOMPARE(links->received.size(), std::size_t(1));
        QVERIFY(links->received.front()->isDeferred());

        // The library holds the delegates strongly: they outlive the host's own references.
        std::weak_ptr<RecordingCoreDelegate> watched = core;
        // Drops the test's two references to the core delegate, in the configuration and in core.
        // The weak pointer then shows whether VTRCore holds one of its own.
        configuration = {};
        core.reset();
        QVERIFY(!watched.expired());

        // Storing a configuration without delegates clears both. It also releases the last strong
        // reference, so the core delegate is destroyed here.
        VTRCore::storeDelegates(VTRCoreConfiguration{});
        QVERIFY(VTRCore::delegate() == nullptr);
        QVERIFY(VTRCore::dynamicLinksDelegate() == nullptr);
        QVERIFY(watched.expired());
    }

    void readersNeverSeeAHalfReplacedConfiguration()
    {
        // Must come before the readers start. They dereference the pointer without a null test,
        // and the empty document left by an earlier function would not match the generation
        // pattern.
        VTRCore::setServerConfig(generation(0));
        std::atomic<bool> done = false;
        std::atomic<int> mixed = 0;
        std::vector<std::thread> readers;
        for (int r = 0; r < 3; ++r) {
            readers.emplace_back([&] {
                while (!done) {
                    // One pointer is taken per round and all fields are read through it. Asking
                    // VTRCore again for each field could return two different generations and
                    // count a mix that never existed.
                    const std::shared_ptr<const VTRServerConfiguration> seen = VTRCore::serverConfig();
                    const qint64 number = seen->cacheTTLSeconds;
                    // The cache time gives the number, and the other three fields are checked
                    // against it. With 42 the identifier must end in .42 and the version must be
                    // "42".
                    if (seen->bundleId != QStringLiteral("Tessaro.platewise.%1").arg(number) ||
                        seen->minimumAppVersion != QString::number(number) ||
                        !(seen->agConfig.values.value(QStringLiteral("generation")) == VTRJSONValue::fromInt(number))) {
                        ++mixed;
                    }
                }
            });
        }
        // Many quick replacements make it likely that readers load the pointer just as it is being
        // changed.
        for (qint64 number = 1; number <= 20000; ++number) {
            VTRCore::setServerConfig(generation(number));
        }
        // Ends the reader loops. Without it the joins below would wait forever.
        done = true;
        for (std::thread& reader : readers) {
            reader.join();
        }
        // Checked only after the joins. A failing QCOMPARE returns from the function, and
        // destroying a thread that is still joinable would end the process.
        QCOMPARE(mixed.load(), 0);
        // The last configuration written is the one that stays stored.
        QCOMPARE(VTRCore::serverConfig()->cacheTTLSeconds, 20000);
    }
};

QTEST_GUILESS_MAIN(TestVTRCoreConfiguration)
#include "tst_vtr_core_configuration.moc"
