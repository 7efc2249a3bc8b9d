#include "UserRecords.h"

#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

char* toString(const DecodeError& error)
{
    return QTest::toString(error.key + u" | "_s + error.message);
}

namespace {

QString errorKeyOf(const DecodeError& error)
{
    return error.key.isEmpty() ? u"<document>"_s : error.key;
}

// Switches the process's local time zone for one scope; Qt's local-time conversions follow TZ.
nlohmann::json fullProfile()
{
    // Single-line raw strings: moc cannot read a raw string literal that spans lines.
    return nlohmann::json::parse(
        R"({"user_uuid": "u-1", "email": "ann@example.com", "username": "ann", "fitness_profile_setup": true,)"
        R"( "height": 170, "weight": 70.5, "sex": "female", "age": 34, "fitness_level": "3-5",)"
        R"( "goal": "Maintain weight", "tdee": 2100, "streak": 5, "profile_url": "https://example.com/p.png",)"
        R"( "calorie_goal": 1900, "protein_goal": 120, "carbs_goal": 200, "fats_goal": 60, "height_feet": 5,)"
        R"( "height_inches": 7, "weight_change_per_week": 0.5, "goal_weight": 65, "unit": "metric",)"
        R"( "height_centimeters": 170, "not_a_field": [1, 2]})");
}

enum class Kind
{
    String,
    Integer,
    Number,
    Boolean
};

struct Field
{
    const char* key;
    Kind kind;
    bool required;
    std::function<bool(const UserInfo&)> present;
};

const std::vector<Field>& profileFields()
{
    static const std::vector<Field> fields = {
        {"user_uuid", Kind::String, true, {}},
        {"email", Kind::String, false, [](const UserInfo& u) { return u.email.has_value(); }},
        {"username", Kind::String, false, [](const UserInfo& u) { return u.username.has_value(); }},
        {"fitness_profile_setup", Kind::Boolean, true, {}},
        {"height", Kind::Integer, false, [](const UserInfo& u) { return u.height.has_value(); }},
        {"weight", Kind::Number, false, [](const UserInfo& u) { return u.weight.has_value(); }},
        {"sex", Kind::String, false, [](const UserInfo& u) { return u.sex.has_value(); }},
        {"age", Kind::Integer, false, [](const UserInfo& u) { return u.age.has_value(); }},
        {"fitness_level", Kind::String, false, [](const UserInfo& u) { return u.fitness_level.has_value(); }},
        {"goal", Kind::String, false, [](const UserInfo& u) { return u.goal.has_value(); }},
        {"tdee", Kind::Integer, false, [](const UserInfo& u) { return u.tdee.has_value(); }},
        {"streak", Kind::Integer, false, [](const UserInfo& u) { return u.streak.has_value(); }},
        {"profile_url", Kind::String, false, [](const UserInfo& u) { return u.profile_url.has_value(); }},
        {"calorie_goal", Kind::Integer, false, [](const UserInfo& u) { return u.calorie_goal.has_value(); }},
        {"protein_goal", Kind::Integer, false, [](const UserInfo& u) { return u.protein_goal.has_value(); }},
        {"carbs_goal", Kind::Integer, false, [](const UserInfo& u) { return u.carbs_goal.has_value(); }},
        {"fats_goal", Kind::Integer, false, [](const UserInfo& u) { return u.fats_goal.has_value(); }},
        {"height_feet", Kind::Integer, false, [](const UserInfo& u) { return u.height_feet.has_value(); }},
        {"height_inches", Kind::Integer, false, [](const UserInfo& u) { return u.height_inches.has_value(); }},
        {"weight_change_per_week", Kind::Number, false,
         [](const UserInfo& u) { return u.weight_change_per_week.has_value(); }},
        {"goal_weight", Kind::Number, false, [](const UserInfo& u) { return u.goal_weight.has_value(); }},
        {"unit", Kind::String, false, [](const UserInfo& u) { return u.unit.has_value(); }},
        {"height_centimeters", Kind::Integer, false,
         [](const UserInfo& u) { return u.height_centimeters.has_value(); }},
    };
    return fields;
}

} // namespace

class TestUserRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fullProfileDecodes();
    void minimalProfileDecodes();
    void profileFieldOneAtATime_data();
    void profileFieldOneAtATime();
    void profileReportsFirstFailingKeyInFieldOrder_data();
    void profileReportsFirstFailingKeyInFieldOrder();
    void userResponse_data();
    void userResponse();
    void reminderTimesReply_data();
    void reminderTimesReply();
};

