/*
 * Pins the texts of event keys and parameter keys, and the default target services of the event
 * keys listed in the rows. The rows feed one slot that checks a key in both directions, from key
 * to text and from text back to key, while a second pair of slots feeds texts that must give no
 * key. The last slot converts a small parameter set to a property map, then walks the library's
 * own list of parameter cases. The slots share no state, so they can run in any order.
 */
#include "VTRLegacyEvents.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using enum TargetService;

using Services = QList<TargetService>;

// Qt Test pairs a slot with the slot of the same name plus _data, and runs it once for each row
// made there.
class TestVTRLegacyEvents : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The service lists are compared as QList values, so their order counts as well as their
    // content: onboardingStart expects appsFlyer before corvex, and the same two services the
    // other way round would fail.
    void keysNameTheirEventsAndServices_data()
    {
        QTest::addColumn<VTREventKey>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<Services>("services");

        QTest::newRow("testEvent") << VTREventKey::testEvent << u"test_event"_s << Services{firebase};
        QTest::newRow("appUpdate") << VTREventKey::appUpdate << u"app_update"_s << Services{firebase, corvex};
        QTest::newRow("userLogin") << VTREventKey::userLogin << u"user_login"_s << Services{firebase, corvex};
        QTest::newRow("userLogout") << VTREventKey::userLogout << u"user_logout"_s << Services{firebase, corvex};
        QTest::newRow("sessionStart") << VTREventKey::sessionStart << u"session_start"_s << Services{corvex};
        QTest::newRow("appOpen") << VTREventKey::appOpen << u"app_open"_s << Services{corvex};
        QTest::newRow("share") << VTREventKey::share << u"share"_s << Services{firebase, corvex};
        QTest::newRow("coreFeatureUsed") << VTREventKey::coreFeatureUsed << u"core_feature_used"_s
                                         << Services{firebase, corvex, appsFlyer, amplitude};
        QTest::newRow("reviewGating") << VTREventKey::reviewGating << u"review_gating"_s
                                      << Services{firebase, corvex, appsFlyer, amplitude};
        QTest::newRow("adImpression") << VTREventKey::adImpression << u"ad_impression"_s << Services{firebase, corvex};
        QTest::newRow("adImpressionFailed")
            << VTREventKey::adImpressionFailed << u"ad_impression_failed"_s << Services{firebase, corvex};
        QTest::newRow("adImpressionsSession")
            << VTREventKey::adImpressionsSession << u"ad_impressions_session"_s << Services{firebase, corvex};
        QTest::newRow("onboardingStart") << VTREventKey::onboardingStart << u"onboarding_start"_s
                                         << Services{appsFlyer, corvex};
        QTest::newRow("onboardingStep") << VTREventKey::onboardingStep << u"onboarding_step"_s
                                        << Services{firebase, amplitude, corvex};
        QTest::newRow("onboardingProcess") << VTREventKey::onboardingProcess << u"onboarding_process"_s
                                           << Services{firebase, corvex, appsFlyer, amplitude};
        QTest::newRow("onboardingComplete") << VTREventKey::onboardingComplete << u"onboarding_complete"_s
                                            << Services{firebase, corvex, appsFlyer, amplitude};
        QTest::newRow("consentGained") << VTREventKey::consentGained << u"consent_gained"_s
                                       << Services{appsFlyer, corvex};
        QTest::newRow("consentResponse") << VTREventKey::consentResponse << u"consent_response"_s
                                         << Services{appsFlyer, corvex};
    }

    void keysNameTheirEventsAndServices()
    {
        QFETCH(VTREventKey, key);
        QFETCH(QString, name);
        QFETCH(Services, services);

        // The text is checked first, since the reverse lookup below starts from the same expected
        // text. A lookup that finds nothing gives an empty optional, which differs from the key
        // and fails the row.
        QCOMPARE(rawText(key), name);
        QCOMPARE(defaultTargetServices(key), services);
        QCOMPARE(fromRawText<VTREventKey>(name), std::optional(key));
    }

    // The first two rows are near misses of session_start: one changes only the capitals, the
    // other uses the enumerator's spelling. A lookup that ignored case or matched enumerator names
    // would therefore be caught.
    void otherTextsNameNoKey_data()
    {
        QTest::addColumn<QString>("text");

        QTest::newRow("capitals") << u"SESSION_START"_s;
        QTest::newRow("case name") << u"sessionStart"_s;
        QTest::newRow("empty") << QString();
        QTest::newRow("unknown") << u"purchase"_s;
    }

    void otherTextsNameNoKey()
    {
        QFETCH(QString, text);
        QCOMPARE(fromRawText<VTREventKey>(text), std::nullopt);
    }

    void paramKeysBecomeTheirTexts()
    {
        const VTREventParams params{{VTREventParamKey::attStep, qint64(2)},
                                    {VTREventParamKey::attTotalSteps, qint64(5)},
                                    {VTREventParamKey::attSuccess, true}};
        const QVariantMap expected{
            {u"att_step"_s, qint64(2)}, {u"att_total_steps"_s, qint64(5)}, {u"att_success"_s, true}};
        QCOMPARE(toProperties(params), expected);
        // An empty parameter set must give an empty map, with no entries added by the conversion
        // itself.
        QVERIFY(toProperties({}).isEmpty());

        // Every case has its own text and reads back from it.
        QSet<QString> texts;
        for (const VTREventParamKey key : VTRRawTextCases<VTREventParamKey>::all) {
            texts.insert(rawText(key));
            QCOMPARE(fromRawText<VTREventParamKey>(rawText(key)), std::optional(key));
        }
        // Two cases sharing a text would leave the set smaller than the case list. The cast brings
        // the list's size to the signed type that QSet uses.
        QCOMPARE(texts.size(), qsizetype(VTRRawTextCases<VTREventParamKey>::all.size()));
        QVERIFY(texts.contains(u"att_variation_id"_s));
        QVERIFY(texts.contains(u"att_consent_type"_s));
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestVTRLegacyEvents)
#include "tst_vtr_legacy_events.moc"
