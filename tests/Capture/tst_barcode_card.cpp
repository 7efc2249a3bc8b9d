// The barcode card's servings stepper and the description it logs.

#include "BarcodeResultModel.h"
#include "FoodLogFakes.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds barcode cards directly over FoodLogFakes, without a camera or a lookup, and checks how
// serving taps change the count, the label, the dimmed minus and the logged sentence. oatDrink()
// supplies the product for the tests, one of which alters a copy to try unusual texts. Closing is
// checked through the card's signal and the food log's state.
BarcodeProductInfo oatDrink()
{
    return {u"id"_s, u"4006381333931"_s, u"Oat Drink"_s, 115, 2, 16, 3, u"250 ml"_s};
}

} // namespace

class TestBarcodeCard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stepper_data()
    {
        QTest::addColumn<QString>("taps"); // "+" and "-" in order
        QTest::addColumn<qint64>("servings");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("minusDimmed");
        QTest::addColumn<QString>("description");
        // The minus is dimmed exactly when the count is one, the lowest it can reach, and the
        // label is singular only there.
        QTest::newRow("opens at one") << QString() << qint64(1) << u"serving"_s << true
                                      << u"1 serving of Oat Drink (250 ml each)"_s;
        QTest::newRow("minus at one stays")
            << u"--"_s << qint64(1) << u"serving"_s << true << u"1 serving of Oat Drink (250 ml each)"_s;
        QTest::newRow("plus") << u"+"_s << qint64(2) << u"servings"_s << false
                              << u"2 servings of Oat Drink (250 ml each)"_s;
        QTest::newRow("plus then minus") << u"+-"_s << qint64(1) << u"serving"_s << true
                                         << u"1 serving of Oat Drink (250 ml each)"_s;
        // Traced from one serving: 2, 3, 2, 3.
        QTest::newRow("three") << u"++-+"_s << qint64(3) << u"servings"_s << false
                               << u"3 servings of Oat Drink (250 ml each)"_s;
    }

    void stepper()
    {
        QFETCH(QString, taps);
        FoodLogFakes fakes;
        BarcodeResultModel card(oatDrink(), fakes.foodLogs);
        for (const QChar tap : taps) {
            // Anything other than "+" counts as a minus.
            tap == u'+' ? card.increment() : card.decrement();
        }
        QTEST(card.servings(), "servings");
        QTEST(card.servingsLabel(), "label");
        QTEST(card.minusDimmed(), "minusDimmed");
        QTEST(card.mealDescription(), "description");
    }

    // The name is neither trimmed nor collapsed: its leading space follows the one after "of",
    // which gives two in a row. An empty serving size leaves "( each)" instead of dropping the
    // brackets.
    void descriptionKeepsTheProductTextsAsTheyAre()
    {
        FoodLogFakes fakes;
        BarcodeProductInfo product = oatDrink();
        product.name = u" Crème  brûlée "_s;
        product.servingSize = QString();
        BarcodeResultModel card(product, fakes.foodLogs);
        QCOMPARE(card.mealDescription(), u"1 serving of  Crème  brûlée  ( each)"_s);
    }

    // At the lower limit the signal must stay silent too, not just the number stay the same.
    void minusAtOneChangesNothing()
    {
        FoodLogFakes fakes;
        BarcodeResultModel card(oatDrink(), fakes.foodLogs);
        QSignalSpy changed(&card, &BarcodeResultModel::servingsChanged);
        card.decrement();
        QCOMPARE(changed.count(), 0);
    }

    void cancelLogsNothingAndLeavesTheCaptureScreenOpen()
    {
        FoodLogFakes fakes;
        fakes.foodLogs.setAddingFood(true);
        BarcodeResultModel card(oatDrink(), fakes.foodLogs);
        QSignalSpy dismissed(&card, &BarcodeResultModel::dismissed);
        card.cancel();
        card.logMeal(); // a closed card does nothing more
        // One signal for two calls shows that logMeal() after cancel() neither dismisses again nor
        // starts a log.
        QCOMPARE(dismissed.count(), 1);
        QVERIFY(fakes.foodLogs.addingFood());
        QCOMPARE(fakes.foodLogs.logsInFlight(), 0);
        QVERIFY(fakes.foodLogs.meals().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBarcodeCard)
#include "tst_barcode_card.moc"
