// Header layout and sample encoding of the built-in WAV writer. PCM files carry the 16-byte
// format chunk; float files the 18-byte one and a fact chunk, as the format asks of non-PCM data.
#include "host/audio/wav_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "host/audio/audio_file_error.h"
#include "host/audio/wav_layout.h"

namespace plughost {

namespace {

using Kind = AudioFileError::Kind;

// 44 bytes are the 12-byte RIFF header, the fmt chunk of 8 + 16 bytes and the 8-byte data chunk
// header.
constexpr std::uint32_t kPcmHeaderBytes = 44;
// The float header adds two bytes to the fmt body for the extension size, plus a 12-byte fact
// chunk: 12 + 26 + 12 + 8 = 58.
constexpr std::uint32_t kFloatHeaderBytes = 58;

}  // namespace

WavWriter::WavWriter(const std::string& path, const AudioFormat& format)
    : path_(path), format_(format) {
  switch (format.encoding) {
    case SampleEncoding::pcm16:
      bytesPerSample_ = 2;
      break;
    case SampleEncoding::pcm24:
      bytesPerSample_ = 3;
      break;
    case SampleEncoding::float32:
      bytesPerSample_ = 4;
      break;
    case SampleEncoding::other:
      throw AudioFileError(Kind::unsupported, "WAV output supports pcm16, pcm24 and float only");
  }
  // Block align goes in a 16-bit field, so the channel count is capped at 65535 divided by the
  // sample size; for pcm24 that is 21845 channels.
  if (format.channels < 1 || format.channels > 0xFFFF / bytesPerSample_ || format.sampleRate < 1 ||
      static_cast<std::uint32_t>(format.sampleRate) > wav::kMaxSampleRate) {
    throw AudioFileError(Kind::unsupported, "WAV output cannot hold this channel count or rate");
  }
  // The header size depends only on the encoding, so finish can rewrite the header in place over
  // the same bytes.
  headerBytes_ = format.encoding == SampleEncoding::float32 ? kFloatHeaderBytes : kPcmHeaderBytes;
  file_.reset(std::fopen(path.c_str(), "wb"));
  if (!file_) {
    throw AudioFileError(Kind::cannotOpen,
                         "cannot create " + path + ": " + std::generic_category().message(errno));
  }
  // This first header carries zero data and frame counts; finish writes it again once the totals
  // are known.
  writeHeader();
}

void WavWriter::writeHeader() {
  const bool isFloat = format_.encoding == SampleEncoding::float32;
  const auto blockAlign = static_cast<std::uint32_t>(format_.channels * bytesPerSample_);
  // The RIFF size counts everything after its own 8 bytes, the pad byte included. For example 3
  // frames of mono pcm24 give 9 data bytes, one pad byte and 44 - 8 + 9 + 1 = 46.
  const std::uint64_t pad = dataBytes_ & 1u;
  unsigned char h[kFloatHeaderBytes] = {};
  unsigned char* p = h;
  std::copy_n("RIFF", 4, p);
  wav::putU32(p + 4, static_cast<std::uint32_t>(headerBytes_ - 8 + dataBytes_ + pad));
  std::copy_n("WAVE", 4, p + 8);
  std::copy_n("fmt ", 4, p + 12);
  wav::putU32(p + 16, isFloat ? 18 : 16);
  wav::putU16(p + 20, isFloat ? wav::kFormatFloat : wav::kFormatPcm);
  wav::putU16(p + 22, static_cast<std::uint32_t>(format_.channels));
  wav::putU32(p + 24, static_cast<std::uint32_t>(format_.sampleRate));
  wav::putU32(p + 28, static_cast<std::uint32_t>(format_.sampleRate) * blockAlign);
  wav::putU16(p + 32, blockAlign);
  wav::putU16(p + 34, static_cast<std::uint32_t>(bytesPerSample_ * 8));
  p += 36;
  if (isFloat) {
    wav::putU16(p, 0);  // no extension bytes
    std::copy_n("fact", 4, p + 2);
    wav::putU32(p + 6, 4);
    wav::putU32(p + 10, static_cast<std::uint32_t>(frames_));
    p += 14;
  }
  std::copy_n("data", 4, p);
  wav::putU32(p + 4, static_cast<std::uint32_t>(dataBytes_));
  if (std::fwrite(h, 1, headerBytes_, file_.get()) != headerBytes_) {
    throw AudioFileError(Kind::writeFailed, "cannot write " + path_);
  }
}

void WavWriter::write(const double* frames, std::size_t count) {
  if (!file_) throw AudioFileError(Kind::writeFailed, "write after finish: " + path_);
  if (count == 0) return;
  const std::size_t samples = count * static_cast<std::size_t>(format_.channels);
  // Sizes are worked in 64 bits so that the limit check below cannot wrap.
  const std::uint64_t bytes = samples * static_cast<std::uint64_t>(bytesPerSample_);
  // The RIFF size field must hold header, data and the pad byte.
  if (dataBytes_ + bytes + headerBytes_ + 1 > 0xFFFFFFFFull) {
    throw AudioFileError(Kind::writeFailed, path_ + ": output passes the 4 GiB limit of WAV files");
  }
  raw_.resize(static_cast<std::size_t>(bytes));
  unsigned char* p = raw_.data();
  switch (format_.encoding) {
    case SampleEncoding::pcm16:
      for (std::size_t i = 0; i < samples; ++i, p += 2) wav::encodePcm16(p, frames[i]);
      break;
    case SampleEncoding::pcm24:
      for (std::size_t i = 0; i < samples; ++i, p += 3) wav::encodePcm24(p, frames[i]);
      break;
    case SampleEncoding::float32:
    case SampleEncoding::other:
      for (std::size_t i = 0; i < samples; ++i, p += 4) wav::encodeFloat32(p, frames[i]);
      break;
  }
  if (std::fwrite(raw_.data(), 1, raw_.size(), file_.get()) != raw_.size()) {
    throw AudioFileError(Kind::writeFailed,
                         "cannot write " + path_ + ": " + std::generic_category().message(errno));
  }
  dataBytes_ += bytes;
  frames_ += count;
}

void WavWriter::finish() {
  if (!file_) return;
  std::FILE* f = file_.get();
  bool ok = true;
  // An odd data size gets its pad byte before the header is rewritten, matching the pad counted in
  // the RIFF size.
  if (dataBytes_ & 1u) ok = std::fputc(0, f) != EOF;
  ok = ok && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    try {
      // writeHeader throws on a short write. That is caught, so the file is still flushed and
      // closed before the single error below.
      writeHeader();
    } catch (const AudioFileError&) {
      ok = false;
    }
  }
  // fflush comes before the && so that it runs even after an earlier failure.
  ok = std::fflush(f) == 0 && ok;
  // fclose reports what the buffered writes could not do (a full disk, for one).
  ok = std::fclose(file_.release()) == 0 && ok;
  if (!ok) throw AudioFileError(Kind::writeFailed, "cannot complete " + path_);
}

}  // namespace plughost
