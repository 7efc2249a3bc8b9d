#include "PlatewiseQmlPlugins.h"
#include "QmlWaitCeiling.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQuickTest/quicktest.h>

// Runs the Qt Quick tests of the shared UI (tests/UI/qml/tst_*.qml) with every module of the app imported. The
// modules' qmldir files live under qrc:/qt/qml, which Qt 6.4's test runner does not search by itself.
class UiQmlSetup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        registerQmlWaitCeiling();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(ui_qml, UiQmlSetup)

#include "tst_ui_qml.moc"