void TestUserRecords::fullProfileDecodes()
{
    const Decoded<UserInfo> decoded = UserInfo::fromJson(fullProfile());
    QVERIFY(decoded.ok());
    UserInfo expected;
    expected.user_uuid = u"u-1"_s;
    expected.email = u"ann@example.com"_s;
    expected.username = u"ann"_s;
    expected.fitness_profile_setup = true;
    expected.height = 170;
    expected.weight = 70.5;
    expected.sex = u"female"_s;
    expected.age = 34;
    expected.fitness_level = u"3-5"_s;
    expected.goal = u"Maintain weight"_s;
    expected.tdee = 2100;
    expected.streak = 5;
    expected.profile_url = u"https://example.com/p.png"_s;
    expected.calorie_goal = 1900;
    expected.protein_goal = 120;
    expected.carbs_goal = 200;
    expected.fats_goal = 60;
    expected.height_feet = 5;
    expected.height_inches = 7;
    expected.weight_change_per_week = 0.5;
    expected.goal_weight = 65.0;
    expected.unit = u"metric"_s;
    expected.height_centimeters = 170;
    QVERIFY(decoded.value() == expected);
}

void TestUserRecords::minimalProfileDecodes()
{
    const Decoded<UserInfo> decoded =
        UserInfo::fromJson(nlohmann::json::parse(R"({"user_uuid": "u-2", "fitness_profile_setup": false})"));
    QVERIFY(decoded.ok());
    UserInfo expected;
    expected.user_uuid = u"u-2"_s;
    expected.fitness_profile_setup = false;
    QVERIFY(decoded.value() == expected); // every optional field absent
}

void TestUserRecords::profileFieldOneAtATime_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");

    const std::vector<Field>& fields = profileFields();
    for (int i = 0; i < int(fields.size()); ++i) {
        const Field& field = fields[size_t(i)];
        auto row = [&](const char* change, const nlohmann::json& profile, bool ok) {
            const QByteArray name = QByteArray(field.key) + ' ' + change;
            QTest::newRow(name.constData()) << i << QByteArray(profile.dump().c_str()) << ok;
        };

        nlohmann::json missing = fullProfile();
        missing.erase(field.key);
        row("missing", missing, !field.required);

        nlohmann::json null = fullProfile();
        null[field.key] = nullptr;
        row("null", null, !field.required);

        nlohmann::json wrong = fullProfile();
        switch (field.kind) {
        case Kind::String:
            wrong[field.key] = 5;
            row("number instead of string", wrong, false);
            wrong[field.key] = nlohmann::json::array();
            row("array instead of string", wrong, false);
            break;
        case Kind::Integer:
            wrong[field.key] = "5";
            row("string instead of integer", wrong, false);
            wrong[field.key] = 170.5;
            row("fractional integer", wrong, false);
            wrong[field.key] = 170.0;
            row("integral floating integer", wrong, true);
            break;
        case Kind::Number:
            wrong[field.key] = "70";
            row("string instead of number", wrong, false);
            wrong[field.key] = true;
            row("boolean instead of number", wrong, false);
            break;
        case Kind::Boolean:
            wrong[field.key] = 1;
            row("1 instead of boolean", wrong, false);
            wrong[field.key] = "true";
            row("string instead of boolean", wrong, false);
            break;
        }
    }
}

void TestUserRecords::profileFieldOneAtATime()
{
    QFETCH(int, field);
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);

    const Field& descriptor = profileFields()[size_t(field)];
    const Decoded<UserInfo> decoded = UserInfo::fromJson(nlohmann::json::parse(body.constData()));
    QCOMPARE(decoded.ok(), ok);
    if (!ok) {
        QCOMPARE(decoded.error().key, QString::fromLatin1(descriptor.key));
        QVERIFY(!decoded.error().message.isEmpty());
    } else if (QByteArray(QTest::currentDataTag()).endsWith("missing") ||
               QByteArray(QTest::currentDataTag()).endsWith("null")) {
        QVERIFY(!descriptor.present(decoded.value()));
    }
}

void TestUserRecords::profileReportsFirstFailingKeyInFieldOrder_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("key");

    QTest::newRow("uuid before everything") << QByteArray(R"({"height": 170.5})") << u"user_uuid"_s;
    QTest::newRow("setup flag before height")
        << QByteArray(R"({"user_uuid": "u", "height": "x"})") << u"fitness_profile_setup"_s;
    QTest::newRow("height before streak")
        << QByteArray(R"({"streak": "5", "user_uuid": "u", "fitness_profile_setup": true, "height": 170.5})")
        << u"height"_s;
    QTest::newRow("streak as text") << QByteArray(R"({"user_uuid": "u", "fitness_profile_setup": true, "streak": "5"})")
                                    << u"streak"_s;
    QTest::newRow("uuid as number") << QByteArray(R"({"user_uuid": 7, "fitness_profile_setup": true})")
                                    << u"user_uuid"_s;
    QTest::newRow("profile not an object") << QByteArray(R"("u-1")") << QString();
}

