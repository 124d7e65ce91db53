// L in the pager: a pick of the words of the verses on screen that carry Strong's
// numbers, moved with Left and Right, the word's number and transliteration on the
// bottom row, Enter for its lexicon entry and Esc to end it.
#pragma once

// Starts the pick on the first word of the top row's verse that carries a number (or of
// the first verse on the page, when the top row shows none) and returns when it ends:
// with Esc, with the page as it was, PageStart on its top line; with Enter, with the
// lexicon entry loaded (PageStart on its first line) or, when the lexicon has none, the
// page again. Refused with the error beep where no word on the page carries a number,
// and in a document of no KJV verses (the users' guide, another translation, an entry).
// The caller redraws the pager.
void PickWord();
