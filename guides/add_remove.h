// Adding a study guide from a text file, and removing one (optionally saving it first).
#pragma once

void AddGuide();
void RemoveGuide();
