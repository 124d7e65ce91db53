// The state every screen shares, checked between keys: the screen model, its window and
// cursor, the loaded document and the page pointers into it, and the selections of the
// pickers and the guide list. Used by the random key runs of the tests and by the
// session fuzz target.
#pragma once

#include <string>

namespace fuzz {

// Empty when all is sound, else what is broken.
std::string SharedStateFault();

}  // namespace fuzz
