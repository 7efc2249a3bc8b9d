/*
 * Serves a fixed table of cited sources to QML, one card at a time. card() looks an id up in the
 * table from all() and packs the match into a map, working out the link label from the address at
 * that moment instead of storing it. The table is built on the first call and shared by reference
 * afterwards, so adding a source means adding one entry there.
 */
#include "NutritionalSources.h"

const QList<NutritionalSources::Source>& NutritionalSources::all()
{
    // Built once, on first use, and tr() runs only then: the texts keep the language active at
    // that moment, so translators must be installed before the first call. The ids stay
    // untranslated because card() matches on them.
    static const QList<Source> sources{
        {QStringLiteral("usda"), tr("USDA FoodData Central"), QUrl(QStringLiteral("https://fdc.nal.usda.gov/")),
         tr("Primary source for generic, raw, and whole foods.")},
        {QStringLiteral("openFoodFacts"), tr("Open Food Facts"),
         QUrl(QStringLiteral("https://world.openfoodfacts.org/")),
         tr("Primary source for packaged and branded products via barcode scanning.")},
        {QStringLiteral("mifflin"), tr("Mifflin-St Jeor equation"),
         QUrl(QStringLiteral("https://pubmed.ncbi.nlm.nih.gov/2305711/")),
         tr("Estimates your Basal Metabolic Rate (BMR) — the energy your body uses at rest.")},
        {QStringLiteral("pal"), tr("Physical activity level (PAL)"),
         QUrl(QStringLiteral("https://www.fao.org/3/y5686e/y5686e07.htm")),
         tr("Your BMR is multiplied by an activity factor to estimate the energy you burn over a full day.")},
        {QStringLiteral("caloricEquivalent"), tr("Caloric equivalent of body weight"),
         QUrl(QStringLiteral("https://pubmed.ncbi.nlm.nih.gov/13594881/")),
         tr("The 3,500 kcal per pound figure used to turn your target rate of weight change into a daily calorie "
            "adjustment.")},
        {QStringLiteral("amdr"), tr("Dietary Reference Intakes (AMDR)"),
         QUrl(QStringLiteral("https://nap.nationalacademies.org/catalog/10490")),
         tr("The Acceptable Macronutrient Distribution Ranges used to split your calories between protein, "
            "carbohydrate and fat.")},
        {QStringLiteral("issn"), tr("Protein and exercise (ISSN position stand)"),
         QUrl(QStringLiteral("https://pubmed.ncbi.nlm.nih.gov/28642676/")),
         tr("Used to scale your protein target to your body weight and how active you are.")},
        {QStringLiteral("nhlbiGuidelines"), tr("Clinical guidelines on overweight and obesity (NIH/NHLBI)"),
         QUrl(QStringLiteral("https://www.nhlbi.nih.gov/files/docs/guidelines/ob_gdlns.pdf")),
         tr("Very low calorie diets should only be followed under medical supervision, so Platewise never sets a "
            "daily target below 1,100 kcal for women or 1,500 kcal for men.")},
        {QStringLiteral("healthyWeight"), tr("Healthy weight and BMI (NIH/NHLBI)"),
         QUrl(QStringLiteral("https://www.nhlbi.nih.gov/health/heart-healthy-living/healthy-weight")),
         tr("The BMI range of 18.5 to 24.9 used to work out the healthy weight range for your height.")},
        {QStringLiteral("cdc"), tr("Losing weight (CDC)"),
         QUrl(QStringLiteral("https://www.cdc.gov/healthy-weight-growth/losing-weight/index.html")),
         tr("The guidance of about 1 to 2 lb (0.5 to 1 kg) per week behind the Recommended label on the weekly "
            "rate dial.")},
        {QStringLiteral("compendium"), tr("Compendium of Physical Activities"),
         QUrl(QStringLiteral("https://pubmed.ncbi.nlm.nih.gov/21681120/")),
         tr("Reference energy cost of walking, from which the estimate of roughly 0.04 kcal per step is derived.")},
        {QStringLiteral("harvard"), tr("The Nutrition Source, Harvard T.H. Chan School of Public Health"),
         QUrl(QStringLiteral("https://nutritionsource.hsph.harvard.edu/")),
         tr("General, evidence-based nutrition guidance.")},
        {QStringLiteral("nutritionGov"), tr("Nutrition.gov, U.S. Department of Agriculture"),
         QUrl(QStringLiteral("https://www.nutrition.gov/")), tr("Official U.S. government nutrition information.")},
    };
    return sources;
}

QVariantMap NutritionalSources::card(const QString& id)
{
    for (const Source& source : all()) {
        // The comparison is exact and case-sensitive, so "USDA" does not find "usda". The first
        // match wins, which would hide a later entry with a repeated id.
        if (source.id == id) {
            // These keys are the names QML reads, so renaming one breaks its readers without a
            // compile error. The address stays a QUrl, the type LinkActions::openPage() takes.
            return {{QStringLiteral("title"), source.title},
                    {QStringLiteral("linkLabel"), linkLabel(source.url)},
                    {QStringLiteral("url"), source.url},
                    {QStringLiteral("detail"), source.detail}};
        }
    }
    return {};
}

// Other subdomains are kept, and the path plays no part, so sources on one host share a label, as
// "mifflin" and "issn" do.
QString NutritionalSources::linkLabel(const QUrl& url)
{
    // An address without a host gives an empty string here, and so an empty label.
    QString host = url.host();
    if (host.startsWith(QLatin1String("www."))) {
        host.remove(0, 4);
    }
    return host;
}
