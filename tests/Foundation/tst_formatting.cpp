/*
 * Checks the formatting helpers against tables of exact results: hex colours, numbers in printf
 * style, short times, display names, goals and month names. A slot ending in _data fills the rows
 * for the slot of the same name, and colours are turned into text by rgba() so that rows can spell
 * them out. Some tests switch state of the whole process: Qt's default locale, the C library's
 * numeric locale or the installed translators. They store the results, restore that state and
 * compare afterwards, because a failed comparison leaves the function at once and would skip the
 * restoring.
 */
#include "Formatting.h"

#include <QCoreApplication>
#include <QHash>
#include <QTest>
#include <QTranslator>

#include <array>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>

using namespace Formatting;
using namespace Qt::StringLiterals;

namespace {

// Translates the display-name texts as a string catalogue would, so the tests can tell a localised
// result from a merely capitalised one.
class FakeCatalogue final : public QTranslator
{
public:
    // Looks a text up by context and source text alone. A null string means "no translation", on
    // which Qt falls back to the source text; that is what other contexts and unknown texts get.
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override
    {
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        if (QByteArrayView(context) != "DisplayNames") {
            return {};
        }
        return m_texts.value(QString::fromUtf8(sourceText));
    }
    // A QTranslator that has loaded no file reports itself as empty, and installTranslator()
    // returns false for an empty one. Without this override the QVERIFY around the installation
    // would fail.
    bool isEmpty() const override { return false; }

private:
    // The keys are matched exactly, case included, so they must equal the source texts of the
    // display names. Each translation differs from its key, so a lookup that did not happen is
    // visible.
    const QHash<QString, QString> m_texts = {
        {QStringLiteral("Calories"), QStringLiteral("Kalorien")},
        {QStringLiteral("Protein"), QStringLiteral("Eiweiß")},
        {QStringLiteral("Carbs"), QStringLiteral("Kohlenhydrate")},
        {QStringLiteral("Fats"), QStringLiteral("Fette")},
        {QStringLiteral("Lose weight"), QStringLiteral("Abnehmen")},
        {QStringLiteral("Maintain weight"), QStringLiteral("Gewicht halten")},
        {QStringLiteral("Gain weight"), QStringLiteral("Zunehmen")},
        {QStringLiteral("Male"), QStringLiteral("Männlich")},
        {QStringLiteral("Female"), QStringLiteral("Weiblich")},
        {QStringLiteral("Other"), QStringLiteral("Divers")},
    };
};

// Alpha comes last here, although the 8-digit form of colorFromHex() has it first: "80FF0000"
// reads "255,0,0,128".
QString rgba(const QColor& color)
{
    return QStringLiteral("%1,%2,%3,%4").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

} // namespace

// The tests need no window or display; a core application is enough for locales, translators and
// QColor.
class TestFormatting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void colorFromHex_data();
    void colorFromHex();
    void uiColorFromHex_data();
    void uiColorFromHex();
    void formatNumber_data();
    void formatNumber();
    void formatNumberIgnoresLocale();
    void printfFixed_data();
    void printfFixed();
    void shortTime_data();
    void shortTime();
    void displayNames_data();
    void displayNames();
    void displayNamesAreLocalised();
    void goalOf_data();
    void goalOf();
    void localizedMonthName_data();
    void localizedMonthName();
};

