#pragma once

#include <QLoggingCategory>

// What a person scanned or said is theirs: decoded codes and transcripts are logged only under this category,
// which is off unless turned on (QT_LOGGING_RULES="platewise.capture.detail.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcCaptureDetail)
