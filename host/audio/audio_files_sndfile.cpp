// The libsndfile back end behind openAudioReader / createAudioWriter.
#include <sndfile.h>

#include "host/audio/audio_files.h"
#include "host/audio/sndfile_reader.h"
#include "host/audio/sndfile_writer.h"

namespace plughost {

// The reader's constructor opens and checks the file, so any AudioFileError it throws reaches the
// caller unchanged.
std::unique_ptr<AudioReader> openAudioReader(const std::string& path) {
  return std::make_unique<SndfileReader>(path);
}

// The writer's constructor creates the file at once.
std::unique_ptr<AudioWriter> createAudioWriter(const std::string& path, const AudioFormat& format) {
  return std::make_unique<SndfileWriter>(path, format);
}

// The text comes from the linked libsndfile itself.
std::string audioBackendName() {
  return sf_version_string();
}

}  // namespace plughost
