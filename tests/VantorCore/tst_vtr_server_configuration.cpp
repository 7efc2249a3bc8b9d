// The configuration value: the empty configuration used on every failure, memberwise equality, and the typed
// lookups of the remote values.

#include "VTRServerConfiguration.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

// The lookup tests hold their expected results as optionals; addColumn() and QFETCH handle the
// std::optional<qint64> column of intForKey_data() through its meta-type.
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The shared input of the lookup tests, one key per case they must tell apart. The key "missing"
// must stay out of this list, because intForKey() and nullAndMissingDiffer() use it for a key that
// is absent.
AgConfiguration remoteValues()
{
    // Two numbers sit at the edges of qint64: 1e19 lies above the largest value, about 9.22e18,
    // while -9223372036854775808.0 is exactly -2^63, which a double holds without rounding, so it
    // must still convert.
    return AgConfiguration{{
        {u"whole_double"_s, VTRJSONValue::fromDouble(3.0)},
        {u"fraction"_s, VTRJSONValue::fromDouble(3.5)},
        {u"huge"_s, VTRJSONValue::fromDouble(1e19)},
        {u"lowest"_s, VTRJSONValue::fromDouble(-9223372036854775808.0)},
        {u"not_a_number"_s, VTRJSONValue::fromDouble(std::numeric_limits<double>::quiet_NaN())},
        {u"integer"_s, VTRJSONValue::fromInt(2)},
        {u"one"_s, VTRJSONValue::fromInt(1)},
        {u"digit_text"_s, VTRJSONValue::fromString(u"3"_s)},
        {u"flag"_s, VTRJSONValue::fromBool(false)},
        {u"nothing"_s, VTRJSONValue::null()},
        {u"list"_s, VTRJSONValue::fromArray({VTRJSONValue::fromInt(1), VTRJSONValue::null()})},
        {u"object"_s, VTRJSONValue::fromObject({{u"a"_s, VTRJSONValue::fromString(u"b"_s)}})},
    }};
}

// Puts the leaf two objects below the top value (outer, inner, leaf), so two results are equal
// only if the comparison goes down through both levels.
VTRServerConfiguration withNested(const VTRJSONValue& leaf)
{
    VTRServerConfiguration configuration;
    configuration.agConfig.values.insert(
        u"outer"_s, VTRJSONValue::fromObject({{u"inner"_s, VTRJSONValue::fromObject({{u"leaf"_s, leaf}})}}));
    return configuration;
}

} // namespace

