// The widget how-to sheet's pages and the app icon it looks up in the Info.plist.
#include "FakeAppBundle.h"
#include "HowToWidgetsModel.h"

#include <QTest>

// Checks a static lookup and a small piece of page state on the same model. The icon test feeds
// each table row through a fake bundle and compares the resulting address as text, with an empty
// text standing for no icon. The page test walks one model in sequence, so its last assertion
// depends on the page selected before it.
class HowToWidgetsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void appIcon_data()
    {
        QTest::addColumn<QVariant>("icons");
        QTest::addColumn<QString>("source");

        // Wraps the file list in the two outer dictionaries, so the rows using it differ only in
        // the innermost value.
        const auto iconFiles = [](const QVariant& files) {
            return QVariant(QVariantMap{
                {QStringLiteral("CFBundlePrimaryIcon"), QVariantMap{{QStringLiteral("CFBundleIconFiles"), files}}}});
        };
        const QString appIcon = QStringLiteral("qrc:/platewise/images/AppIcon.svg");
        QTest::newRow("no entry") << QVariant() << QString();
        QTest::newRow("entry not a dictionary") << QVariant(QStringLiteral("AppIcon")) << QString();
        QTest::newRow("no primary icon") << QVariant(QVariantMap{{QStringLiteral("Other"), QVariantMap{}}})
                                         << QString();
        QTest::newRow("empty list") << iconFiles(QVariantList{}) << QString();
        // A number in the list gives no icon, just as an empty list does.
        QTest::newRow("list of something else") << iconFiles(QVariantList{qint64(1)}) << QString();
        QTest::newRow("one name") << iconFiles(QVariantList{QStringLiteral("AppIcon")}) << appIcon;
        QTest::newRow("the last name counts")
            << iconFiles(QVariantList{QStringLiteral("Missing"), QStringLiteral("AppIcon")}) << appIcon;
        // With AppIcon first and Missing last the answer is empty: a failed last name doesn't fall
        // back to an earlier one.
        QTest::newRow("the first name is never tried")
            << iconFiles(QVariantList{QStringLiteral("AppIcon"), QStringLiteral("Missing")}) << QString();
    }

    void appIcon()
    {
        QFETCH(QVariant, icons);
        FakeAppBundle bundle;
        // The invalid variant of the "no entry" row leaves the key unset instead of storing an
        // empty value under it.
        if (icons.isValid()) {
            bundle.set(QStringLiteral("CFBundleIcons"), icons);
        }
        QTEST(HowToWidgetsModel::appIcon(bundle).toString(), "source");
    }

    void pages()
    {
        HowToWidgetsModel model;
        QCOMPARE(model.selectedTab(), 0);
        QCOMPARE(HowToWidgetsModel::stepLabel(0), QStringLiteral("01"));
        QCOMPARE(HowToWidgetsModel::stepLabel(2), QStringLiteral("03"));
        QCOMPARE(HowToWidgetsModel::stepTextSize(0), 18);
        QCOMPARE(HowToWidgetsModel::stepTextSize(1), 20);
        model.selectPage(2);
        QCOMPARE(model.selectedTab(), 2);
        // No wrap-around and nothing past the ends.
        model.selectPage(3);
        // Goes through the setter instead of selectPage, so both ways in must leave page 2
        // selected.
        model.setSelectedTab(-1);
        QCOMPARE(model.selectedTab(), 2);
    }
};

QTEST_GUILESS_MAIN(HowToWidgetsTest)
#include "tst_how_to_widgets.moc"
