// Reruns one test case as nobody: a copy of the test program, and of every file it is told to read, in a folder nobody can reach, started through setpriv (and the cross-build's emulator).
#include "unprivileged_rerun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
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

// The offscreen platform's screen file, named in QT_QPA_PLATFORM's configfile option, lies
// in the build folder, which may be root's alone: it is copied beside the program and the
// option renamed to the copy. Qt splits the options at colons, so the name ends at one.
std::string platformWithScreenCopy(const fs::path &folder, std::error_code &error)
{
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    if (platform == nullptr)
        return {};
    std::string value = platform;
    static constexpr std::string_view option = "configfile=";
    const std::size_t start = value.find(option);
    if (start == std::string::npos)
        return value;
    const std::size_t nameStart = start + option.size();
    const std::size_t nameEnd = std::min(value.find(':', nameStart), value.size());
    const fs::path screen = value.substr(nameStart, nameEnd - nameStart);
    const fs::path copy = folder / "screen.json";
    fs::copy_file(screen, copy, error);
    if (!error)
        fs::permissions(copy, fs::perms(0644), error);
    value.replace(nameStart, nameEnd - nameStart, copy.string());
    return value;
}

// Whether every user may enter folder and each folder above it.
bool enterableByEveryone(const fs::path &folder)
{
    std::error_code error;
    for (fs::path at = fs::absolute(folder, error); !error; at = at.parent_path()) {
        const fs::file_status status = fs::status(at, error);
        if (error || (status.permissions() & fs::perms::others_exec) == fs::perms::none)
            return false;
        if (at == at.root_path())
            return true;
    }
    return false;
}

std::string environmentValue(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

} // namespace

bool runsAsRoot()
{
    return ::geteuid() == 0;
}

void rerunCurrentTestUnprivileged()
{
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    ASSERT_NE(test, nullptr);
    const std::string emulator = environmentValue("VIJFRAAD_TEST_EMULATOR");
    const std::string targetRoot = environmentValue("QEMU_LD_PREFIX");
    if (!emulator.empty() && !targetRoot.empty() && !enterableByEveryone(targetRoot)) {
        GTEST_SKIP() << "nobody cannot reach the emulator's libraries in " << targetRoot
                     << ": the unprivileged case is left to the build machine's own run";
    }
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
    // From the file /proc/self/exe names: qemu's user-mode emulator, which stands in for
    // the link, cannot copy through it.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    ASSERT_FALSE(error) << "finding this test program: " << error.message();
    fs::copy_file(self, program, error);
    ASSERT_FALSE(error) << "copying this test program: " << error.message();
    fs::permissions(program, fs::perms(0755), error);
    ASSERT_FALSE(error) << error.message();

    const std::string platform = platformWithScreenCopy(folder.path(), error);
    ASSERT_FALSE(error) << "copying the offscreen platform's screen file: " << error.message();

    // env sets the working folder and a home that nobody can enter, and drops root's
    // runtime folder, which nobody may not use.
    const std::string home = "HOME=" + folder.path().string();
    std::vector<std::string> arguments = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                                          "env", "-C", folder.path().string(), "-u", "XDG_RUNTIME_DIR",
                                          home, "TMPDIR=/tmp"};
    if (!platform.empty())
        arguments.push_back("QT_QPA_PLATFORM=" + platform);
    if (!emulator.empty())
        arguments.push_back(emulator);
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