class TestVTRServerConfiguration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyConfiguration()
    {
        const VTRServerConfiguration& empty = VTRServerConfiguration::empty();
        QVERIFY(empty.bundleId.isEmpty());
        QCOMPARE(empty.datadog, DatadogConfiguration{});
        QVERIFY(!empty.datadog.implementation && !empty.datadog.sessionSampleRate && !empty.datadog.applicationId);
        QVERIFY(!empty.amplitude.implementation && !empty.singular.implementation);
        QVERIFY(!empty.oneSignal.implementation && !empty.appsFlyer.implementation);
        QVERIFY(empty.agConfig.values.isEmpty());
        QVERIFY(!empty.minimumAppVersion && !empty.forceUpdateDate && !empty.storePage);
        QCOMPARE(empty.fromCache, false);
        // The empty TTL is -1 and not 0, so a TTL of 0 remains a different configuration, as
        // equalityCoversEveryField() checks.
        QCOMPARE(empty.cacheTTLSeconds, qint64(-1));
        QCOMPARE(empty.cacheAvailable, false);
        // Compares addresses, not values: empty() must hand out the same object on repeated calls.
        QCOMPARE(&VTRServerConfiguration::empty(), &empty);
        QVERIFY(VTRServerConfiguration() == empty);
    }

    void equalityCoversEveryField()
    {
        const VTRServerConfiguration& empty = VTRServerConfiguration::empty();
        // The copy is set back to the empty configuration before the next change. Without that an
        // earlier difference would still be there and hide a field left out of the comparison.
        VTRServerConfiguration changed = empty;
        changed.cacheTTLSeconds = 0;
        QVERIFY(!(changed == empty));

        changed = empty;
        // A rate of 0.0 is a value, while the empty configuration has no rate at all, so the two
        // must differ. The null QString in the next step makes the same point for text.
        changed.datadog.sessionSampleRate = 0.0f;
        QVERIFY(!(changed == empty));

        changed = empty;
        changed.appsFlyer.appInviteOneLinkID = QString();
        QVERIFY(!(changed == empty));

        changed = empty;
        changed.forceUpdateDate = QDateTime(QDate(2025, 3, 1), QTime(0, 0), Qt::UTC);
        QVERIFY(!(changed == empty));

        // Remote values compare as JSON values, all the way down.
        QVERIFY(withNested(VTRJSONValue::fromInt(1)) == withNested(VTRJSONValue::fromInt(1)));
        // The number kind counts: integer 1 and double 1.0 are unequal although their numeric
        // value is the same.
        QVERIFY(!(withNested(VTRJSONValue::fromInt(1)) == withNested(VTRJSONValue::fromDouble(1.0))));
    }

    void intForKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<std::optional<qint64>>("expected");
        QTest::newRow("whole double") << u"whole_double"_s << std::optional<qint64>(3);
        // A fraction gives no value instead of being cut, so 3.5 does not become 3, while 3.0
        // above does become 3.
        QTest::newRow("fraction") << u"fraction"_s << std::optional<qint64>();
        QTest::newRow("beyond 64 bits") << u"huge"_s << std::optional<qint64>();
        QTest::newRow("lowest 64-bit value") << u"lowest"_s << std::optional(std::numeric_limits<qint64>::min());
        QTest::newRow("not a number") << u"not_a_number"_s << std::optional<qint64>();
        QTest::newRow("integer") << u"integer"_s << std::optional<qint64>(2);
        QTest::newRow("digit as text") << u"digit_text"_s << std::optional<qint64>();
        QTest::newRow("missing") << u"missing"_s << std::optional<qint64>();
    }

    void intForKey()
    {
        QFETCH(QString, key);
        QFETCH(std::optional<qint64>, expected);
        QCOMPARE(remoteValues().intForKey(key), expected);
    }

    void otherLookups()
    {
        const AgConfiguration values = remoteValues();
        // An integer widens to a double, 2 to 2.0, but the text "3" is not parsed as a number.
        // Booleans are just as strict: the integer 1 is not true.
        QCOMPARE(values.doubleForKey(u"integer"_s), std::optional(2.0));
        QCOMPARE(values.doubleForKey(u"digit_text"_s), std::optional<double>());
        QCOMPARE(values.boolForKey(u"one"_s), std::optional<bool>());
        QCOMPARE(values.boolForKey(u"flag"_s), std::optional(false));
        QCOMPARE(values.stringForKey(u"digit_text"_s), std::optional(u"3"_s));
        QCOMPARE(values.stringForKey(u"integer"_s), std::optional<QString>());
        QVERIFY(values.arrayForKey(u"list"_s) ==
                std::optional(VTRJSONValue::Array{VTRJSONValue::fromInt(1), VTRJSONValue::null()}));
        QVERIFY(!values.arrayForKey(u"object"_s));
        QVERIFY(values.dictionaryForKey(u"object"_s) ==
                std::optional(VTRJSONValue::Object{{u"a"_s, VTRJSONValue::fromString(u"b"_s)}}));
        QVERIFY(!values.dictionaryForKey(u"list"_s));
    }

    void nullAndMissingDiffer()
    {
        const AgConfiguration values = remoteValues();
        QVERIFY(values.isNullForKey(u"nothing"_s));
        // The optional holds a JSON null here, whereas for a missing key the optional itself is
        // empty. Callers can tell the two apart only by keeping both levels.
        QVERIFY(values.valueForKey(u"nothing"_s) == std::optional(VTRJSONValue::null()));
        QVERIFY(!values.isNullForKey(u"missing"_s));
        QVERIFY(!values.valueForKey(u"missing"_s));
        QVERIFY(!values.isNullForKey(u"flag"_s));

        const QVariantMap any = values.anyValues();
        QVERIFY(any.contains(u"nothing"_s));
        // QVariantMap::value() returns an invalid QVariant for an absent key, so a JSON null has
        // to become a valid one to stay distinguishable.
        QVERIFY(any.value(u"nothing"_s).isValid());
        QCOMPARE(any.value(u"integer"_s), QVariant(qint64(2)));
        QCOMPARE(any.size(), values.values.size());
    }
};

// The tests need no GUI, so a core application is enough. The .moc include below supplies the
// meta-object code, as the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestVTRServerConfiguration)
#include "tst_vtr_server_configuration.moc"
