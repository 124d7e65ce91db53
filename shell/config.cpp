// The configuration file "sorvel.cfg": the settings that survive from one run to the
// next. It is read once at start-up and rewritten at exit and when the study guide
// option changes. A rewrite copies the file line by line and replaces only the lines of
// the keys it owns, so the user's comments and any other lines stay where they were.
//
// A rewrite never touches "sorvel.cfg" until the new content is complete and on the
// disk: it is written to the scratch copy "~tmp~", flushed, and then put in the old
// file's place in one step. A crash at any moment therefore leaves either the old or
// the new configuration, never none. When a rewrite fails after the scratch copy was
// created, the copy is erased on the way out of the error stop, so nothing is left
// behind and "sorvel.cfg" keeps the old settings.
#include "shell/config.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "console/file_services.h"
#include "console/helpers.h"
#include "shell/globals.h"

namespace {

constexpr std::string_view kConfigName = "sorvel.cfg";
constexpr std::string_view kScratchName = "~tmp~";
constexpr int kLineLimit = 255;

constexpr std::string_view kKeepKey = "KEEP_COMPILED_STUDY_GUIDES";
constexpr std::string_view kFileKey = "LAST_FILE_READ";
constexpr std::string_view kGuideKey = "LAST_STUDY_GUIDE";
constexpr std::string_view kLineKey = "LAST_LINE_READ";
constexpr std::string_view kAddedKey = "ADDED_WORDS_DIM";
constexpr std::string_view kChristKey = "WORDS_OF_CHRIST_RED";

// The display settings that the pager's keys switch: saved at exit like the position, a
// line added only for a setting that is on, so that a configuration that never had them
// stays as it was.
struct DisplaySetting {
  std::string_view key;
  std::string_view name;     // as the line writes it
  std::string_view comment;  // above a line that is added
  bool* value;
};
const DisplaySetting kDisplaySettings[] = {
    {kAddedKey, "Added_Words_Dim",
     ";ADDED WORDS DIM shows the translators' added words dim (A in the reader)", &AddedWordsDim},
    {kChristKey, "Words_Of_Christ_Red",
     ";WORDS OF CHRIST RED shows the words of Christ in red (R in the reader)", &WordsOfChristRed},
};

std::string DisplaySettingLine(const DisplaySetting& setting) {
  return std::string(setting.name) + (*setting.value ? " = YES" : " = NO");
}

// The value of a setting line: everything from the second character after the first
// "=". The character right after the "=" is always skipped, which is the blank in the
// usual "KEY = value" form; a line without "=" gives everything from its second
// character, as the old reader did.
std::string SettingValue(const std::string& upper) {
  const size_t eq = upper.find('=');
  const size_t from = eq == std::string::npos ? 1 : eq + 2;
  return from < upper.size() ? upper.substr(from) : std::string();
}

// The line number of a LAST_LINE_READ value: decimal digits, trailing blanks allowed;
// anything else, or a number too long to be a line, is 0 and the document opens at its
// first line.
int LineNumberValue(const std::string& value) {
  const std::string digits = TrimRight(value);
  if (digits.empty() || digits.size() > 9) return 0;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

void ApplySetting(const std::string& upper) {
  if (upper.starts_with(kKeepKey)) {
    // Only the exact form "= YES" counts; "=YES" or "= Y" switch the option off.
    KeepCompiled = upper.find("= YES") != std::string::npos;
  } else if (upper.starts_with(kFileKey)) {
    // The one writer of the document's record outside the document unit: before any
    // document exists, the configuration names the one to open, and this unit sits
    // below the screens (the study guide option rewrites the file), so it cannot call
    // the document unit.
    LastFileRead = SettingValue(upper);
  } else if (upper.starts_with(kGuideKey)) {
    const int n = TextToInt(SettingValue(upper));
    // The number is not checked against the guide list here; the list screen copes
    // with a guide beyond its end.
    CurrentGuide = n < 1 ? 1 : n;
    GuideListTop = CurrentGuide - 8 < 1 ? 1 : CurrentGuide - 8;
  } else if (upper.starts_with(kLineKey)) {
    LastLineRead = LineNumberValue(SettingValue(upper));
  } else {
    // Read as the keep option is: only "= YES" turns a setting on.
    for (const DisplaySetting& setting : kDisplaySettings)
      if (upper.starts_with(setting.key)) *setting.value = upper.find("= YES") != std::string::npos;
  }
}

}  // namespace

void ReadConfig() {
  TextFile config;
  OpenRead(config, kConfigName);
  while (!AtEnd(config)) {
    const std::string line = ReadLine(config, kLineLimit);
    if (line.empty() || line[0] == ';') continue;
    ApplySetting(UpperText(line));
  }
  Close(config);
}

void SaveConfig() {
  ScratchFile scratch(kScratchName);
  TextFile config;
  OpenRead(config, kConfigName);
  scratch.Create();

  const std::string fileLine = "Last_File_Read = " + LastFileRead;
  const std::string guideLine = "Last_Study_Guide = " + IntToText(CurrentGuide);
  // Nothing set (no run before the save) records the first line.
  const int lineToRecord = std::max(LastLineRead, 1);
  const std::string lineLine = "Last_Line_Read = " + std::to_string(lineToRecord);
  bool fileFound = false;
  bool guideFound = false;
  bool lineFound = false;
  bool displayFound[std::size(kDisplaySettings)] = {};
  while (!AtEnd(config)) {
    std::string line = ReadLine(config, kLineLimit);
    if (UpperText(line).starts_with(kFileKey)) {
      line = fileLine;
      fileFound = true;
    }
    if (UpperText(line).starts_with(kGuideKey)) {
      line = guideLine;
      guideFound = true;
    }
    if (UpperText(line).starts_with(kLineKey)) {
      line = lineLine;
      lineFound = true;
    }
    for (size_t i = 0; i < std::size(kDisplaySettings); ++i) {
      if (!UpperText(line).starts_with(kDisplaySettings[i].key)) continue;
      line = DisplaySettingLine(kDisplaySettings[i]);
      displayFound[i] = true;
    }
    WriteLine(scratch.file, line);
  }
  if (!fileFound) {
    WriteLine(scratch.file);
    WriteLine(scratch.file, ";LAST FILE READ will be first file loaded");
    WriteLine(scratch.file, fileLine);
  }
  if (!guideFound) {
    WriteLine(scratch.file);
    WriteLine(scratch.file, ";LAST STUDY GUIDE will be the active study guide");
    WriteLine(scratch.file, guideLine);
  }
  // A file without the key opens at the first line anyway, so the key is added only
  // when it says something more: an exit on the first line leaves such a file as it was.
  if (!lineFound && lineToRecord > 1) {
    WriteLine(scratch.file);
    WriteLine(scratch.file, ";LAST LINE READ will be the top line at the next start");
    WriteLine(scratch.file, lineLine);
  }
  for (size_t i = 0; i < std::size(kDisplaySettings); ++i) {
    if (displayFound[i] || !*kDisplaySettings[i].value) continue;
    WriteLine(scratch.file);
    WriteLine(scratch.file, kDisplaySettings[i].comment);
    WriteLine(scratch.file, DisplaySettingLine(kDisplaySettings[i]));
  }
  Close(config);
  scratch.Commit(kConfigName);
}

void ToggleKeepCompiled() {
  ScratchFile scratch(kScratchName);
  TextFile config;
  OpenRead(config, kConfigName);
  scratch.Create();

  // The option flips once for every key line, so two such lines switch it back; a
  // file without one comes out unchanged and the option keeps its value. The flag
  // changes in memory as the lines are copied; an error stop ends the run anyway.
  while (!AtEnd(config)) {
    std::string line = ReadLine(config, kLineLimit);
    if (UpperText(line).starts_with(kKeepKey)) {
      KeepCompiled = !KeepCompiled;
      line = KeepCompiled ? "Keep_Compiled_Study_Guides = YES" : "Keep_Compiled_Study_Guides = NO";
    }
    WriteLine(scratch.file, line);
  }
  Close(config);
  scratch.Commit(kConfigName);
}
