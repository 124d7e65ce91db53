// The command line's translations: `--bible NAME` names the translation whose verses
// are printed and searched (the KJV without it), and `--parallel NAME` a second one
// whose same verse follows each verse printed. They may stand anywhere among the
// arguments (before the references or `--find`, or among the words of a search, as
// `--count` may); the name is the next argument or follows "=", without regard to case.
#pragma once

#include <string>
#include <vector>

#include "text/translation.h"

struct BibleChoice {
  const Translation* first = &kTranslations[0];
  const Translation* second = nullptr;
};

// Takes the options out of the arguments into `choice`, the rest left in their order. False, with
// the message in `error`, for an option without a name or with a name of no translation.
bool TakeBibleOptions(std::vector<std::string>& args, BibleChoice& choice, std::string& error);

// The names that the options take, for the messages: "KJV, WEB, RV1909".
std::string TranslationNames();
