// The names of the study guides' files.
#include "guides/guide_files.h"

#include "console/helpers.h"

// Builds file names as text without touching the disk; a guide given by number goes through the
// text overload.
std::string GuideSourceName(int guide) {
  return IntToText(guide) + ".sgl";
}

std::string CompiledGuideName(std::string_view guide, const Translation& translation) {
  std::string name(guide);
  // Two translations with equal tags would share one compiled document.
  name += translation.guideTag;
  name += ".csg";
  return name;
}

std::string CompiledGuideName(int guide, const Translation& translation) {
  return CompiledGuideName(IntToText(guide), translation);
}
