// The bench command: plug-ins timed side by side in one process on the same signal, in
// interleaved rounds after a warm-up, with a plain copy of the frames as baseline. Rotating the
// order each round and reporting medians keeps a busy machine's noise (frequency changes, other
// processes, cache state) out of the comparison as far as one process can.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "host/tool/command_line.h"

namespace plughost {

// Nanoseconds per frame over the rounds of one thing timed at one block size.
struct BenchStats {
  double median = 0.0;
  double min = 0.0;
  double max = 0.0;
};

struct BenchRow {
  VstInt32 block = 0;
  std::string label;  // "copy", or the plug-in's effect name
  BenchStats stats;
  double ratioToCopy = 0.0;   // median over the copy's median at this block size
  double ratioToFirst = 0.0;  // median over the first plug-in's median at this block size
};

struct BenchReport {
  float sampleRate = 0.0f;
  Precision precision = Precision::single;
  int rounds = 0;
  std::int64_t framesPerRound = 0;  // per block size and thing timed
  std::vector<std::string> labels;  // the plug-ins, in order
  std::vector<std::string> paths;
  std::vector<BenchRow> rows;  // block by block; copy first, then the plug-ins in order
};

// Median, minimum and maximum of the samples (at least one).
BenchStats summarize(std::vector<double> samples);

// Throws HostError (plug-in errors; badOption for a parameter outside a plug-in's count;
// cannotProcess for a plug-in that lacks the asked precision).
BenchReport runBench(const BenchCommand& command);

void printBenchText(const BenchReport& report, std::ostream& out);
void printBenchJson(const BenchReport& report, std::ostream& out);

}  // namespace plughost
