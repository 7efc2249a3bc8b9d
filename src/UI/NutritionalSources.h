#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The sources the sources sheet cites: each card's title, link address, link label and detail. The addresses are
// the sheet's settings, kept here in one place; a link's label is the host of its address.
class NutritionalSources : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Source
    {
        QString id;
        QString title;
        QUrl url;
        QString detail;
    };

    using QObject::QObject;

    static const QList<Source>& all();

    // The card named `id` as { title, linkLabel, url, detail }; empty for an unknown id.
    Q_INVOKABLE static QVariantMap card(const QString& id);
    // The host of the address without a leading "www.": "https://www.cdc.gov/x" reads "cdc.gov".
    static QString linkLabel(const QUrl& url);
};
