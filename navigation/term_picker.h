// The index term list "sorvel.idl" and the scrolling grid of terms.
#pragma once

void LoadIndexTerms();
void IndexTermPicker();
void DrawTermGrid();