void TestUserRecords::profileReportsFirstFailingKeyInFieldOrder()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, key);
    const Decoded<UserInfo> decoded = UserInfo::fromJson(nlohmann::json::parse(body.constData()));
    QVERIFY(!decoded.ok());
    QCOMPARE(decoded.error().key, key);
}

void TestUserRecords::userResponse_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("errorKey");

    QTest::newRow("profile, unknown keys ignored")
        << QByteArray(R"({"user_info": {"user_uuid": "u", "fitness_profile_setup": true, "weight": 170}, "x": 1})")
        << true << QString();
    QTest::newRow("no profile") << QByteArray("{}") << false << u"user_info"_s;
    QTest::newRow("null profile") << QByteArray(R"({"user_info": null})") << false << u"user_info"_s;
    QTest::newRow("profile is a list") << QByteArray(R"({"user_info": []})") << false << u"user_info"_s;
    QTest::newRow("profile without setup flag")
        << QByteArray(R"({"user_info": {"user_uuid": "u"}})") << false << u"user_info.fitness_profile_setup"_s;
    QTest::newRow("fractional height")
        << QByteArray(R"({"user_info": {"user_uuid": "u", "fitness_profile_setup": true, "height": 170.5}})") << false
        << u"user_info.height"_s;
    QTest::newRow("document is a list") << QByteArray("[]") << false << QString();
    QTest::newRow("document is null") << QByteArray("null") << false << QString();
    QTest::newRow("empty body") << QByteArray() << false << QString();
    QTest::newRow("truncated body") << QByteArray(R"({"user_info": {"user_uuid": "u")") << false << QString();
}

void TestUserRecords::userResponse()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QFETCH(QString, errorKey);

    const Decoded<UserResponse> decoded = UserResponse::parse(body);
    QCOMPARE(decoded.ok(), ok);
    if (ok) {
        QCOMPARE(decoded.value().user_info.user_uuid, u"u"_s);
        QCOMPARE(decoded.value().user_info.weight, std::optional<double>(170.0)); // an integer in a number field
    } else {
        QCOMPARE(decoded.error().key, errorKey);
    }
}

void TestUserRecords::reminderTimesReply_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("errorKey"); // empty: decodes

    const QByteArray times = R"({"breakfast_time": "08:00:00", "lunch_time": "12:30:00", "dinner_time": "20:00"})";
    QTest::newRow("used times") << QByteArray(R"({"notifications": )" + times + "}") << QString();
    QTest::newRow("other valid times beside")
        << QByteArray(R"({"previous": )" + times + R"(, "notifications": )" + times + "}") << QString();
    QTest::newRow("other value is not times")
        << QByteArray(R"({"notifications": )" + times + R"(, "status": "ok"})") << u"status"_s;
    QTest::newRow("dinner missing")
        << QByteArray(R"({"notifications": {"breakfast_time": "08:00:00", "lunch_time": "12:30:00"}})")
        << u"notifications.dinner_time"_s;
    QTest::newRow("breakfast as number")
        << QByteArray(R"({"notifications": {"breakfast_time": 8, "lunch_time": "12:30:00", "dinner_time": "20:00"}})")
        << u"notifications.breakfast_time"_s;
    QTest::newRow("times null") << QByteArray(R"({"notifications": null})") << u"notifications"_s;
    QTest::newRow("no notifications key") << QByteArray(R"({"times": )" + times + "}") << u"notifications"_s;
    QTest::newRow("empty object") << QByteArray("{}") << u"notifications"_s;
    QTest::newRow("list") << QByteArray("[]") << u"<document>"_s;
    QTest::newRow("not JSON") << QByteArray("notifications") << u"<document>"_s;
}

void TestUserRecords::reminderTimesReply()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, errorKey);

    const Decoded<Notifications> decoded = Notifications::parseReply(body);
    if (!errorKey.isEmpty()) {
        QVERIFY(!decoded.ok());
        QCOMPARE(errorKeyOf(decoded.error()), errorKey);
        return;
    }
    QVERIFY(decoded.ok());
    QCOMPARE(decoded.value(), (Notifications{u"08:00:00"_s, u"12:30:00"_s, u"20:00"_s}));
}

QTEST_GUILESS_MAIN(TestUserRecords)
#include "tst_user_records.moc"
