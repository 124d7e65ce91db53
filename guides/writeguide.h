// Writing a study guide to a file or device, and the keep-compiled option.
#pragma once

void WriteGuide();
void GuideOptions();
