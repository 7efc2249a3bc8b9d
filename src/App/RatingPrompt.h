#pragma once

#include "VTRRatingTypes.h"

#include <QString>

class VTRCardHost;

// The app's side of the rating prompt after a successful meal log: the texts, the threshold and the icon of the
// cards, and the cards' look, handed to Vantor's gated prompt. Whether the prompt shows at all is Vantor's rule.
namespace RatingPrompt {

// The app's texts: the title and subtitle from the translations under "rating.title" and "rating.subtitle" (with
// their English defaults), the threshold 4, and the image named "AppIcon" (none when the app bundles no such image).
VTRRatingModel model();

// The cards' look, built field by field; the same values as Vantor's default style. A new value on every call.
VTRRatingStyle ratingPromptStyle();

// The text translated under `key`, or `fallback` when there is no translation.
QString localized(const char* key, const QString& fallback);

// Asks Vantor for the gated prompt, its cards shown by `host` over everything on screen. Nothing without a host.
void showRatingPrompt(VTRCardHost* host);

} // namespace RatingPrompt
