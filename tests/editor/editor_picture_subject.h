// Which plug-in a picture test program shows: each program defines these once, beside the images
// of that plug-in that it carries.
#pragma once

#include <memory>

#include "effects/delay_effect.h"

extern const char* const kPictureSubjectName;  // also the picture's file name in docs/
std::unique_ptr<DelayEffect> makePictureSubject();
