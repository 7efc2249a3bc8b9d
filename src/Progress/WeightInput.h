#pragma once

#include <QString>
#include <QValidator>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The weight field's rules: digits with at most one decimal separator (a point, a comma or the locale's own),
// at most three digits before it and one after it.
namespace WeightInput {

// Whether the field may hold `text`; an edit that would break a rule is refused as a whole, a paste included.
bool isAllowed(const QString& text);
// The weight `text` stands for: the whole text must be one number. nullopt for an empty text, a lone separator
// or anything else that does not read.
std::optional<double> read(const QString& text);

} // namespace WeightInput

// The field's filter as a validator: a text the field may not hold is refused, so the edit does not happen.
class WeightInputValidator : public QValidator
{
    Q_OBJECT
    QML_ELEMENT

public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};
