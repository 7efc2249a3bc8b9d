// The Qt Quick side of wait_ceiling_child: runs qml/tst_waits_that_fail.qml, whose every wait fails.
#include "QmlWaitCeiling.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQuickTest/quicktest.h>

class WaitCeilingQmlSetup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine*) { registerQmlWaitCeiling(); }
};

QUICK_TEST_MAIN_WITH_SETUP(wait_ceiling_qml_child, WaitCeilingQmlSetup)

#include "wait_ceiling_qml_child.moc"
