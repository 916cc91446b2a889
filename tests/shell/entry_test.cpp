// The exported entry and the record it hands out: the version question, the factory, the record's
// values and entries, and the end of an effect through effClose.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "shell/module_instance.h"
#include "shell_test_support.h"

// Declared here by hand so the tests call the exported entry the way a host does, passing only a
// host callback and getting a record pointer back.
extern "C" AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback audioMaster);

namespace shelltest {

// What this binary's factory does; the entry is its only caller.
int gFactoryCalls = 0;
// When true, the factory below returns null, so the entry's handling of a failed factory can be
// checked.
bool gFactoryMakesNothing = false;
// When false, the effect is made without an editor, which changes what effClose destroys.
bool gFactoryAttachesEditor = true;

}  // namespace shelltest

// The factory the entry calls. Defining it in the test binary lets each test count the calls and
// choose between a null result, an effect alone, or an effect with an editor.
AudioEffect* createEffect(audioMasterCallback audioMaster) {
  using namespace shelltest;
  // Counted before the early return, so a null result still shows up as one call.
  ++gFactoryCalls;
  if (gFactoryMakesNothing) return nullptr;
  auto* effect = new RecordingEffect(audioMaster);
  // The editor is neither stored nor deleted here; the close tests show it is destroyed when its
  // effect is closed.
  if (gFactoryAttachesEditor) new RecordingEditor(effect);
  return effect;
}

namespace shelltest {
namespace {

// Each test starts with reset factory settings and an empty journal, and closes its record through
// the same dispatcher entry a host would use.
class EntryTest : public ::testing::Test {
 protected:
  // The factory flags and the journal live at namespace scope and outlive each test, so they are
  // reset here to keep one test's settings or entries from leaking into the next.
  void SetUp() override {
    gFactoryCalls = 0;
    gFactoryMakesNothing = false;
    gFactoryAttachesEditor = true;
    gJournal.clear();
  }
  void TearDown() override { gJournal.clear(); }

  // Every test that gets a record from the entry ends with this, so the effect and its editor are
  // destroyed.
  static void closeEffect(AEffect* record) {
    record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f);
  }

  // One fresh host per test; its calls list is what the checks read after the static
  // RecordingHost::callback is passed to the entry.
  RecordingHost host;
};

// The entry's first host call is the version question, sent before any record exists, so its
// effect pointer is null and every other argument is zero.
TEST_F(EntryTest, AsksTheHostVersionFirstWithoutARecord) {
  AEffect* record = VSTPluginMain(&RecordingHost::callback);
  ASSERT_NE(record, nullptr);
  // Exactly one call, so building the effect and its editor sends nothing to the host.
  ASSERT_EQ(host.calls.size(), 1u);
  EXPECT_EQ(host.calls[0].effect, nullptr);
  EXPECT_EQ(host.calls[0].opcode, audioMasterVersion);
  EXPECT_EQ(host.calls[0].index, 0);
  EXPECT_EQ(host.calls[0].value, 0);
  EXPECT_EQ(host.calls[0].ptr, nullptr);
  EXPECT_EQ(host.calls[0].opt, 0.0f);
  EXPECT_EQ(gFactoryCalls, 1);
  closeEffect(record);
}

// A host that answers the version question with zero gets no effect, and the factory is never run.
TEST_F(EntryTest, HostVersionZeroGivesNullAndMakesNothing) {
  host.answers[audioMasterVersion] = 0;
  EXPECT_EQ(VSTPluginMain(&RecordingHost::callback), nullptr);
  EXPECT_EQ(gFactoryCalls, 0);
}

// With no callback the entry stops before asking anything or calling the factory.
TEST_F(EntryTest, NoCallbackGivesNullAndMakesNothing) {
  EXPECT_EQ(VSTPluginMain(nullptr), nullptr);
  EXPECT_EQ(gFactoryCalls, 0);
}

// The factory is called once and its null result is passed on as a null record.
TEST_F(EntryTest, FactoryMakingNothingGivesNull) {
  gFactoryMakesNothing = true;
  EXPECT_EQ(VSTPluginMain(&RecordingHost::callback), nullptr);
  EXPECT_EQ(gFactoryCalls, 1);
}

TEST_F(EntryTest, RecordCarriesTheMagicAndPointsBackAtItsObject) {
  AEffect* record = VSTPluginMain(&RecordingHost::callback);
  ASSERT_NE(record, nullptr);
  // The first four bytes are compared one by one, so what is pinned is their order in memory
  // rather than an integer read in the machine's byte order.
  unsigned char bytes[4];
  std::memcpy(bytes, record, 4);
  EXPECT_EQ(bytes[0], 0x50);
  EXPECT_EQ(bytes[1], 0x74);
  EXPECT_EQ(bytes[2], 0x73);
  EXPECT_EQ(bytes[3], 0x56);
  // object is cast back to AudioEffect here, so it must point at the AudioEffect part of the
  // effect, and that part's record must be this one.
  auto* effect = static_cast<AudioEffect*>(record->object);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->getEffectRecord(), record);
  // The record lies inside its object.
  const auto object = reinterpret_cast<std::uintptr_t>(effect);
  const auto at = reinterpret_cast<std::uintptr_t>(record);
  EXPECT_GT(at, object);
  EXPECT_LE(at + sizeof(AEffect), object + sizeof(RecordingEffect));
  closeEffect(record);
}

