// The LV2 entry of the dravimo.lv2 bundle's DSP library: the split delay.
#include "effects/dravimo.h"
#include "lv2/delay_plugin.h"

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(std::uint32_t index) {
  return index == 0 ? DelayPlugin<Dravimo>::descriptor(QLN_LV2_PLUGIN_URI) : nullptr;
}
