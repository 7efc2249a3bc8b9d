/*
 * Turns a product reply into a BarcodeProductInfo and builds the address to request it from. A
 * missing status, product or name rejects the whole reply, while missing nutrients and serving
 * size get defaults. Values are type-checked before they are read, because the JSON library's
 * get() throws on a mismatch.
 */
#include "BarcodeProduct.h"

#include "JsonDepth.h"
#include "ServiceUrl.h"

#include <QUuid>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace {

using json = nlohmann::json;

// A JSON number as a whole number, truncated toward zero; nullopt for anything else, a value that is not finite
// or one that does not fit 64 bits.
std::optional<qint64> wholeNumber(const json& value)
{
    // is_number_integer() is also true for unsigned values, and the parser stores non-negative
    // integers as unsigned. So -3 is returned here, while 250 goes on to the range check below.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        return static_cast<qint64>(number);
    }
    if (value.is_number_float()) {
        // 12.9 becomes 12 and -12.9 becomes -12. The range is tested before the cast, since
        // converting a double that does not fit is undefined behaviour.
        const double truncated = std::trunc(value.get<double>());
        // 2^63 is exactly representable; everything from it up does not fit.
        if (!std::isfinite(truncated) || truncated >= 9223372036854775808.0 || truncated < -9223372036854775808.0) {
            return std::nullopt;
        }
        return static_cast<qint64>(truncated);
    }
    return std::nullopt;
}

// A per-serving value that is absent or not a usable number falls through to the per-100-gram one:
// the string "12" with 7.8 per 100 g gives 7. A real 0 per serving is kept, and 0 is also the
// result when neither can be used.
qint64 nutrient(const json& nutriments, const char* perServing, const char* per100g)
{
    for (const char* key : {perServing, per100g}) {
        const auto found = nutriments.find(key);
        if (found != nutriments.end()) {
            if (const std::optional<qint64> number = wholeNumber(*found)) {
                return *number;
            }
        }
    }
    return 0;
}

// The present flag tells an empty string in the record from a missing or non-string value; both
// return an empty QString.
QString stringAt(const json& object, const char* key, bool* present = nullptr)
{
    const auto found = object.find(key);
    const bool isString = found != object.end() && found->is_string();
    if (present) {
        *present = isString;
    }
    return isString ? QString::fromStdString(found->get<std::string>()) : QString();
}

} // namespace

std::optional<BarcodeProductInfo> parseBarcodeProduct(QByteArrayView body, const QString& barcode)
{
    const std::optional<json> parsed = parseJsonWithinDepth(body);
    if (!parsed || !parsed->is_object()) {
        return std::nullopt;
    }
    const json& document = *parsed;
    const auto status = document.find("status");
    // Only a JSON integer counts: 1.0 and "1" are rejected.
    if (status == document.end() || !status->is_number_integer() || status->get<std::int64_t>() != 1) {
        return std::nullopt;
    }
    const auto product = document.find("product");
    if (product == document.end() || !product->is_object()) {
        return std::nullopt;
    }

    QString name = stringAt(*product, "product_name_en");
    if (name.isEmpty()) {
        name = stringAt(*product, "product_name");
    }
    if (name.isEmpty()) {
        return std::nullopt;
    }

    // Static, so the reference below stays valid when the table is missing. Both choices are const
    // lvalues, so no table is copied.
    static const json kNoNutriments = json::object();
    const auto nutrimentsFound = product->find("nutriments");
    const json& nutriments =
        nutrimentsFound != product->end() && nutrimentsFound->is_object() ? *nutrimentsFound : kNoNutriments;

    bool hasServingSize = false;
    const QString servingSize = stringAt(*product, "serving_size", &hasServingSize);

    // The values follow the field order of the struct. A serving size that is present but empty
    // stays empty; only a missing or non-string one becomes "100g".
    return BarcodeProductInfo{
        QUuid::createUuid().toString(QUuid::WithoutBraces),
        barcode,
        name,
        nutrient(nutriments, "energy-kcal_serving", "energy-kcal_100g"),
        nutrient(nutriments, "proteins_serving", "proteins_100g"),
        nutrient(nutriments, "carbohydrates_serving", "carbohydrates_100g"),
        nutrient(nutriments, "fat_serving", "fat_100g"),
        hasServingSize ? servingSize : QStringLiteral("100g"),
    };
}

std::optional<QUrl> barcodeProductUrl(const QString& base, const QString& code)
{
    QString trimmedBase = base;
    // The appended path brings its own leading slash, so the base must end without one.
    while (trimmedBase.endsWith(QLatin1Char('/'))) {
        trimmedBase.chop(1);
    }
    const QUrl baseUrl(trimmedBase, QUrl::StrictMode);
    // A query or fragment in the base would swallow the path appended to it.
    if (trimmedBase.isEmpty() || !baseUrl.isValid() || baseUrl.host().isEmpty() || baseUrl.hasQuery() ||
        baseUrl.hasFragment() || !usesSecureOrLoopbackScheme(baseUrl)) {
        return std::nullopt;
    }
    // Every byte outside the unreserved set is escaped, "/" included, so the code stays one segment.
    const QString segment = QString::fromLatin1(code.toUtf8().toPercentEncoding());
    // A code of 12/3 ends up as 12%2F3.json.
    const QUrl url(trimmedBase + QStringLiteral("/api/v0/product/") + segment + QStringLiteral(".json"),
                   QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    return url;
}
