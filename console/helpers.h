// Small text and screen helpers shared by every screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

std::string RepeatChar(int n, char ch);
// The text behind (width - length) / 2 blanks, rounding toward zero.
std::string CenterText(std::string_view text, int width);
std::string TrimRight(std::string_view text);
std::string UpperText(std::string_view text);
// 16-bit signed value of a decimal or "$"-hex text; 0 for anything malformed or beyond
// 32 bits; a value beyond 16 bits keeps its low 16 bits.
int16_t TextToInt(std::string_view text);
std::string IntToText(int n);

// A single-line frame at window-relative corners, in the current attribute.
void DrawBox(int x1, int y1, int x2, int y2);

void ErrorBeep();
void EditBeep();

// The study guide dialogues' conventions, shared with the export screen: a message
// centred in 80 columns on a row (column 1 of the current window), blinking in the
// normal colour, with that colour set again afterwards; and the warning that follows an
// error (ErrorBeep, five seconds, ErrorBeep).
void ShowBlinking(int row, std::string_view text, int normalColour);
void GiveWarning();

// The program's two colour pairs over its normal colour (the screens pass NormalColor):
// ordinary text (that colour on black) and reverse video for bars and highlights (black
// on that colour, of which the background keeps 3 bits).
void SetNormalColours(int normalColour);
void SetReverseColours(int normalColour);

// Dialogue rows: a row of the current window cleared from column 1, and a text centred
// in `width` columns written from column 1 with the rest of the row cleared.
void ClearRow(int row);
void WriteCentredRow(int row, std::string_view text, int width = 80);

// True when an upper-cased target name occurs anywhere in the device list
// " PRN LPT1 LPT2 LPT3 COM1 COM2 COM3 COM4 AUX ": such output ends with a form feed.
bool GetsFormFeed(std::string_view upperName);

// The message for a failure to create a file of the user's choosing, by error number:
// "*** PATH NOT FOUND ***" for 3 and so on.
std::string SaveErrorMessage(int code);