TEST_F(EntryTest, EveryCallMakesAnIndependentEffect) {
  AEffect* first = VSTPluginMain(&RecordingHost::callback);
  AEffect* second = VSTPluginMain(&RecordingHost::callback);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Distinct records and objects show the entry builds a new effect on every call instead of
  // reusing one.
  EXPECT_NE(first, second);
  EXPECT_NE(first->object, second->object);
  EXPECT_EQ(gFactoryCalls, 2);
  gJournal.clear();  // the version questions
  // effSetProgram carries the program number in value; only the first effect's journal entry
  // appears.
  first->dispatcher(first, effSetProgram, 0, 3, nullptr, 0.0f);
  EXPECT_EQ(gJournal, std::vector<std::string>{"setProgram(3)"});
  closeEffect(first);
  gJournal.clear();
  // The second lives on after the first is gone.
  EXPECT_EQ(second->dispatcher(second, effIdentify, 0, 0, nullptr, 0.0f), 0x4E764566);
  closeEffect(second);
}

// effClose answers 1, runs the effect's close, then destroys it; the journal order shows the
// effect's destructor starts before the editor's.
TEST_F(EntryTest, CloseRunsCloseThenDestroysEffectAndEditor) {
  AEffect* record = VSTPluginMain(&RecordingHost::callback);
  ASSERT_NE(record, nullptr);
  gJournal.clear();  // the version question
  EXPECT_EQ(record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f), 1);
  EXPECT_EQ(gJournal, (std::vector<std::string>{"close", "~effect", "~editor"}));
}

// Without an editor the same path runs, and the journal simply lacks the editor's entry.
TEST_F(EntryTest, CloseWithoutAnEditorDestroysTheEffect) {
  gFactoryAttachesEditor = false;
  AEffect* record = VSTPluginMain(&RecordingHost::callback);
  ASSERT_NE(record, nullptr);
  gJournal.clear();  // the version question
  EXPECT_EQ(record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f), 1);
  EXPECT_EQ(gJournal, (std::vector<std::string>{"close", "~effect"}));
}

// Each function pointer in the record forwards its arguments to the matching method of the object,
// in call order.
TEST_F(EntryTest, RecordEntriesReachTheObject) {
  AEffect* record = VSTPluginMain(&RecordingHost::callback);
  ASSERT_NE(record, nullptr);
  gJournal.clear();  // the version question
  // Only the addresses are used; the journal prints them as A and B, so the check shows the
  // buffers pass through unchanged.
  auto* inputs = reinterpret_cast<float**>(gBufferA);
  auto* outputs = reinterpret_cast<float**>(gBufferB);
  record->setParameter(record, 1, 0.5f);
  // 0.75 differs from the 0.5 just set, so the entry returns the object's answer rather than
  // echoing its argument.
  EXPECT_EQ(record->getParameter(record, 1), 0.75f);
  record->process(record, inputs, outputs, 32);
  record->processReplacing(record, inputs, outputs, 64);
  // A frame count of zero is still forwarded rather than dropped.
  record->processDoubleReplacing(record, reinterpret_cast<double**>(gBufferA),
                                 reinterpret_cast<double**>(gBufferB), 0);
  EXPECT_EQ(gJournal, (std::vector<std::string>{"setParameter(1,0.5)", "getParameter(1)",
                                                "process(A,B,32)", "processReplacing(A,B,64)",
                                                "processDoubleReplacing(A,B,0)"}));
  closeEffect(record);
}

