// A small plug-in for the host's tests, built straight on the record so that every field is
// under the test's control. The build exports fixtureEntry as "VSTPluginMain" (the probe) or as
// "main" only (the legacy build, FIXTURE_LEGACY=1: accumulating process only, no double
// precision, no indexed program names). The probe asks the host from inside its entry with a
// null record, logs every request it receives (fixtureRequests, process-wide so the log
// survives effClose), passes audio through or writes a frame counter, and makes an automated
// edit when asked through effVendorSpecific; it keeps its values in chunks. The unsafe build
// (FIXTURE_UNSAFE=1) is the probe with the faults the validator must find: it allocates while it
// processes, dies on a process call with fewer than no frames, hangs when asked for its tail,
// saves and loads chunks carelessly, applies parameters a block late, and more (see run()).
// FIXTURE_EDITOR=1 adds an editor without a window of its own: the probe's follows the host,
// the unsafe one does not and dies when opened before the first resume.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "shell/aeffect.h"

#if defined(_WIN32)
#include <windows.h>
#define FIXTURE_EXPORT __declspec(dllexport)
#else
#define FIXTURE_EXPORT __attribute__((visibility("default")))
#endif

namespace {

constexpr bool kLegacy = FIXTURE_LEGACY != 0;
#if defined(FIXTURE_UNSAFE)
constexpr bool kUnsafe = FIXTURE_UNSAFE != 0;
#else
constexpr bool kUnsafe = false;
#endif
#if defined(FIXTURE_EDITOR)
constexpr bool kEditor = FIXTURE_EDITOR != 0;
#else
constexpr bool kEditor = false;
#endif

std::vector<VstInt32> gRequests;

// What the entry was told when it asked with a null record.
struct EntryAnswers {
  VstIntPtr version, blockSize, sampleRate, canDoSizeWindow, vendorVersion;
  char vendor[64];
  char product[64];
} gEntryAnswers;

constexpr VstInt32 kVendorAutomate = qlnFourCC('a', 'u', 't', 'o');
constexpr double kCounterStep = 1.0 / 1048576.0;  // exact in float below 2^24 frames

struct Probe {
  AEffect record{};
  audioMasterCallback host = nullptr;
  float params[2] = {0.0f, 0.0f};  // 0: mode (>= 0.5: output 2 is a frame counter); 1: level
  VstInt32 program = 0;
  float applied[2] = {0.0f, 0.0f};  // the values the last process call used
  VstInt32 chunkSaves = 0;
  VstIntPtr blockSize = 0;
  VstIntPtr resumedBlock = 0;  // the block size when mains went on
  bool on = false;
  bool rateChangedWhileOn = false;
  std::atomic<int> setting{0};  // setParameter calls under way
  std::atomic<bool> torn{false};
  unsigned char chunk[16] = {};  // what effGetChunk hands out: magic, program, two values
  VstInt32 largestBlock = 0;     // largest frame count seen in one process call
  double frames = 0;             // frames processed since mains on
  bool everResumed = false;
  float shown[2] = {0.0f, 0.0f};  // what the editor shows
};

Probe* self(AEffect* e) {
  return static_cast<Probe*>(e->object);
}

void copyText(void* ptr, const char* text, std::size_t capacity) {
  std::strncpy(static_cast<char*>(ptr), text, capacity - 1);
  static_cast<char*>(ptr)[capacity - 1] = '\0';
}

const char* const kProgramNames[3] = {"Alpha", "Beta", "Gamma"};

VstIntPtr VSTCALLBACK dispatch(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                               void* ptr, float opt) {
  Probe* p = self(e);
  gRequests.push_back(opcode);
  switch (opcode) {
    case effClose:
      delete p;
      return 1;
    case effMainsChanged:
      p->frames = 0;
      p->on = value != 0;
      p->everResumed = p->everResumed || p->on;
      p->resumedBlock = p->blockSize;
      return 0;
    case effSetBlockSize:
      p->blockSize = value;
      return 0;
    case effSetSampleRate:
      if (p->on) p->rateChangedWhileOn = true;
      return 0;
    case effSetProgram:
      p->program = static_cast<VstInt32>(value) % 3;
      return 0;
    case effGetProgram:
      return p->program;
    case effGetProgramName:
      copyText(ptr, kProgramNames[p->program], 24);
      return 0;
    case effGetProgramNameIndexed:
      if (kLegacy || index < 0 || index >= 3) return 0;
      copyText(ptr, kProgramNames[index], 24);
      return 1;
    case effGetParamName:
      copyText(ptr, index == 0 ? "Mode" : "Level", 9);
      return 0;
    case effGetParamLabel:
      copyText(ptr, index == 0 ? "" : "dB", 9);
      return 0;
    case effGetParamDisplay:
      if (kUnsafe && index == 1) {
        // Written in the host's locale: a comma under some.
        std::snprintf(static_cast<char*>(ptr), 9, "%.2f", static_cast<double>(p->params[1]));
        return 0;
      }
      copyText(ptr, p->params[index & 1] >= 0.5f ? "high" : "low", 9);
      return 0;
    case effString2Parameter:
      if (!ptr || index < 0 || index >= 2) return 0;
      if (kUnsafe && index == 1) {
        // Reads only a decimal point, whatever the locale wrote.
        const char* text = static_cast<const char*>(ptr);
        float v = 0.0f;
        for (; *text >= '0' && *text <= '9'; ++text) v = v * 10 + static_cast<float>(*text - '0');
        if (*text == '.') {
          for (float place = 0.1f; *++text >= '0' && *text <= '9'; place /= 10) {
            v += place * static_cast<float>(*text - '0');
          }
        }
        p->params[1] = v;
        return 1;
      }
      p->params[index] = std::strcmp(static_cast<const char*>(ptr), "high") == 0 ? 0.75f : 0.25f;
      return 1;
    case effGetEffectName:
      copyText(ptr, "Probe", 32);
      return 1;
    case effGetVendorString:
      copyText(ptr, "Fixture \xE9t\xE9 \"q\"", 64);
      return 1;
    case effGetProductString:
      copyText(ptr, "Probe product", 64);
      return 1;
    case effGetVendorVersion:
      return 7;
    case effGetVstVersion:
      return 2400;
    case effGetPlugCategory:
      return kPlugCategEffect;
    case effGetChunk: {
      // The unsafe build saves the values of the last block, not those set since, and stamps
      // every save, so that no two are alike.
      const float* values = kUnsafe ? p->applied : p->params;
      std::memcpy(p->chunk, "PRBC", 4);
      const VstInt32 stamp = kUnsafe ? ++p->chunkSaves : p->program;
      std::memcpy(p->chunk + 4, &stamp, 4);
      std::memcpy(p->chunk + 8, values, 8);
      *static_cast<void**>(ptr) = p->chunk;
      return sizeof p->chunk;
    }
    case effSetChunk: {
      float values[2] = {0.0f, 0.0f};
      if (kUnsafe) {
        // Takes whatever comes, and forgets the mode.
        if (ptr && value > 8) {
          std::memcpy(&values[1], static_cast<char*>(ptr) + 12, 4);
        } else {
          values[1] = 0.0f / static_cast<float>(value);  // a share of the length, even of none
        }
        p->params[1] = values[1];
        return 1;
      }
      if (!ptr || value != 16 || std::memcmp(ptr, "PRBC", 4) != 0) return 0;
      std::memcpy(values, static_cast<char*>(ptr) + 8, 8);
      for (const float v : values) {
        if (!(v >= 0.0f && v <= 1.0f)) return 0;
      }
      VstInt32 program = 0;
      std::memcpy(&program, static_cast<char*>(ptr) + 4, 4);
      if (program < 0 || program >= 3) return 0;
      std::memcpy(p->params, values, 8);
      p->program = program;
      return 1;
    }
    case effEditGetRect: {
      static ERect rect{0, 0, 100, 200};
      *static_cast<ERect**>(ptr) = &rect;
      return 1;
    }
    case effEditOpen:
      // The unsafe editor sizes its meters at the first resume, and dies without them.
      if (kUnsafe && !p->everResumed) __builtin_trap();
      std::memcpy(p->shown, p->params, sizeof p->shown);
      return 1;
    case effEditIdle:
      // The unsafe editor does not follow the host: it writes what it shows back.
      std::memcpy(kUnsafe ? p->params : p->shown, kUnsafe ? p->shown : p->params, sizeof p->shown);
      return 1;
    case effGetTailSize:
      // The unsafe build hangs here, for the validator's time limit.
      while (kUnsafe) std::this_thread::sleep_for(std::chrono::seconds(1));
      return 0;
    case effCanBeAutomated:
      return index == 1;
    case effCanDo:
      return std::strcmp(static_cast<const char*>(ptr), "bypass") == 0 ? 1 : -1;
    case effVendorSpecific:
      // An edit as an editor makes it: begin, set and report, end.
      if (index == kVendorAutomate && p->host) {
        const auto param = static_cast<VstInt32>(value);
        p->host(e, audioMasterBeginEdit, param, 0, nullptr, 0.0f);
        p->params[param & 1] = opt;
        p->host(e, audioMasterAutomate, param, 0, nullptr, opt);
        p->host(e, audioMasterEndEdit, param, 0, nullptr, 0.0f);
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

void VSTCALLBACK setParameter(AEffect* e, VstInt32 index, float value) {
  Probe* p = self(e);
  if (kUnsafe) {
    // A plug-in whose parameter path is not safe to enter twice at once: the overlap is noticed
    // (and held on to for a moment, so that overlaps happen) and its audio breaks.
    if (p->setting.fetch_add(1) > 0) p->torn = true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(20);
    while (std::chrono::steady_clock::now() < until) {
    }
  }
  if (index >= 0 && index < 2) p->params[index] = value;
  if (kUnsafe) p->setting.fetch_sub(1);
}

float VSTCALLBACK getParameter(AEffect* e, VstInt32 index) {
  return index >= 0 && index < 2 ? self(e)->params[index] : 0.0f;
}

template <typename T>
void run(AEffect* e, T** inputs, T** outputs, VstInt32 frames, bool accumulate) {
  Probe* p = self(e);
  if (kUnsafe) {
    if (frames < 0) __builtin_trap();
    // Through a volatile pointer, so that the compiler keeps the allocation.
    static void* volatile block = nullptr;
    block = std::malloc(16);
    std::free(block);
  }
  if (frames > p->largestBlock) p->largestBlock = frames;
  // The unsafe build: the mode of the block before, only as many frames as announced at resume,
  // and broken audio at a level of exactly 1, after overlapping parameter calls or after a rate
  // change without a suspend.
  const bool counter = (kUnsafe ? p->applied[0] : p->params[0]) >= 0.5f;
  const bool broken = kUnsafe && (p->params[1] == 1.0f || p->torn || p->rateChangedWhileOn);
  const VstInt32 done = kUnsafe && p->resumedBlock > 0 && frames > p->resumedBlock
                            ? static_cast<VstInt32>(p->resumedBlock)
                            : frames;
  p->applied[0] = p->params[0];
  p->applied[1] = p->params[1];
  for (VstInt32 i = 0; i < frames; ++i) {
    const T a = i < done ? inputs[0][i] : T(0);
    T b = counter ? static_cast<T>(p->frames * kCounterStep) : inputs[1][i];
    if (broken) b = std::numeric_limits<T>::quiet_NaN();
    if (i >= done) b = T(0);
    outputs[0][i] = accumulate ? outputs[0][i] + a : a;
    outputs[1][i] = accumulate ? outputs[1][i] + b : b;
    p->frames += 1;
  }
  // The unsafe build uses the host's inputs as scratch space when they are not its outputs.
  for (int c = 0; kUnsafe && c < 2; ++c) {
    if (inputs[c] == outputs[0] || inputs[c] == outputs[1]) continue;
    for (VstInt32 i = 0; i < frames; ++i) inputs[c][i] = T(0);
  }
}

void VSTCALLBACK processReplacing(AEffect* e, float** in, float** out, VstInt32 frames) {
  run(e, in, out, frames, false);
}
void VSTCALLBACK processAccumulating(AEffect* e, float** in, float** out, VstInt32 frames) {
  run(e, in, out, frames, true);
}
void VSTCALLBACK processDouble(AEffect* e, double** in, double** out, VstInt32 frames) {
  run(e, in, out, frames, false);
}

}  // namespace

extern "C" {

FIXTURE_EXPORT const std::vector<VstInt32>* fixtureRequests() {
  return &gRequests;
}
FIXTURE_EXPORT const EntryAnswers* fixtureEntryAnswers() {
  return &gEntryAnswers;
}
FIXTURE_EXPORT VstInt32 fixtureLargestBlock(AEffect* e) {
  return self(e)->largestBlock;
}

FIXTURE_EXPORT AEffect* VSTCALLBACK fixtureEntry(audioMasterCallback host) {
  // Real plug-ins ask for the rate and block size before they have a record to pass.
  gEntryAnswers.version = host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f);
  gEntryAnswers.blockSize = host(nullptr, audioMasterGetBlockSize, 0, 0, nullptr, 0.0f);
  gEntryAnswers.sampleRate = host(nullptr, audioMasterGetSampleRate, 0, 0, nullptr, 0.0f);
  gEntryAnswers.canDoSizeWindow =
      host(nullptr, audioMasterCanDo, 0, 0, const_cast<char*>("sizeWindow"), 0.0f);
  gEntryAnswers.vendorVersion = host(nullptr, audioMasterGetVendorVersion, 0, 0, nullptr, 0.0f);
  host(nullptr, audioMasterGetVendorString, 0, 0, gEntryAnswers.vendor, 0.0f);
  host(nullptr, audioMasterGetProductString, 0, 0, gEntryAnswers.product, 0.0f);

#if defined(_WIN32)
  // The unsafe build makes the whole process DPI-aware, as some editors do for themselves, and
  // switches the host's thread to another awareness without switching it back. Where the
  // process was aware before (wine makes every process per-monitor aware), only the thread's
  // change shows.
  if (kUnsafe) {
    ::SetProcessDPIAware();
    using Get = void*(WINAPI*)();
    using Set = void*(WINAPI*)(void*);
    using AwarenessOf = int(WINAPI*)(void*);
    HMODULE user32 = ::GetModuleHandleA("user32.dll");
    const auto get = reinterpret_cast<Get>(
        reinterpret_cast<void*>(::GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
    const auto set = reinterpret_cast<Set>(
        reinterpret_cast<void*>(::GetProcAddress(user32, "SetThreadDpiAwarenessContext")));
    const auto awarenessOf = reinterpret_cast<AwarenessOf>(
        reinterpret_cast<void*>(::GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    if (get && set && awarenessOf) {
      // -1 and -2 are the unaware and system-aware contexts.
      const bool unaware = awarenessOf(get()) == 0;
      set(reinterpret_cast<void*>(static_cast<std::intptr_t>(unaware ? -2 : -1)));
    }
  }
#endif
  Probe* p = new Probe;
  p->host = host;
  AEffect& r = p->record;
  r.magic = kEffectMagic;
  r.dispatcher = dispatch;
  r.setParameter = setParameter;
  r.getParameter = getParameter;
  r.numPrograms = 3;
  r.numParams = 2;
  r.numInputs = 2;
  r.numOutputs = 2;
  r.object = p;
  r.uniqueID = qlnFourCC('P', 'r', 'b', 'e');
  r.version = 3;
  r.ioRatio = 1.0f;
  r.initialDelay = 5;
  r.process = processAccumulating;
  if (!kLegacy) {
    r.flags = effFlagsCanReplacing | effFlagsCanDoubleReplacing | effFlagsProgramChunks |
              (kEditor ? effFlagsHasEditor : 0);
    r.processReplacing = processReplacing;
    r.processDoubleReplacing = processDouble;
  }
  return &r;
}

}  // extern "C"
