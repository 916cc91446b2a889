// What the panel's four readout lines say while a channel line-up listens, and after it: the
// lag found and what was set, or why nothing was. Each line fits the readout's width.
#pragma once

#include <array>
#include <string>

#include "effects/alignment/channel_offset.h"

using ReadoutText = std::array<std::string, 4>;

// usableSeconds of the kEnoughSeconds needed, heardSeconds of the most listened to.
ReadoutText lineUpListeningText(double usableSeconds, double heardSeconds);
// A finished line-up at sampleRate (Hz), maxLag the range in samples. For a found lag the
// delays have been set: the earlier channel waits for the later.
ReadoutText lineUpResultText(const qln::alignment::OffsetResult& result, double sampleRate,
                             int maxLag);
// After "Reset both delays to 0".
ReadoutText delaysResetText();
