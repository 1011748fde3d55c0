#pragma once
// An engine and every process it starts, held so that all of them can be
// ended, whatever they do to leave: a new process group, a new session, a
// parent that exits under them.
//
// The referee forks a keeper, which makes a session of its own (so the
// keeper's pid names the session and the process group), asks the kernel to
// be the subreaper of everything below it, and starts the engine as its
// child. A process that the engine starts stays below the keeper even when
// it makes a session of its own, and when its parent exits it is handed to
// the keeper rather than to init: the tree below the keeper is whole. The
// keeper reaps them and exits once none is left.
//
// To end them, the tree is read from /proc and frozen (SIGSTOP, again until
// no new process is found: a stopped process starts none), then every
// process of it and of the keeper's group and session is killed, and the
// keeper last. Not held: a process that another program starts at the
// engine's asking (a daemon it talks to: at, systemd-run, ssh), and one that
// a debugger takes over.
#include <sys/types.h>

#include <string>
#include <vector>

namespace velvaro {

// Starts words[0] (looked up on PATH when it holds no slash) below a keeper,
// with in, out and err as its stdin, stdout and stderr, and returns the
// keeper's pid. Throws std::runtime_error when the program cannot be found
// or the keeper cannot be made.
pid_t start_kept(const std::vector<std::string>& words, int in, int out, int err);

// Ends every process below the keeper, its group and its session, then the
// keeper; does not reap the keeper.
void kill_kept(pid_t keeper);

// The live processes below the keeper and in its session or group, the
// keeper aside (for the tests).
std::vector<pid_t> kept_processes(pid_t keeper);

}  // namespace velvaro
