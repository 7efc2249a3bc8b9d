// The fake backend's meal analysis and the way it cuts its streamed replies: the view-model tests rely on both (a
// reply that arrives in one piece would hide every buffering fault).

#include "FakeBackendMealRoutes.h"

#include <QTest>

using namespace std::chrono_literals;

// Checks two helpers directly, with no rig and no request sent: unevenPieces, which cuts a text
// into pieces with pauses, and FakeMealState::analyseText, which turns typed text into foods with
// calories. The first test walks the pieces once, collecting what kinds of cut occur, and asserts
// only after the loop, since one piece can't show them all. The second runs once per row of its
// data function.
class FakeMealRoutesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unevenPiecesCutLinesAndCharacters()
    {
        // The ellipsis is the only multi-byte character here, so only it can set characterSplit.
        // The short lines give a piece the chance to hold several newlines.
        const std::string text =
            "{\"message\":\"Analysing…\"}\n{\"message\":\"a\"}\n{\"message\":\"b\"}\n" + std::string(300, 'x') + "\n";
        const std::vector<StreamPiece> pieces = unevenPieces(text, 7ms);

        std::string joined;
        bool lineSplit = false;
        bool severalLines = false;
        bool characterSplit = false;
        bool paused = false;
        for (const StreamPiece& piece : pieces) {
            joined += piece.data;
            // back() needs a piece with at least one byte; an empty piece would be undefined
            // behaviour here.
            lineSplit = lineSplit || piece.data.back() != '\n';
            severalLines = severalLines || std::count(piece.data.begin(), piece.data.end(), '\n') > 1;
            // A piece that ends on a lead byte or inside a multi-byte sequence.
            const auto last = static_cast<unsigned char>(piece.data.back());
            // The ellipsis is E2 80 A6 in UTF-8. A cut after E2 leaves a last byte of at least
            // 0xC0. A last byte of 80 or A6 counts only when it is the whole piece, because a
            // longer piece may end on a complete character.
            characterSplit = characterSplit || last >= 0xC0 || (last >= 0x80 && piece.data.size() == 1);
            paused = paused || piece.pauseBefore == 7ms;
        }
        QCOMPARE(joined, text);
        QVERIFY(lineSplit);
        QVERIFY(severalLines);
        QVERIFY(characterSplit);
        QVERIFY(paused);
    }

    void analysis_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<qint64>("calories");

        // The leading number multiplies the food: 2 × 78 + 105 + 206 = 467.
        QTest::newRow("table foods") << QStringLiteral("2 eggs and a banana, rice")
                                     << QStringList{QStringLiteral("Egg"), QStringLiteral("Banana"),
                                                    QStringLiteral("Rice")}
                                     << qint64(2 * 78 + 105 + 206);
        QTest::newRow("longest key wins")
            << QStringLiteral("grilled chicken breast") << QStringList{QStringLiteral("Chicken breast")} << qint64(165);
        QTest::newRow("unknown food") << QStringLiteral("1.5 mystery stew")
                                      << QStringList{QStringLiteral("mystery stew")} << qint64(300);
        QTest::newRow("nothing") << QStringLiteral("  ") << QStringList{} << qint64(0);
    }

    void analysis()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QFETCH(qint64, calories);
        QStringList found;
        qint64 total = 0;
        for (const FakeFood& food : FakeMealState::analyseText(text.toStdString())) {
            found << QString::fromStdString(food.name);
            total += food.calories;
        }
        QCOMPARE(found, names);
        QCOMPARE(total, calories);
    }
};

QTEST_GUILESS_MAIN(FakeMealRoutesTest)
#include "tst_fake_meal_routes.moc"
