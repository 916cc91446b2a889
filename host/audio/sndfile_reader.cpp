// libsndfile reader: integer formats are normalised to +-1.0, float formats read as stored.
#include "host/audio/sndfile_reader.h"

#include <sndfile.h>

#include <cstdio>

#include "host/audio/audio_file_error.h"

namespace plughost {

namespace {

using Kind = AudioFileError::Kind;

// Only the sub-format bits decide the encoding. For example WAV with PCM_16 gives pcm16, while
// 8-bit or 32-bit PCM fall to other; the full code still travels in nativeFormat.
SampleEncoding encodingOf(int format) {
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_16:
      return SampleEncoding::pcm16;
    case SF_FORMAT_PCM_24:
      return SampleEncoding::pcm24;
    case SF_FORMAT_FLOAT:
      return SampleEncoding::float32;
    default:
      return SampleEncoding::other;
  }
}

}  // namespace

SndfileReader::SndfileReader(const std::string& path) {
  // libsndfile says "not a sound file" for a missing one too; tell the two apart first.
  if (std::FILE* probe = std::fopen(path.c_str(), "rb")) {
    std::fclose(probe);
  } else {
    // A file that exists but cannot be read by this process also ends here, as cannotOpen.
    throw AudioFileError(Kind::cannotOpen, "cannot open " + path);
  }
  SF_INFO info{};
  // When sf_open fails there is no handle, so sf_strerror(nullptr) reports the failure of that
  // last open.
  file_ = sf_open(path.c_str(), SFM_READ, &info);
  if (!file_) {
    throw AudioFileError(Kind::notAudio,
                         path + " is not a readable audio file (" + sf_strerror(nullptr) + ")");
  }
  // A throwing constructor runs no destructor, so the handle is closed here before the throw.
  if (info.channels < 1 || info.samplerate < 1) {
    sf_close(file_);
    file_ = nullptr;
    throw AudioFileError(Kind::notAudio, path + ": malformed audio header");
  }
  format_.sampleRate = info.samplerate;
  format_.channels = info.channels;
  format_.encoding = encodingOf(info.format);
  format_.nativeFormat = info.format;
  frames_ = info.frames;
}

SndfileReader::~SndfileReader() {
  if (file_) sf_close(file_);
}

std::size_t SndfileReader::read(double* dest, std::size_t frames) {
  const sf_count_t got = sf_readf_double(file_, dest, static_cast<sf_count_t>(frames));
  // A short count alone means the end of the file. Only a negative count, or zero with an error
  // set, is a failure.
  if (got < 0 || (got == 0 && sf_error(file_) != SF_ERR_NO_ERROR)) {
    throw AudioFileError(Kind::readFailed, std::string("read error: ") + sf_strerror(file_));
  }
  return static_cast<std::size_t>(got);
}

}  // namespace plughost
