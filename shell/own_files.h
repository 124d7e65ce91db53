// The files the program itself reads or writes, which no file the user names for an
// export, a written guide or the save before a remove may replace.
#pragma once

#include <string_view>

// True when the DOS name stands for one of the program's own files: the configuration,
// the catalogues, the users' guide and its marker, the study guide help, the guide list,
// any guide source or compiled guide (n.sgl, n.csg), any file in the book directory, the
// loaded document, and the scratch files and journal of the rewrites. Caught by name in
// any spelling (case, "." and "..", another path to the same directory) and by identity,
// so a hard or symbolic link to one of them counts too. Device names never match.
bool IsOwnFile(std::string_view name);

// True when writing to the DOS name would put a file in the working directory: the name's
// directory is that one, or the file exists and really lies there (reached through a
// link from elsewhere). A whole-file target's scratch copy goes beside the real file, so
// that is where it is written. Device names never do.
bool WritesIntoWorkingDirectory(std::string_view name);

// The scratch files of the program's rewrites and of a whole-file target ("~tmp~",
// "~sgl~.tmp", "~out~XXXXXX" and the like), and the names that earlier versions wrote
// search results under: each lives only while one command runs, so one found at start
// was left by a run cut short. The journal of the guide list is none of them.
bool IsScratchName(std::string_view name);
