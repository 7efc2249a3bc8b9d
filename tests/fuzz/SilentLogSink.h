#pragma once

#include "VTRLog.h"

// A Vantor log sink for fuzz targets: every line is built and rendered in full, private detail included, then
// dropped, so that a target exercises the log lines its input causes without flooding the fuzzer's output.
class SilentLogSink final : public VTRLogSink
{
public:
    bool isEnabled(VTRLogType) const override { return true; }
    void write(const VTRLogLine& line) override { (void)line.render(true); }
};
