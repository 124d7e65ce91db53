// Turns a study guide's source n.sgl into its readable document in the translation
// shown (n.csg in the KJV; guides/guide_files.h), unless that document is there.
#pragma once

// The highlighted guide, CurrentGuide.
void CompileGuide();
// Guide n, whichever is highlighted (T in the pager on a guide's document).
void CompileGuideNumber(int n);
