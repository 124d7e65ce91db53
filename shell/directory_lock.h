// One Sorvel at a time changes a data directory's files. The first run in a directory
// holds an advisory lock on a file there for as long as it runs; the kernel lets the lock
// go however the run ends (Alt-X, an error stop, a signal, a kill), so a lock is never
// left behind. A run that finds the lock held opens the directory read-only: it reads,
// searches, compiles guides in memory and writes to files elsewhere, and every command
// that would change the directory's own files says so instead and changes nothing.
#pragma once

// DirectoryReadOnly, and kDirectoryInUse, the message a read-only run gives where it
// refuses a command, are in shell/globals.h, where the screens read them.

// Takes the working directory for this run, letting go first of what an earlier run of
// this process held: DirectoryReadOnly becomes true when another Sorvel holds it. A
// directory where the lock cannot be taken at all (the user may not write there) counts
// as this run's own: nothing in it can be changed anyway, and the rewrites say so when
// they fail, as they always have. The run that holds the lock then removes the scratch
// files that earlier runs, cut short, left: only a run holding it ever makes them.
void TakeDirectory();
// Lets the lock go (the end of a run).
void ReleaseDirectory();
