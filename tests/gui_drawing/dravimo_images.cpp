// The dravimo shipped-images program carries the Dravimo images.
#include "drawing_test_support.h"

const char* const drawing_test::kShippedLibrary = "dravimo";