void TestFormatting::colorFromHex_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("expected"); // red,green,blue,alpha in 0-255

    // In the 3-digit form each digit stands for a doubled pair: F gives FF = 255, and in the next
    // row 8 gives 88 = 136 and a gives AA = 170.
    QTest::newRow("3 digits white") << u"#FFF"_s << u"255,255,255,255"_s;
    QTest::newRow("3 digits, each doubled") << u"#8a0"_s << u"136,170,0,255"_s;
    QTest::newRow("6 digits red") << u"#ff0000"_s << u"255,0,0,255"_s;
    QTest::newRow("blanks around") << u"  ff0000 \n"_s << u"255,0,0,255"_s;
    // Everything at the ends that is neither letter nor digit is trimmed, not just the leading #,
    // so the closing bracket and semicolon do not count towards the length.
    QTest::newRow("punctuation around") << u"(#1E90FF);"_s << u"30,144,255,255"_s;
    QTest::newRow("8 digits, alpha first") << u"80FF0000"_s << u"255,0,0,128"_s;
    // Four characters fit none of the forms with 3, 6 or 8, and the result is opaque black, not
    // transparent.
    QTest::newRow("4 characters is black") << u"FF00"_s << u"0,0,0,255"_s;
    QTest::newRow("empty is black") << QString() << u"0,0,0,255"_s;
    QTest::newRow("only punctuation is black") << u"#-#"_s << u"0,0,0,255"_s;
    // The length is right but the scan finds no digit at the start. It then yields 0, so the zeros
    // behind the letters play no part.
    QTest::newRow("bad digits scan as 0") << u"#GG0000"_s << u"0,0,0,255"_s;
    // Six characters with the blank, so the 6-digit form applies. The scan stops after 12, and
    // 0x000012 leaves 18 in blue alone.
    QTest::newRow("inner blank stops the scan") << u"#12 456"_s << u"0,0,18,255"_s;
    // The prefix counts towards the length of six but not towards the value: 0x001234 gives 0, 18
    // and 52.
    QTest::newRow("0x prefix counts as characters") << u"0x1234"_s << u"0,18,52,255"_s;
    // "e" + combining acute is one character: three characters, value 0xE.
    QTest::newRow("combining mark stays with its letter") << u"e\u0301AB"_s << u"0,0,238,255"_s;
    // Black, whereas the overflowing row of uiColorFromHex() expects white.
    QTest::newRow("too long to scan is black") << u"FFFFFFFFFFFFFFFFFFFFFF"_s << u"0,0,0,255"_s;
}

void TestFormatting::colorFromHex()
{
    QFETCH(QString, hex);
    QFETCH(QString, expected);
    const QColor color = Formatting::colorFromHex(hex);
    QCOMPARE(rgba(color), expected);
    // An invalid QColor also reads as 0,0,0,255, so the rows that expect black would pass with
    // one. The spec tells a real black from a colour that was never set.
    QCOMPARE(color.spec(), QColor::Rgb);
}

// This helper has other rules than colorFromHex(): the number of digits does not matter, and the
// low 24 bits of the scanned value are used.
void TestFormatting::uiColorFromHex_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("expected");

    QTest::newRow("blanks around") << u" \t#1E90FF\n"_s << u"30,144,255,255"_s;
    // The value 0x80FF0000 loses its top byte, which leaves pure red at full alpha.
    QTest::newRow("alpha byte ignored") << u"80FF0000"_s << u"255,0,0,255"_s;
    // FFF is the number 0x000FFF here, so red is 0, green 0F = 15 and blue 255; colorFromHex()
    // makes white of the same text.
    QTest::newRow("no length rule") << u"#FFF"_s << u"0,15,255,255"_s;
    // The second # stops the scan before the first digit, and the value is 0.
    QTest::newRow("only one # dropped") << u"##FFFFFF"_s << u"0,0,0,255"_s;
    QTest::newRow("0x prefix") << u"0xFF8000"_s << u"255,128,0,255"_s;
    QTest::newRow("punctuation not trimmed") << u"(FF8000)"_s << u"0,0,0,255"_s;
    // A value too large for the scan becomes the largest one, and its low 24 bits are all set:
    // white.
    QTest::newRow("overflow saturates") << u"123456789ABCDEF0123"_s << u"255,255,255,255"_s;
}

void TestFormatting::uiColorFromHex()
{
    QFETCH(QString, hex);
    QFETCH(QString, expected);
    QCOMPARE(rgba(Formatting::uiColorFromHex(hex)), expected);
}

