#pragma once

#include "UserInfoViewModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

// The unit sheet: a wheel of the two unit systems set to the profile's unit when the sheet comes on screen, and
// "Save", which switches the whole profile through UserInfoViewModel::convertUnit(). The sheet closes when the
// switch succeeds and stays open with "Couldn't update units" when it fails; a failure that ends after the person
// closed the sheet reaches them through the view model's error banner instead.
class UnitOfMeasurementModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserInfoViewModel* userInfo READ userInfo WRITE setUserInfo NOTIFY userInfoChanged)
    // The sheet's presentation: false closes it.
    Q_PROPERTY(bool presented READ presented WRITE setPresented NOTIFY presentedChanged)
    Q_PROPERTY(int selectedUnit READ selectedUnitIndex WRITE setSelectedUnitIndex NOTIFY selectedUnitChanged)
    Q_PROPERTY(QStringList unitTitles READ unitTitles CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool showConversionError READ showConversionError WRITE setShowConversionError NOTIFY
                   showConversionErrorChanged)
    Q_PROPERTY(QString errorTitle READ errorTitle CONSTANT)
    Q_PROPERTY(QString errorMessage READ errorMessage CONSTANT)

public:
    // In wheel order.
    enum class Unit
    {
        Imperial,
        Metric,
    };
    Q_ENUM(Unit)

    explicit UnitOfMeasurementModel(QObject* parent = nullptr);

    UserInfoViewModel* userInfo() const { return m_userInfo; }
    void setUserInfo(UserInfoViewModel* userInfo);
    bool presented() const { return m_presented; }
    void setPresented(bool presented);
    Unit selectedUnit() const { return m_selectedUnit; }
    int selectedUnitIndex() const { return int(m_selectedUnit); }
    void setSelectedUnitIndex(int index);
    bool isLoading() const { return m_isLoading; }
    bool showConversionError() const { return m_showConversionError; }
    void setShowConversionError(bool show);

    // The wheel's titles, which are also the raw values a unit is read back from.
    static QStringList unitTitles();
    static QString title(Unit unit);
    // The unit whose title is exactly text; nothing for any other text.
    static std::optional<Unit> unitFromTitle(const QString& text);
    // What UserInfoViewModel::convertUnit() takes: "imperial" or "metric".
    static QString target(Unit unit);
    static QString errorTitle();
    static QString errorMessage();

    // Selects the profile's unit: metric when its unit is "metric" in any letter case, imperial otherwise (no
    // profile, no unit, any other text).
    Q_INVOKABLE void loadCurrentUnit();
    // Starts the switch to the selected unit, unless one is running.
    Q_INVOKABLE void saveUnit();

Q_SIGNALS:
    void userInfoChanged();
    void presentedChanged();
    void selectedUnitChanged();
    void isLoadingChanged();
    void showConversionErrorChanged();

private:
    QCoro::Task<> runSwitch(Unit unit);
    void setLoading(bool loading);

    QPointer<UserInfoViewModel> m_userInfo;
    bool m_presented = false;
    Unit m_selectedUnit = Unit::Imperial;
    bool m_isLoading = false;
    bool m_showConversionError = false;
};
