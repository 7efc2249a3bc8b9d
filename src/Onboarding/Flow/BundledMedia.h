#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The onboarding's video clips and music, found by name and type as the app's resources ("video1", "mp4").
// The media player reads local files, so a clip is copied out of the resources into the cache folder once and
// played from there.
namespace BundledMedia {

// The file URL of `name`.`type`, or nullopt when the app carries no such resource (or it cannot be copied out).
std::optional<QUrl> locate(const QString& name, const QString& type);

// How pages look media up; tests hand in their own.
using Finder = std::function<std::optional<QUrl>(const QString& name, const QString& type)>;

} // namespace BundledMedia
