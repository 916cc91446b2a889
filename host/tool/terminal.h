// The standard streams as the tool uses them: whether one is an interactive terminal (the
// progress bar shows only there), and binary mode for audio piped in and out.
#pragma once

#include <cstdio>

namespace plughost {

bool isTerminal(std::FILE* stream);
// Standard input and output pass bytes unchanged (Windows would translate line ends).
void useBinaryStandardStreams();

}  // namespace plughost
