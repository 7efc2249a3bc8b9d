#pragma once

#include <QString>
#include <QUrl>

class AppBundle;

// The pictures the app bundles and finds by name, as a phone app finds the images of its asset catalogue. The app's
// icon is one of them, "AppIcon": the rating cards, the widget how-to sheet and Vantor's card fallback all find it
// here by that name.
namespace AppImages {

// The picture named `name` (an SVG or PNG among the bundled pictures), or an empty URL when there is none. A name
// with a path of its own is never a bundled picture.
QUrl named(const QString& name);

// The app's icon as the bundle declares it: the last name of the list of texts under "CFBundleIcons" /
// "CFBundlePrimaryIcon" / "CFBundleIconFiles" in the Info.plist, found with named(). Empty when any of these is
// missing or of another type, the list is empty or holds anything but texts, or no picture has that name.
QUrl primaryIcon(const AppBundle& bundle);

} // namespace AppImages