void TestFormatting::formatNumber_data()
{
    // A row cannot leave its value out, so this flag says whether the test passes the value or an
    // empty optional.
    QTest::addColumn<bool>("present");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();

    QTest::newRow("absent") << false << 0.0 << u"0"_s;
    QTest::newRow("zero") << true << 0.0 << u"0"_s;
    // A whole number loses the sign of its zero, while the small negative fraction -0.04 below
    // keeps it as "-0.0".
    QTest::newRow("negative zero") << true << -0.0 << u"0"_s;
    QTest::newRow("whole") << true << 2.0 << u"2"_s;
    QTest::newRow("negative whole") << true << -3.0 << u"-3"_s;
    QTest::newRow("one decimal") << true << 2.5 << u"2.5"_s;
    QTest::newRow("rounds down") << true << 12.34 << u"12.3"_s;
    QTest::newRow("rounds up") << true << 12.36 << u"12.4"_s;
    QTest::newRow("2.26") << true << 2.26 << u"2.3"_s;
    // 0.25 is exact in binary and lies halfway between 0.2 and 0.3; the even digit wins.
    QTest::newRow("exact tie to even, as printf") << true << 0.25 << u"0.2"_s;
    // Whether decimals are shown depends on the value before rounding. This one is not whole, so
    // it reads "0.0" and not "0"; for the same reason 2.96 gives "3.0" and not "3".
    QTest::newRow("tiny") << true << 0.000000001 << u"0.0"_s;
    QTest::newRow("tiny negative") << true << -0.04 << u"-0.0"_s;
    QTest::newRow("nearly whole") << true << 2.96 << u"3.0"_s;
    // The lowest int64 is a power of two and thus exact as a double. The next row is one past the
    // highest int64, where a conversion to that type would be undefined, yet every digit must
    // still come out.
    QTest::newRow("int64 minimum") << true << -9223372036854775808.0 << u"-9223372036854775808"_s;
    QTest::newRow("2^63, past int64") << true << 9223372036854775808.0 << u"9223372036854775808"_s;
    QTest::newRow("1e20") << true << 1e20 << u"100000000000000000000"_s;
    QTest::newRow("not a number") << true << nan << u"nan"_s;
    // The sign of a NaN is dropped, while an infinity keeps its own.
    QTest::newRow("negative not a number") << true << -nan << u"nan"_s;
    QTest::newRow("infinity") << true << inf << u"inf"_s;
    QTest::newRow("negative infinity") << true << -inf << u"-inf"_s;
}

void TestFormatting::formatNumber()
{
    QFETCH(bool, present);
    QFETCH(double, value);
    QFETCH(QString, expected);
    // The value of the absent row is not passed on, so the "0" expected there comes from the
    // missing value and not from the 0.0 in the table.
    QCOMPARE(Formatting::formatNumber(present ? std::optional<double>(value) : std::nullopt), expected);
}

void TestFormatting::formatNumberIgnoresLocale()
{
    // Both the Qt default locale and the C library's numeric locale are switched to ones with a decimal
    // comma and group separators; the text must not change. (The C locale may not be installed here, in
    // which case only the Qt side is exercised.)
    const QLocale previous;
    // The locale stored just above, built without arguments, is a copy of the default in force; it
    // has to be taken before this line replaces that default.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* previousNumeric = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale() returns a pointer into storage that its next call may change, so the name is
    // copied before the switch.
    const QByteArray savedNumeric = previousNumeric ? QByteArray(previousNumeric) : QByteArray("C");
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");

    // Under German rules this could read "1.234,5" and the whole number "1.234.567". Both results
    // are taken while the switched locales are in force and compared after the restoring.
    const QString fraction = Formatting::formatNumber(1234.5);
    const QString whole = Formatting::formatNumber(1234567.0);

    std::setlocale(LC_NUMERIC, savedNumeric.constData());
    QLocale::setDefault(previous);
    QCOMPARE(fraction, u"1234.5"_s);
    QCOMPARE(whole, u"1234567"_s);
}

