// T and P in the pager: the translation shown and the parallel view, each switched at
// the verse on the top row, which stays on the top row.
#pragma once

// T: in the single view the next translation (KJV, WEB, RV1909, then KJV again) that
// has the document; in the parallel view the next one for the right-hand column. The
// document is opened again in it: the book, the guide compiled in it, the search made
// in it. False, with nothing changed, when no other translation has the document or it
// has no verses (the users' guide); the caller beeps.
bool ShowNextTranslation();

// P: opens the parallel view (the first translation on the left, the one T chose on the
// right, or the next when T chose the first) or closes it again, back to the
// translation T chose. False, with nothing changed, when it cannot open.
bool ToggleParallelView();
