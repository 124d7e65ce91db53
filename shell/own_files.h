// The files the program itself reads or writes, which no file the user names for an
// export, a written guide or the save before a remove may replace.
#pragma once

#include <string_view>

// True when the DOS name stands for one of the program's own files: the configuration,
// the catalogues, the users' guide and its marker, the study guide help, the guide list,
// any guide source or compiled guide (n.sgl, n.csg, nweb.csg, ...), any file in the
// translations' book directories, the loaded document, and the scratch files and
// journal of the rewrites. Caught by name in
// any spelling (case, "." and "..", another path to the same directory) and by identity,
// so a hard or symbolic link to one of them counts too. Device names never match.
bool IsOwnFile(std::string_view name);
