// Adding a study guide from a text file, and removing one (optionally saving it first).
#pragma once

#include <string>

void AddGuide();
// The add dialogue with `name` as the file offered and edited in its field (AddGuide
// offers LoadFromName).
void AddGuideFrom(std::string& name);
void RemoveGuide();
