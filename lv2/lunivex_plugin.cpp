// The LV2 entry of the lunivex.lv2 bundle's DSP library: the per-channel delay.
#include "effects/lunivex.h"
#include "lv2/delay_plugin.h"

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(std::uint32_t index) {
  return index == 0 ? DelayPlugin<Lunivex>::descriptor(QLN_LV2_PLUGIN_URI) : nullptr;
}
