// The Dravimo picture program shows Dravimo.
#include "editor_picture_subject.h"
#include "effects/dravimo.h"

const char* const kPictureSubjectName = "dravimo-editor";
std::unique_ptr<DelayEffect> makePictureSubject() {
  return std::make_unique<Dravimo>(nullptr);
}
