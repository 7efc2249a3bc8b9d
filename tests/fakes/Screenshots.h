#pragma once

#include <QDir>
#include <QImage>
#include <QString>

// Keeps a test's picture of a screen for a person to look at: when PLATEWISE_SCREENSHOT_DIR names a folder, the
// image is saved there as <name>.png (the folder is made when missing). False only when saving failed.
inline bool saveScreenshot(const QImage& image, QString name)
{
    const QString dir = qEnvironmentVariable("PLATEWISE_SCREENSHOT_DIR");
    if (dir.isEmpty()) {
        return true;
    }
    if (!name.endsWith(QLatin1String(".png"))) {
        name += QLatin1String(".png");
    }
    return QDir().mkpath(dir) && image.save(QDir(dir).filePath(name));
}

// Where a Qt Quick test saves its picture <name>: <PLATEWISE_SCREENSHOT_DIR>/<name>.png, the folder made when missing,
// or "" when pictures are not kept.
inline QString screenshotPath(const QString& name)
{
    const QString dir = qEnvironmentVariable("PLATEWISE_SCREENSHOT_DIR");
    if (dir.isEmpty() || !QDir().mkpath(dir)) {
        return {};
    }
    return QDir(dir).filePath(name + QLatin1String(".png"));
}