// A record the host made up or already closed has no owner; its entries do nothing.
TEST(RecordEntries, RecordWithoutOwnerIsIgnored) {
  TestEffect effect(nullptr);
  // A copy is used so the real effect's record keeps its object and the effect is destroyed
  // normally at scope end.
  AEffect orphan = *effect.getEffectRecord();
  orphan.object = nullptr;
  // With object null every entry returns zero or does nothing, including effClose, which therefore
  // destroys nothing.
  EXPECT_EQ(orphan.dispatcher(&orphan, effClose, 0, 0, nullptr, 0.0f), 0);
  EXPECT_EQ(orphan.dispatcher(&orphan, effIdentify, 0, 0, nullptr, 0.0f), 0);
  EXPECT_EQ(orphan.getParameter(&orphan, 0), 0.0f);
  orphan.setParameter(&orphan, 0, 1.0f);
  orphan.processReplacing(&orphan, nullptr, nullptr, 16);
  // A null record pointer is handled the same way as a record without an owner.
  EXPECT_EQ(orphan.dispatcher(nullptr, effIdentify, 0, 0, nullptr, 0.0f), 0);
}

// TestEffect's default process, reached through the record entry, must not write to the outputs,
// which stay at the 9 they were filled with.
TEST(RecordEntries, AccumulatingProcessLeavesTheOutputsAlone) {
  TestEffect effect(nullptr);
  float in[2][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  float out[2][4] = {{9, 9, 9, 9}, {9, 9, 9, 9}};
  float* inputs[2] = {in[0], in[1]};
  float* outputs[2] = {out[0], out[1]};
  AEffect* record = effect.getEffectRecord();
  record->process(record, inputs, outputs, 4);
  record->processDoubleReplacing(record, nullptr, nullptr, 4);  // the default does nothing
  // Every sample of both output channels is checked, so a write to any one of them would show.
  for (auto& channel : out)
    for (float sample : channel) EXPECT_EQ(sample, 9.0f);
}

// With no callback, 16 programs and 2 parameters, the constructor fills every field of the record,
// including one input, two outputs and only the replacing flag.
TEST(Record, ConstructorFillsTheRecord) {
  TestEffect effect(nullptr, 16, 2);
  const AEffect& r = *effect.getEffectRecord();
  EXPECT_EQ(r.magic, 0x56737450);
  EXPECT_NE(r.dispatcher, nullptr);
  EXPECT_NE(r.process, nullptr);
  EXPECT_NE(r.setParameter, nullptr);
  EXPECT_NE(r.getParameter, nullptr);
  EXPECT_NE(r.processReplacing, nullptr);
  EXPECT_NE(r.processDoubleReplacing, nullptr);
  EXPECT_EQ(r.numPrograms, 16);
  EXPECT_EQ(r.numParams, 2);
  EXPECT_EQ(r.numInputs, 1);
  EXPECT_EQ(r.numOutputs, 2);
  // effFlagsCanReplacing is the only flag set by default; the editor flag is absent because no
  // editor is attached.
  EXPECT_EQ(r.flags, effFlagsCanReplacing);
  EXPECT_EQ(r.resvd1, 0);
  EXPECT_EQ(r.resvd2, 0);
  EXPECT_EQ(r.initialDelay, 0);
  EXPECT_EQ(r.realQualities, 0);
  EXPECT_EQ(r.offQualities, 0);
  // ioRatio is compared by its bits through memcpy, so the check is exact and needs no float
  // comparison.
  std::uint32_t ratioBits;
  std::memcpy(&ratioBits, &r.ioRatio, 4);
  EXPECT_EQ(ratioBits, 0x3F800000u);
  // object holds the address of the AudioEffect part of the effect.
  EXPECT_EQ(r.object, static_cast<AudioEffect*>(&effect));
  EXPECT_EQ(r.user, nullptr);
  EXPECT_EQ(r.uniqueID, 0x4E6F4566);
  EXPECT_EQ(r.version, 1);
  for (char byte : r.future) EXPECT_EQ(byte, 0);
  EXPECT_EQ(effect.getEditor(), nullptr);
  EXPECT_EQ(effect.getProgram(), 0);
}

TEST(Record, SettersStoreIntoTheRecord) {
  TestEffect effect(nullptr);
  // An id with its top bit set, cast to the signed field type, is checked by its unsigned bits to
  // show it is stored unchanged.
  effect.setUniqueId(static_cast<VstInt32>(0xFF222002u));
  effect.setNumInputs(2);
  effect.setNumOutputs(6);
  effect.setInitialDelay(128);
  effect.setRealtimeQualities(3);
  effect.setOfflineQualities(4);
  const AEffect& r = *effect.getEffectRecord();
  EXPECT_EQ(static_cast<std::uint32_t>(r.uniqueID), 0xFF222002u);
  EXPECT_EQ(r.numInputs, 2);
  EXPECT_EQ(r.numOutputs, 6);
  EXPECT_EQ(r.initialDelay, 128);
  EXPECT_EQ(r.realQualities, 3);
  EXPECT_EQ(r.offQualities, 4);
}

// Each flag setter sets and clears its own bit and no other.
TEST(Record, FlagSettersChangeOnlyTheirBit) {
  // One row per flag setter: a name for the trace, a plain function wrapping the setter, and the
  // bit it must change.
  struct Setter {
    const char* name;
    void (*set)(AudioEffectX&, bool);
    VstInt32 flag;
  };
  const Setter setters[] = {
      {"HasClip", [](AudioEffectX& e, bool s) { e.setHasClip(s); }, effFlagsHasClip},
      {"HasVu", [](AudioEffectX& e, bool s) { e.setHasVu(s); }, effFlagsHasVu},
      {"CanMono", [](AudioEffectX& e, bool s) { e.setCanMono(s); }, effFlagsCanMono},
      {"CanReplacing", [](AudioEffectX& e, bool s) { e.setCanReplacing(s); }, effFlagsCanReplacing},
      {"ProgramChunks", [](AudioEffectX& e, bool s) { e.setProgramChunks(s); },
       effFlagsProgramChunks},
      {"IsSynth", [](AudioEffectX& e, bool s) { e.setIsSynth(s); }, effFlagsIsSynth},
      {"NoSoundInStop", [](AudioEffectX& e, bool s) { e.setNoSoundInStop(s); },
       effFlagsNoSoundInStop},
      {"ExtIsAsync", [](AudioEffectX& e, bool s) { e.setExtIsAsync(s); }, effFlagsExtIsAsync},
      {"ExtHasBuffer", [](AudioEffectX& e, bool s) { e.setExtHasBuffer(s); }, effFlagsExtHasBuffer},
      {"CanDoubleReplacing", [](AudioEffectX& e, bool s) { e.setCanDoubleReplacing(s); },
       effFlagsCanDoubleReplacing},
  };
  for (const Setter& setter : setters) {
    SCOPED_TRACE(setter.name);
    // Starting from all bits clear and from all bits set shows both that the setter changes its
    // bit and that it leaves every other bit as it was.
    for (VstInt32 start : {0, ~0}) {
      TestEffect effect(nullptr);
      AEffect& r = *effect.getEffectRecord();
      // flags is written directly so the start does not depend on the constructor's default.
      r.flags = start;
      setter.set(effect, true);
      EXPECT_EQ(r.flags, start | setter.flag);
      setter.set(effect, false);
      EXPECT_EQ(r.flags, start & ~setter.flag);
    }
  }
}

TEST(Record, SetEditorKeepsTheEditorFlagInStep) {
  TestEffect effect(nullptr);
  AEffect& r = *effect.getEffectRecord();
  // Constructing an editor for the effect attaches it, so getEditor returns it and the editor flag
  // joins the default replacing flag.
  auto* editor = new RecordingEditor(&effect);
  EXPECT_EQ(effect.getEditor(), editor);
  EXPECT_EQ(r.flags, effFlagsCanReplacing | effFlagsHasEditor);
  // Detaching clears only the editor flag; attaching again sets it back.
  effect.setEditor(nullptr);
  EXPECT_EQ(r.flags, effFlagsCanReplacing);
  effect.setEditor(editor);
  EXPECT_EQ(r.flags & effFlagsHasEditor, effFlagsHasEditor);
}

TEST(Record, SpareQueriesGiveTheirFixedAnswers) {
  TestEffect effect(nullptr);
  EXPECT_EQ(effect.spareFloatQuery(), 0.0f);
  EXPECT_EQ(effect.spareQuery1(), 0);
  EXPECT_EQ(effect.spareQuery2(), 0);
  // spareQuery3 is the only one answering 1; the rest, with or without arguments, answer zero.
  EXPECT_EQ(effect.spareQuery3(), 1);
  EXPECT_EQ(effect.spareQuery4(5), 0);
  EXPECT_EQ(effect.spareQuery5(), 0);
  EXPECT_EQ(effect.spareQuery6(), 0);
  EXPECT_EQ(effect.spareQuery7(5), 0);
  EXPECT_EQ(effect.spareQuery8(), 0);
  EXPECT_EQ(effect.spareQuery9(5, 6), 0);
  EXPECT_EQ(effect.spareQuery10(), 0);
  EXPECT_EQ(effect.spareQuery11(), 0);
}

}  // namespace
}  // namespace shelltest
