#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "ProfileServices.h"

class AppBundle;

// The widget how-to sheet's three steps: which page shows, each step's label, text and text size, and the app's
// icon for the second step's drawing. Every presentation makes a new model, so the sheet opens on the first page.
class HowToWidgetsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ProfileServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(int selectedTab READ selectedTab WRITE setSelectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(int pageCount READ pageCount CONSTANT)
    Q_PROPERTY(QUrl appIcon READ appIcon NOTIFY servicesChanged)

public:
    explicit HowToWidgetsModel(QObject* parent = nullptr);

    ProfileServices* services() const { return m_services; }
    void setServices(ProfileServices* services);

    int selectedTab() const { return m_selectedTab; }
    // Out-of-range pages are ignored: the pager stops at the first and the last page.
    void setSelectedTab(int tab);
    static constexpr int pageCount() { return 3; }

    // A page dot's action.
    Q_INVOKABLE void selectPage(int page) { setSelectedTab(page); }
    // "01", "02", "03".
    Q_INVOKABLE static QString stepLabel(int page);
    Q_INVOKABLE static QString stepText(int page);
    Q_INVOKABLE static int stepTextSize(int page);

    // The picture of the app's icon: the last name under "CFBundleIcons" / "CFBundlePrimaryIcon" /
    // "CFBundleIconFiles", looked up among the app's pictures; empty when any step of that fails (the sheet then
    // draws the "app.fill" symbol).
    QUrl appIcon() const;
    static QUrl appIcon(const AppBundle& bundle);

Q_SIGNALS:
    void servicesChanged();
    void selectedTabChanged();

private:
    ProfileServices* m_services = nullptr;
    int m_selectedTab = 0;
};
