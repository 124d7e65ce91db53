// Reading command keys, and the refusals of the screens' key tables.
#include "console/key_table.h"

#include "console/console.h"
#include "console/helpers.h"

Key GetCommandKey() {
  return CommandKey(GetWholeKey());
}

Key CommandKey(Key key) {
  if (!key.extended && key.code >= 'a' && key.code <= 'z') key.code = key.code - 'a' + 'A';
  return key;
}

void RefuseKey(Refusal refusal) {
  switch (refusal) {
    case Refusal::kNothing:
      return;
    case Refusal::kErrorBeep:
      ErrorBeep();
      return;
    case Refusal::kEditBeep:
      EditBeep();
      return;
  }
}
