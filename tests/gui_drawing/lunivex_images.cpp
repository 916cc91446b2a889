// The lunivex shipped-images program carries the Lunivex images.
#include "drawing_test_support.h"

const char* const drawing_test::kShippedLibrary = "lunivex";
