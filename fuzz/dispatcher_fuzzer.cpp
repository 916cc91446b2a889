// The effects through their record, as a host drives them: a script of requests with any
// opcode, index, value and float, where a pointer argument is always a well-formed buffer of the
// interface's size for that request (the host's side of the contract), interleaved with
// parameter changes and process calls of either precision, in place or not. Opened first and
// closed last, as every host does.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "effects/dravimo.h"
#include "effects/lunivex.h"
#include "fuzz/byte_reader.h"
#include "fuzz/fuzz_target.h"
#include "gui/platform/resources.h"
#include "shell/module_instance.h"

namespace {

VstIntPtr VSTCALLBACK host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

const char kAnchor = 0;

constexpr VstInt32 kMaxFrames = 600;

// Big enough for every structure and text of the interface; zeroed, so that pointers inside
// structures are null and counts are 0.
struct alignas(16) Buffer {
  std::uint8_t bytes[8192];
};

void request(AEffect* e, ByteReader& in) {
  const auto opcode = in.take<std::int16_t>();
  const auto index = in.take<VstInt32>();
  auto value = static_cast<VstIntPtr>(in.take<VstInt32>());
  const auto opt = in.take<float>();
  if (opcode == effOpen || opcode == effClose) return;  // first and last only
  auto buffer = std::make_unique<Buffer>();
  Buffer second{};
  void* ptr = buffer->bytes;
  switch (opcode) {
    case effSetProgramName:  // the host sends at most 23 characters and a terminator
    case effCanDo:
    case effString2Parameter: {
      const std::string text = in.text(opcode == effSetProgramName ? 23 : 255);
      std::memcpy(buffer->bytes, text.data(), text.size());
      break;
    }
    case effSetChunk: {  // value: the chunk's size, within the buffer
      const std::string bytes = in.text(sizeof buffer->bytes);
      std::memcpy(buffer->bytes, bytes.data(), bytes.size());
      value = static_cast<VstIntPtr>(bytes.size());
      break;
    }
    case effSetSpeakerArrangement:  // value and ptr: an input and an output arrangement
    case effGetSpeakerArrangement:
      value = reinterpret_cast<VstIntPtr>(second.bytes);
      break;
    case effOfflineNotify:  // value: counts of the arrays at ptr; none here
    case effOfflinePrepare:
    case effOfflineRun:
    case effProcessVarIo:
      value = 0;
      break;
    case effEditOpen:  // no host window: the parent is null
      ptr = nullptr;
      break;
    default:
      break;
  }
  e->dispatcher(e, opcode, index, value, ptr, opt);
}

template <class Sample>
void process(AEffect* e, ByteReader& in) {
  const auto frames = static_cast<VstInt32>(in.take<std::int16_t>() % (kMaxFrames + 1));
  const bool inPlace = in.take<std::uint8_t>() & 1;
  std::vector<Sample> a(kMaxFrames), b(kMaxFrames), c(kMaxFrames), d(kMaxFrames);
  for (VstInt32 i = 0; i < kMaxFrames; ++i) {
    a[static_cast<std::size_t>(i)] = static_cast<Sample>(in.take<std::int8_t>()) / 128;
    b[static_cast<std::size_t>(i)] = static_cast<Sample>(i % 7) / 8;
  }
  Sample* inputs[2] = {a.data(), b.data()};
  Sample* outputs[2] = {inPlace ? a.data() : c.data(), inPlace ? b.data() : d.data()};
  if constexpr (sizeof(Sample) == sizeof(float)) {
    e->processReplacing(e, inputs, outputs, frames);
  } else {
    e->processDoubleReplacing(e, inputs, outputs, frames);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The images the editor loads are this program's own resources.
  gModuleInstance = QGUI::platform::moduleContaining(static_cast<const void*>(&kAnchor));
  ByteReader in(data, size);
  AudioEffect* effect = nullptr;
  if (in.take<std::uint8_t>() & 1) {
    effect = new Dravimo(host);
  } else {
    effect = new Lunivex(host);
  }
  AEffect* e = effect->getEffectRecord();
  e->dispatcher(e, effOpen, 0, 0, nullptr, 0.0f);
  for (int step = 0; step < 64 && !in.empty(); ++step) {
    switch (in.take<std::uint8_t>() % 5) {
      case 0:
      case 1:
        request(e, in);
        break;
      case 2: {
        const auto index = in.take<VstInt32>();
        e->setParameter(e, index, in.take<float>());
        e->getParameter(e, index);
        break;
      }
      case 3:
        process<float>(e, in);
        break;
      case 4:
        process<double>(e, in);
        break;
    }
  }
  e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);  // deletes the effect
  return 0;
}
