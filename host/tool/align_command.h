// plughost align: the offset between two channels (of one file, or the first of two files), in
// samples, milliseconds and centimetres, with the polarity, how sure the match is and the
// parameter values that make Lunivex line them up at the file's rate; or the reason there is
// no exact answer. With --apply it runs the file through the plug-in with those values and
// measures what is left, which must be nothing.
#pragma once

#include <ostream>

#include "host/tool/command_line.h"

namespace plughost {

// Answers the exit code: ok, or notAligned when the material gives no exact offset (or the
// applied result is not aligned). Throws HostError for unreadable files and bad options.
int runAlign(const AlignCommand& command, std::ostream& out);

}  // namespace plughost
