#pragma once

#include <QColor>
#include <QLocale>
#include <QString>
#include <QTime>

#include <optional>

// Small shared helpers used by nearly every screen: colours from hexadecimal text, the text form of
// nutrition numbers, localised display names and the swipe-back rule of the navigation stacks.
// All of them are pure functions of their arguments.
namespace Formatting {

// Colour from "#RGB", "#RRGGBB" or "#AARRGGBB" (alpha first). Non-alphanumeric characters are trimmed
// from both ends; the number of characters left decides the form, any other count gives opaque black.
// The value is read with a lenient hexadecimal scan, so "#GG0000" is black and "#12 456" is 0x12.
QColor colorFromHex(const QString& hex);

// Colour from hexadecimal text as the ruler control uses it: blanks trimmed, one leading "#" dropped,
// and the low 24 bits of the scanned value give red, green and blue; always opaque.
QColor uiColorFromHex(const QString& hex);

// Text of a nutrition number: whole values without a decimal point ("12", "-3", "0" for an absent
// value), anything else with one decimal ("12.3"). Never depends on the locale.
QString formatNumber(std::optional<double> value);

// A number as C's printf writes it with "%.<decimals>f": a "." decimal point whatever the locale, and the exact
// binary value rounded to nearest, ties to even (180.25 gives "180.2", 0.35 gives "0.3" as 0.35 is just below).
// Every text that stands for a printf format goes through this, never QString::number, which rounds ties away.
QString printfFixed(double value, int decimals);

// A time of day in the locale's short style, never with seconds: some locales' short format (the C locale's
// "HH:mm:ss") carries them, and a short time is hours and minutes everywhere.
QString shortTime(const QTime& time, const QLocale& locale = QLocale());

// "calorie", "protein", "carbs", "fats" (any case) as localised titles; other keys capitalised.
QString macroDisplayName(const QString& key);

// The weight goals a profile's goal text can name.
enum class Goal
{
    Lose,
    Maintain,
    Gain,
    Unknown,
};

// The goal a text names, read the way goalDisplayName() reads it: "lose"/"maintain"/"gain", with or without
// " weight", in any case. Rules that depend on the goal (which pace rows to offer) ask this, never the raw text.
Goal goalOf(const QString& goal);

// "lose"/"maintain"/"gain" (with or without " weight", any case) as localised titles; others unchanged.
QString goalDisplayName(const QString& goal);

// "male", "female", "other" (any case) as localised titles; others unchanged.
QString genderDisplayName(const QString& gender);

// The month name of `locale` for an English month name ("March" gives "Mars" in French), capitalised.
// Names that are not exactly an English month name ("march") are returned unchanged.
QString localizedMonthName(const QString& englishMonth, const QLocale& locale = QLocale());

// Whether the edge swipe may go back: only when more than one screen is on the navigation stack.
constexpr bool canSwipeBack(int stackDepth)
{
    return stackDepth > 1;
}

} // namespace Formatting
