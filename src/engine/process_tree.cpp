#include "engine/process_tree.h"

#include <dirent.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace velvaro {

namespace {

std::runtime_error failure(const std::string& what, int error) {
    return std::runtime_error(what + ": " + std::strerror(error));
}

bool runnable(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The program's path, found as execvp would, but before the fork: after it
// the keeper may call nothing that allocates.
std::string find_program(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        if (runnable(name)) return name;
        throw failure("cannot start " + name, errno ? errno : ENOENT);
    }
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (;;) {
        const auto colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        const std::string candidate = (dir.empty() ? std::string(".") : std::string(dir)) + "/" + name;
        if (runnable(candidate)) return candidate;
        if (colon == std::string_view::npos) break;
        dirs.remove_prefix(colon + 1);
    }
    throw failure("cannot start " + name, ENOENT);
}

struct Process {
    pid_t pid = 0, parent = 0, group = 0, session = 0;
    char state = 0;
};

std::vector<Process> processes() {
    std::vector<Process> all;
    DIR* proc = ::opendir("/proc");
    if (!proc) return all;
    while (const dirent* entry = ::readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0) continue;
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string text;
        if (!std::getline(stat, text)) continue;
        // The name in parentheses may hold anything: the fields follow the last ')'.
        const auto close = text.rfind(')');
        if (close == std::string::npos || close + 2 > text.size()) continue;
        std::istringstream fields(text.substr(close + 2));
        Process p;
        p.pid = pid;
        fields >> p.state >> p.parent >> p.group >> p.session;
        if (fields) all.push_back(p);
    }
    ::closedir(proc);
    return all;
}

// The processes below the keeper, and those in its session or group with
// theirs below them; the keeper aside.
std::set<pid_t> tree_of(pid_t keeper, const std::vector<Process>& all) {
    std::multimap<pid_t, pid_t> children;
    std::vector<pid_t> todo{keeper};
    for (const Process& p : all) {
        children.emplace(p.parent, p.pid);
        if (p.pid != keeper && (p.session == keeper || p.group == keeper)) todo.push_back(p.pid);
    }
    std::set<pid_t> tree(todo.begin(), todo.end());
    while (!todo.empty()) {
        const pid_t at = todo.back();
        todo.pop_back();
        const auto [from, to] = children.equal_range(at);
        for (auto it = from; it != to; ++it)
            if (tree.insert(it->second).second) todo.push_back(it->second);
    }
    tree.erase(keeper);
    return tree;
}

}  // namespace

pid_t start_kept(const std::vector<std::string>& words, int in, int out, int err) {
    if (words.empty() || words[0].empty()) throw std::runtime_error("no program to start");
    const std::string program = find_program(words[0]);
    std::vector<char*> argv;
    for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    char** const env = environ;

    const pid_t keeper = ::fork();
    if (keeper < 0) throw failure("cannot start " + words[0], errno);
    if (keeper > 0) return keeper;

    // The keeper. A fork of a program with threads: from here on, only calls
    // that are safe in a signal handler, and no allocation.
    ::setsid();
    ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    for (const int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD}) ::sigaction(s, &defaults, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);

    const pid_t engine = ::fork();
    if (engine == 0) {
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // Nothing else of the referee's: not the pipes of its other engines.
        ::close_range(3, ~0U, 0);
        ::execve(program.c_str(), argv.data(), env);
        ::_exit(127);
    }
    // The keeper holds no pipe: the engine's ends close when the engine's do.
    ::close_range(0, ~0U, 0);
    int engine_status = 127;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(-1, &status, 0);
        if (done < 0) {
            if (errno == EINTR) continue;
            break;  // nothing left below it
        }
        if (done == engine) engine_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    ::_exit(engine_status);
}

void kill_kept(pid_t keeper) {
    if (keeper <= 0) return;
    // Freeze first, so that nothing forks or exits from under the count.
    std::set<pid_t> frozen;
    for (int look = 0; look < 64; ++look) {
        bool more = false;
        for (const pid_t p : tree_of(keeper, processes()))
            if (frozen.insert(p).second) {
                ::kill(p, SIGSTOP);
                more = true;
            }
        if (!more) break;
    }
    ::kill(-keeper, SIGKILL);
    for (const pid_t p : frozen) ::kill(p, SIGKILL);
}

std::vector<pid_t> kept_processes(pid_t keeper) {
    std::vector<pid_t> alive;
    const auto all = processes();
    const auto tree = tree_of(keeper, all);
    for (const Process& p : all)
        if (tree.count(p.pid) && p.state != 'Z' && p.state != 'X') alive.push_back(p.pid);
    return alive;
}

}  // namespace velvaro
