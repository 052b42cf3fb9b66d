// A disk of a few kibibytes, for the native tests of what a writer does when its disk is full: a
// tmpfs mounted in a user and mount namespace of its own (unshare -rm, which needs no privilege
// where the system lets users make namespaces), held by a shell that lives until the disk is let
// go. The test reaches it through the holder's root, /proc/<holder>/root/<folder>, and finds it as
// full as the holder does. (Wine's server resolves that link to the root outside the namespace, so
// a Windows program is tested on such a disk by a script that runs its Wine session inside the
// namespace: tests/tools/FullDisk.sh.)
#pragma once

#include "Support/TestFileNames.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace WexelTest {

class CSmallDisk {
public:
    explicit CSmallDisk(int kibibytes)
        : m_mountPoint(TestTempPath("small-disk")), m_holderFile(TestTempPath("small-disk.holder")),
          m_script(TestTempPath("small-disk.sh")) {
        std::filesystem::create_directories(m_mountPoint);
        std::filesystem::remove(m_holderFile);
        // The holder writes its process id once the disk is mounted, and lives while that file does.
        std::ofstream(m_script, std::ios::binary)
            << "mount -t tmpfs -o size=\"$3\"k wexel-small-disk \"$1\" || exit 1\n"
               "echo $$ >\"$2.new\" && mv \"$2.new\" \"$2\" || exit 1\n"
               "while [ -e \"$2\" ]; do sleep 0.05; done\n";
        if (!Start(std::to_string(kibibytes)))
            return;
        for (int waited = 0; waited < 1000 && !std::filesystem::exists(m_holderFile) && Running(); ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream holder(m_holderFile);
        std::string pid;
        if (!(holder >> pid))
            return;
        const std::string root = "/proc/" + pid + "/root";
        m_folder = root + m_mountPoint;
    }
    ~CSmallDisk() {
        std::error_code ignored;
        std::filesystem::remove(m_holderFile, ignored);
        // The disk goes with its holder, which ends within its next look at the file.
        for (int waited = 0; waited < 500 && !m_folder.empty() && std::filesystem::exists(m_folder, ignored); ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (m_holder > 0) {
            if (Running())
                kill(m_holder, SIGKILL);
            waitpid(m_holder, nullptr, 0);
        }
        std::filesystem::remove(m_mountPoint, ignored);
        std::filesystem::remove(m_script, ignored);
    }
    CSmallDisk(const CSmallDisk &) = delete;
    CSmallDisk &operator=(const CSmallDisk &) = delete;

    // The disk's folder as this program names it; empty where the system lets no user make one.
    const std::string &Folder() const { return m_folder; }

private:
    bool Start(const std::string &size) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Where the system lets no user make a namespace, unshare says so: the test says it instead.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const char *arguments[] = {
            "unshare",    "-rm",  "/bin/sh", m_script.c_str(), m_mountPoint.c_str(), m_holderFile.c_str(),
            size.c_str(), nullptr};
        const bool started =
            posix_spawnp(&m_holder, "unshare", &actions, nullptr, const_cast<char **>(arguments), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        if (!started)
            m_holder = 0;
        return started;
    }
    bool Running() const { return m_holder > 0 && waitpid(m_holder, nullptr, WNOHANG) == 0; }

    pid_t m_holder = 0;

    std::string m_mountPoint;
    std::string m_holderFile;
    std::string m_script;
    std::string m_folder;
};

} // namespace WexelTest
