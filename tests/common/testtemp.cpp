// Every test program keeps its temporary files in a folder of its own, made
// before main() runs and removed when the program ends: QDir::tempPath() and
// every QTemporaryDir and QTemporaryFile (the program's own print files, the
// test folders of TestDir) then point there, so that test programs running
// side by side, under CTest or by hand, never see each other's files. The
// folders lie under the build tree (TAVEL_TEST_TMP_ROOT); a program that
// crashes leaves its folder there for a look.
//
// Linked into every test program by tavel_test(), not taken from the support
// library: nothing refers to this file, so a linker would leave it out of an
// archive.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

int removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    return ::remove(path);
}

class OwnTempFolder
{
public:
    OwnTempFolder()
    {
        const std::string root = TAVEL_TEST_TMP_ROOT;
        if (::mkdir(root.c_str(), 0755) != 0 && errno != EEXIST)
            fail(root);
        std::string pattern = root + "/" + program_invocation_short_name + "-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!::mkdtemp(name.data())) // a new folder, 0700, this process's alone
            fail(pattern);
        m_path = name.data();
        // Read by QDir::tempPath() on every call; Qt makes its runtime folder
        // (runtime-<user>) there too when XDG_RUNTIME_DIR is not set.
        ::setenv("TMPDIR", m_path.c_str(), 1);
    }
    ~OwnTempFolder()
    {
        // Depth first, links not followed, no other file system entered.
        ::nftw(m_path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS | FTW_MOUNT);
    }

private:
    [[noreturn]] static void fail(const std::string &what)
    {
        std::fprintf(stderr, "cannot make the test's temporary folder %s: %s\n", what.c_str(), std::strerror(errno));
        std::exit(1);
    }
    std::string m_path;
};

const OwnTempFolder folder;

} // namespace
