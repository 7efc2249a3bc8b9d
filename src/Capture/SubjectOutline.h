#pragma once

#include <QImage>
#include <QStringList>

// The soft white outline of a photo's subject, drawn over the photo while it is previewed: a foreground mask from
// GrabCut seeded with a centred rectangle (the whole photo stands in when no subject is found), its edges, blurred
// by 2.5, turned into the alpha of a white image. Computed at no more than kMaxSide pixels on the long side, in the
// photo's proportions, so it lines up with the photo when both fill the same frame. Runs on any thread.
struct SubjectOutline
{
    static constexpr int kMaxSide = 1024;

    QImage outline;    // null when no outline could be made
    QStringList lines; // what happened, for the console (printed on the GUI thread)

    static SubjectOutline compute(const QImage& photo);
};
