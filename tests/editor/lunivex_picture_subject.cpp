// The Lunivex picture program shows Lunivex.
#include "editor_picture_subject.h"
#include "effects/lunivex.h"

const char* const kPictureSubjectName = "lunivex-editor";
std::unique_ptr<DelayEffect> makePictureSubject() {
  return std::make_unique<Lunivex>(nullptr);
}