void TestFormatting::printfFixed_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    // Exact binary halves round to even, as glibc's printf does; 0.35 and 2.45 lie just below their half.
    QTest::newRow("0.25") << 0.25 << 1 << u"0.2"_s;
    // As a double 0.35 is a little less than its decimal text says, so this is no tie and it goes
    // down to 0.3.
    QTest::newRow("0.35") << 0.35 << 1 << u"0.3"_s;
    QTest::newRow("180.25") << 180.25 << 1 << u"180.2"_s;
    QTest::newRow("1.25") << 1.25 << 1 << u"1.2"_s;
    QTest::newRow("2.45") << 2.45 << 1 << u"2.5"_s;
    // Halfway between 0.7 and 0.8; the 7 is odd, so rounding to even goes up here, where 0.25 goes
    // down.
    QTest::newRow("0.75 up to even") << 0.75 << 1 << u"0.8"_s;
    QTest::newRow("negative half") << -1.25 << 1 << u"-1.2"_s;
    QTest::newRow("whole with decimals") << 172.0 << 1 << u"172.0"_s;
    QTest::newRow("no decimals, half to even") << 2.5 << 0 << u"2"_s;
    // The nearest double to 1.005 lies just below it, so two decimals give 1.00 and not 1.01.
    QTest::newRow("two decimals") << 1.005 << 2 << u"1.00"_s;
    // Rounding to zero keeps the sign, as printf does.
    QTest::newRow("negative zero") << -0.04 << 1 << u"-0.0"_s;
}

void TestFormatting::printfFixed()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);

    // The reference is the C library itself, in the C locale the tests run in.
    std::array<char, 64> reference{};
    // The star takes the precision from the decimals argument, which must be an int. The size
    // limit keeps the text and its final zero within the 64 characters.
    std::snprintf(reference.data(), reference.size(), "%.*f", decimals, value);
    // The row itself is tested against the C library first, so a wrong expectation fails here and
    // is not blamed on printfFixed().
    QCOMPARE(QString::fromLatin1(reference.data()), expected);
    QCOMPARE(Formatting::printfFixed(value, decimals), expected);

    // A decimal-comma locale in Qt and in the C library changes nothing.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* previousNumeric = std::setlocale(LC_NUMERIC, nullptr);
    const QByteArray savedNumeric = previousNumeric ? QByteArray(previousNumeric) : QByteArray("C");
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // Just the call runs under the switched locales; the comparison follows once both are
    // restored, so that a failing row cannot pass the German settings on to the next.
    const QString underGerman = Formatting::printfFixed(value, decimals);
    std::setlocale(LC_NUMERIC, savedNumeric.constData());
    QLocale::setDefault(previous);
    QCOMPARE(underGerman, expected);
}

void TestFormatting::shortTime_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");

    // The 50 seconds are dropped, not rounded: 14:23:50 stays 14:23.
    QTest::newRow("C carries seconds in its short format") << u"C"_s << QTime(14, 23, 50) << u"14:23"_s;
    QTest::newRow("C morning") << u"C"_s << QTime(8, 0) << u"08:00"_s;
    QTest::newRow("de_DE") << u"de_DE"_s << QTime(14, 23, 50) << u"14:23"_s;
    QTest::newRow("en_US afternoon") << u"en_US"_s << QTime(13, 30, 5) << u"1:30\u202fPM"_s;
    // In the 12-hour form the hour 0 is written as 12.
    QTest::newRow("en_US midnight") << u"en_US"_s << QTime(0, 5) << u"12:05\u202fAM"_s;
}

void TestFormatting::shortTime()
{
    QFETCH(QString, locale);
    QFETCH(QTime, time);
    QFETCH(QString, expected);
    // The C locale is asked for by its own function; the other names are looked up by QLocale.
    const QLocale chosen = locale == u"C"_s ? QLocale::c() : QLocale(locale);
    QString text = Formatting::shortTime(time, chosen);
    // Qt's CLDR data may put a plain or a narrow no-break space before AM/PM.
    text.replace(u' ', QChar(0x202f));
    // The expected texts use U+202F, and the plain blanks of the result were just turned into it,
    // so either data version passes. The rows in 24-hour form have no blank to change.
    QCOMPARE(text, expected);
}

