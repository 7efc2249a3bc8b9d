#pragma once

// The tables of what an onboarding page shows. Each row brings the page on screen over some answers, plays a
// person's steps on it (Screen::act) and then reads back from the window the texts it must show and must not
// show, and facts about named items ("nextButton.isDisabled", "monthWheel.last", "card1/label.color"), or about
// the answers ("record.goal").

#include "OnboardingScreen.h"
#include "WaitCeiling.h"

#include <QTest>

namespace PageFacts {

// The answers of a person who has only chosen imperial units.
inline const QString kNoAnswers = QStringLiteral("{\"unit\":\"imperial\"}");

inline UserOnboarding answers(const QString& json)
{
    return UserOnboarding::decode(json.toUtf8()).value();
}

// The columns every page table has.
inline void addColumns()
{
    QTest::addColumn<QString>("answers");   // the record as JSON
    QTest::addColumn<QStringList>("steps"); // Screen::act steps
    QTest::addColumn<QStringList>("shows");
    QTest::addColumn<QStringList>("hides");
    QTest::addColumn<QVariantMap>("facts"); // "<item>.<property>" or "record.<key>": the value as text
}

// Times of day carry a narrow no-break space before AM and PM in some locales; a person reads a space.
inline QString asRead(QString text)
{
    return text.replace(QChar(0x202F), u' ');
}

// The value of a fact as text: a colour by its name, a number without trailing zeros, the rest as Qt writes it.
inline QString factText(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QColor>()) {
        return value.value<QColor>().name(QColor::HexArgb);
    }
    if (value.metaType() == QMetaType::fromType<double>() || value.metaType() == QMetaType::fromType<float>()) {
        return QString::number(value.toDouble());
    }
    return asRead(value.toString());
}

// The fact's value; "missing" when no item answers it.
inline QVariant readFact(Screen& screen, const QString& fact)
{
    const QString item = fact.section(u'.', 0, 0);
    const QString what = fact.section(u'.', 1);
    if (item == QLatin1String("record")) {
        const nlohmann::ordered_json json = screen.router->record().toJson();
        const std::string key = what.toStdString();
        if (!json.contains(key)) {
            return QStringLiteral("absent");
        }
        const auto& value = json.at(key);
        return QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump());
    }
    const QVariant value = screen.probe(item, what);
    return value.isValid() ? value : QVariant(QStringLiteral("missing"));
}

// Runs the current row of a page table on screen `index`.
inline void check(int index)
{
    QFETCH(QString, answers);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, shows);
    QFETCH(QStringList, hides);
    QFETCH(QVariantMap, facts);

    Screen screen;
    QVERIFY(screen.open(index, PageFacts::answers(answers)));
    for (const QString& step : steps) {
        QVERIFY2(screen.act(step), qPrintable(step));
    }

    // What animates in (a sheet, a fading text) is waited for.
    const auto shown = [&screen] {
        QStringList texts = screen.shownTexts();
        for (QString& text : texts) {
            text = asRead(text);
        }
        return texts;
    };
    for (const QString& text : shows) {
        QTRY_VERIFY2_WITH_TIMEOUT(shown().contains(text),
                                  qPrintable(QStringLiteral("\"%1\" is not shown; the window shows: %2")
                                                 .arg(text, shown().join(QLatin1String(" | ")))),
                                  WaitCeiling::kMs);
    }
    for (const QString& text : hides) {
        QVERIFY2(!shown().contains(text), qPrintable(QStringLiteral("\"%1\" is shown").arg(text)));
    }
    for (auto fact = facts.cbegin(); fact != facts.cend(); ++fact) {
        const QString expected = factText(fact.value());
        QTRY_VERIFY2_WITH_TIMEOUT(
            factText(readFact(screen, fact.key())) == expected,
            qPrintable(
                QStringLiteral("%1 is %2, not %3").arg(fact.key(), factText(readFact(screen, fact.key())), expected)),
            WaitCeiling::kMs);
    }
    // The progress line, where the page has one, is filled to its progress.
    if (QQuickItem* line = screen.find(QStringLiteral("progressLine"))) {
        const qreal filled =
            line->property("progress").toReal() *
            screen.probe(QStringLiteral("progressLine/progressTrack"), QStringLiteral("width")).toReal();
        QTRY_COMPARE_WITH_TIMEOUT(
            screen.probe(QStringLiteral("progressLine/progressFill"), QStringLiteral("width")).toReal(), filled,
            WaitCeiling::kMs);
    }
    const QStringList cut = screen.cutTexts();
    QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("not shown whole: ") + cut.join(QLatin1String(" | "))));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join(u'\n')));
}

} // namespace PageFacts
