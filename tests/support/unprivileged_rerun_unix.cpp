// Reruns one test case as nobody: a copy of the test program in a folder nobody can reach, started through setpriv.
#include "unprivileged_rerun.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

namespace fs = std::filesystem;

std::string contentsOf(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

// Removes the folder however the test ends.
class ScratchFolder
{
public:
    explicit ScratchFolder(fs::path path)
        : m_path(std::move(path))
    {
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path &path() const { return m_path; }

private:
    fs::path m_path;
};

} // namespace

bool runsAsRoot()
{
    return ::geteuid() == 0;
}

void rerunCurrentTestUnprivileged()
{
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    ASSERT_NE(test, nullptr);
    const std::string filter =
        std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();

    // Not TMPDIR: it may name a folder of root's own.
    char pattern[] = "/tmp/unprivileged-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr) << std::strerror(errno);
    const ScratchFolder folder{fs::path(pattern)};
    const fs::path program = folder.path() / "test-program";
    const fs::path output = folder.path() / "output.txt";
    std::error_code error;
    fs::permissions(folder.path(), fs::perms(0755), error);
    ASSERT_FALSE(error) << error.message();
    fs::copy_file("/proc/self/exe", program, error);
    ASSERT_FALSE(error) << "copying this test program: " << error.message();
    fs::permissions(program, fs::perms(0755), error);
    ASSERT_FALSE(error) << error.message();

    // env sets the working folder and a home that nobody can enter, and drops root's
    // runtime folder, which nobody may not use.
    const std::string home = "HOME=" + folder.path().string();
    std::vector<std::string> arguments = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                                          "env", "-C", folder.path().string(), "-u", "XDG_RUNTIME_DIR",
                                          home, "TMPDIR=/tmp"};
    // The offscreen platform's screen file lies in the build folder, which nobody may not
    // enter when the clone lies in a folder of mode 700: nobody reads a copy of it.
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    const std::string configKey = "configfile=";
    if (platform != nullptr) {
        std::string value = platform;
        const std::size_t at = value.find(configKey);
        if (at != std::string::npos) {
            const std::size_t start = at + configKey.size();
            const std::size_t end = value.find(':', start);
            const std::string screen = value.substr(start, end == std::string::npos ? end : end - start);
            const fs::path copy = folder.path() / "screen.json";
            fs::copy_file(screen, copy, error);
            ASSERT_FALSE(error) << "copying the offscreen screen file " << screen << ": " << error.message();
            fs::permissions(copy, fs::perms(0644), error);
            ASSERT_FALSE(error) << error.message();
            value.replace(start, screen.size(), copy.string());
        }
        arguments.push_back("QT_QPA_PLATFORM=" + value);
    }
    arguments.push_back(program.string());
    arguments.push_back(filter);
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    const int spawned = ::posix_spawnp(&child, "setpriv", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0) << "cannot start setpriv (util-linux): " << std::strerror(spawned);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        ASSERT_EQ(errno, EINTR) << std::strerror(errno);
    }

    const std::string log = contentsOf(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "as nobody:\n" << log;
    // A skip there would pass as well; the case must have run.
    EXPECT_NE(log.find("[  PASSED  ] 1 test."), std::string::npos) << "as nobody:\n" << log;
}