void TestFormatting::displayNames_data()
{
    // The function column picks which of the three display-name helpers gets the input.
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // Known names are matched without regard to case and mapped to a fixed text; here the singular
    // becomes the plural.
    QTest::newRow("macro calorie") << u"macro"_s << u"calorie"_s << u"Calories"_s;
    QTest::newRow("macro PROTEIN") << u"macro"_s << u"PROTEIN"_s << u"Protein"_s;
    QTest::newRow("macro Carbs") << u"macro"_s << u"Carbs"_s << u"Carbs"_s;
    QTest::newRow("macro fats") << u"macro"_s << u"fats"_s << u"Fats"_s;
    // The same result as for "calorie", but by the fallback that capitalises unknown names.
    // displayNamesAreLocalised() is where the two ways differ.
    QTest::newRow("macro plural calories capitalised") << u"macro"_s << u"calories"_s << u"Calories"_s;
    QTest::newRow("macro two words") << u"macro"_s << u"fiber intake"_s << u"Fiber Intake"_s;
    // The fallback lowers the other letters of each word and leaves both blanks in place, so it
    // does not split and rejoin the words with single blanks.
    QTest::newRow("macro shouting") << u"macro"_s << u"SUGAR  ALCOHOLS"_s << u"Sugar  Alcohols"_s;
    QTest::newRow("macro non-ASCII") << u"macro"_s << u"élan vital"_s << u"Élan Vital"_s;
    // Only a blank starts a new word here; the f after the underscore stays small.
    QTest::newRow("macro underscore is not a break") << u"macro"_s << u"saturated_fat"_s << u"Saturated_fat"_s;
    QTest::newRow("macro empty") << u"macro"_s << QString() << QString();

    QTest::newRow("goal title case") << u"goal"_s << u"Lose Weight"_s << u"Lose weight"_s;
    QTest::newRow("goal short") << u"goal"_s << u"lose"_s << u"Lose weight"_s;
    QTest::newRow("goal maintain") << u"goal"_s << u"Maintain"_s << u"Maintain weight"_s;
    QTest::newRow("goal gain weight") << u"goal"_s << u"GAIN WEIGHT"_s << u"Gain weight"_s;
    // An unknown goal comes back exactly as given, unlike an unknown macro name, which is
    // capitalised. "bulk UP" below keeps its odd case for the same reason.
    QTest::newRow("goal underscore unchanged") << u"goal"_s << u"lose_weight"_s << u"lose_weight"_s;
    QTest::newRow("goal unknown unchanged") << u"goal"_s << u"bulk UP"_s << u"bulk UP"_s;

    QTest::newRow("gender male") << u"gender"_s << u"male"_s << u"Male"_s;
    QTest::newRow("gender FEMALE") << u"gender"_s << u"FEMALE"_s << u"Female"_s;
    QTest::newRow("gender Other") << u"gender"_s << u"Other"_s << u"Other"_s;
    QTest::newRow("gender unknown unchanged") << u"gender"_s << u"prefer not to say"_s << u"prefer not to say"_s;
}

void TestFormatting::displayNames()
{
    QFETCH(QString, function);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    if (function == u"macro") {
        QCOMPARE(macroDisplayName(input), expected);
    } else if (function == u"goal") {
        QCOMPARE(goalDisplayName(input), expected);
    } else {
        // Every name other than macro and goal ends up here, so a new helper in the table needs a
        // branch of its own or its rows would test the gender names.
        QCOMPARE(genderDisplayName(input), expected);
    }
}

void TestFormatting::goalOf_data()
{
    QTest::addColumn<QString>("text");
    // The goal travels as an int, which QFETCH can read back without the enum being made known to
    // Qt's meta-type system.
    QTest::addColumn<int>("goal");
    QTest::newRow("Lose") << u"Lose"_s << int(Goal::Lose);
    QTest::newRow("lose weight") << u"lose weight"_s << int(Goal::Lose);
    QTest::newRow("Maintain weight") << u"Maintain weight"_s << int(Goal::Maintain);
    QTest::newRow("maintain") << u"maintain"_s << int(Goal::Maintain);
    QTest::newRow("GAIN") << u"GAIN"_s << int(Goal::Gain);
    QTest::newRow("gain weight") << u"gain weight"_s << int(Goal::Gain);
    // Case is ignored, but nothing else is: an underscore or a leading blank is enough to make the
    // goal unknown.
    QTest::newRow("underscore") << u"maintain_weight"_s << int(Goal::Unknown);
    QTest::newRow("padded") << u" maintain"_s << int(Goal::Unknown);
    QTest::newRow("empty") << QString() << int(Goal::Unknown);
}

