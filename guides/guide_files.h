// The names of a study guide's files: its source "n.sgl", and its compiled documents,
// one for each translation it was compiled in, so that a guide compiled in one
// translation is never shown for another: "n.csg" in the KJV (the old reader's name),
// "n" + the translation's guide tag + ".csg" in the others ("3web.csg"). Every
// translation's compiled document of a guide goes wherever one would.
#pragma once

#include <string>
#include <string_view>

#include "text/translation.h"

std::string GuideSourceName(int guide);
// The guide as a document id writes it ("3" of "CSG 3"), or by number.
std::string CompiledGuideName(std::string_view guide, const Translation& translation);
std::string CompiledGuideName(int guide, const Translation& translation);