// Two spellings of one goal are the same goal, and its display name says so.
void TestFormatting::goalOf()
{
    QFETCH(QString, text);
    QFETCH(int, goal);
    QCOMPARE(int(Formatting::goalOf(text)), goal);
    // The first word alone must give the same name: "Maintain weight" is cut to "maintain", and
    // both show "Maintain weight". Unknown goals are left out because their name is the input
    // itself, so " maintain" and the empty text before its blank would differ.
    if (goal != int(Goal::Unknown)) {
        QCOMPARE(goalDisplayName(text), goalDisplayName(text.toLower().split(u' ').constFirst()));
    }
}

void TestFormatting::displayNamesAreLocalised()
{
    FakeCatalogue catalogue;
    // From here on every translated text in the process passes through the catalogue, so the names
    // are collected first and compared after its removal.
    QVERIFY(QCoreApplication::installTranslator(&catalogue));

    // The match ignores case, and the lookup then uses the fixed text "Protein", not the input;
    // the catalogue has no entry for "PROTEIN".
    const QString protein = macroDisplayName(u"PROTEIN"_s);
    const QString calorie = macroDisplayName(u"calorie"_s);
    // Matched by capitalisation only, so not looked up even though the catalogue knows "Calories".
    const QString calories = macroDisplayName(u"calories"_s);
    const QString goal = goalDisplayName(u"Lose Weight"_s);
    const QString unknownGoal = goalDisplayName(u"lose_weight"_s);
    const QString gender = genderDisplayName(u"female"_s);

    // Removed before the first comparison, so that a failure below does not leave the other tests
    // with German names.
    QCoreApplication::removeTranslator(&catalogue);
    QCOMPARE(protein, u"Eiweiß"_s);
    QCOMPARE(calorie, u"Kalorien"_s);
    QCOMPARE(calories, u"Calories"_s);
    QCOMPARE(goal, u"Abnehmen"_s);
    QCOMPARE(unknownGoal, u"lose_weight"_s);
    QCOMPARE(gender, u"Weiblich"_s);
}

void TestFormatting::localizedMonthName_data()
{
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    // French writes its months in small letters, so the capital M is added to the locale's own
    // name; the German name has one already.
    QTest::newRow("French March") << u"March"_s << u"fr_FR"_s << u"Mars"_s;
    QTest::newRow("German May") << u"May"_s << u"de_DE"_s << u"Mai"_s;
    QTest::newRow("Spanish December") << u"December"_s << u"es_ES"_s << u"Diciembre"_s;
    // The formatting form ("10 января"), not the stand-alone "январь".
    QTest::newRow("Russian January, formatting form") << u"January"_s << u"ru_RU"_s << u"Января"_s;
    QTest::newRow("English") << u"September"_s << u"en_US"_s << u"September"_s;
    // Just the full English name with its capital is recognised. Anything else is returned
    // untouched: it is not translated, and it does not get a capital either.
    QTest::newRow("lower case not matched") << u"march"_s << u"fr_FR"_s << u"march"_s;
    QTest::newRow("abbreviation not matched") << u"Sept"_s << u"fr_FR"_s << u"Sept"_s;
    // The blank at the end prevents the match and is still there in the result.
    QTest::newRow("blank not trimmed") << u"March "_s << u"fr_FR"_s << u"March "_s;
}

void TestFormatting::localizedMonthName()
{
    QFETCH(QString, month);
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    // The locale is passed in, so the result does not depend on the default locale of the machine
    // that runs the test.
    QCOMPARE(Formatting::localizedMonthName(month, QLocale(locale)), expected);
}

QTEST_GUILESS_MAIN(TestFormatting)
#include "tst_formatting.moc"
