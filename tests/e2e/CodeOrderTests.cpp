#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

// GCC's clones and split-off parts of a function carry its name with a suffix after a dot (".constprop.0",
// ".isra.0", ".cold"), which no mangled name has otherwise; a build without optimisation defines only the
// function itself.
std::string withoutCloneSuffix(const std::string& symbol) {
    return symbol.substr(0, symbol.find('.'));
}

std::unordered_set<std::string> definedSymbols(const QString& executable) {
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("--defined-only"), executable});
    std::unordered_set<std::string> symbols;
    if (!nm.waitForFinished(60000) || nm.exitCode() != 0)
        return symbols;
    // "address type name" a line.
    const QByteArray output = nm.readAllStandardOutput();
    const std::string_view text(output.constData(), static_cast<std::size_t>(output.size()));
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        if (const std::size_t name = line.rfind(' '); name != std::string_view::npos)
            symbols.insert(withoutCloneSuffix(std::string(line.substr(name + 1))));
        start = end + 1;
    }
    return symbols;
}

// The release link places first the functions the ordering file names (written from a profile by
// bench/code_order.py). A function renamed or removed since is only left out of the order, so a few stale
// names are harmless; once many are, the profile no longer describes the program and must be taken again.
TEST(CodeOrder, TheOrderingFileStillNamesTheExecutablesFunctions) {
    const auto defined = definedSymbols(QStringLiteral(WRENFOLD_EXECUTABLE));
    ASSERT_FALSE(defined.empty()) << "nm could not read " << WRENFOLD_EXECUTABLE;
    std::ifstream order(WRENFOLD_CODE_ORDER_FILE);
    ASSERT_TRUE(order) << WRENFOLD_CODE_ORDER_FILE;
    std::vector<std::string> missing;
    std::size_t names = 0;
    for (std::string line; std::getline(order, line);) {
        if (line.empty() || line.front() == '#')
            continue;
        ++names;
        if (!defined.contains(withoutCloneSuffix(line)))
            missing.push_back(line);
    }
    ASSERT_GT(names, 0U);
    EXPECT_LE(missing.size() * 10, names)
        << missing.size() << " of " << names
        << " ordered functions are not defined (first: " << missing.front() << "); regenerate "
        << WRENFOLD_CODE_ORDER_FILE << " with bench/code_order.py";
}

// A wake at rest runs a few hundred of the executable's functions. Placed together at the head of the order,
// they fill a few dozen pages of code; scattered among the start-up's and the changes' code, a wake touched
// 90 to 180 pages, and on a virtual machine the first fetch from each page a wake touches costs several times
// what that page costs as data. The functions every wake at rest runs (the frontmost poll's read and its
// posted turn, window lift's scan) must come before the line that closes the functions run at rest, and so
// must the quiet check's way back from the release of the program's pages, which would map its pages again
// at once.
TEST(CodeOrder, TheFunctionsAWakeAtRestRunsComeFirst) {
    std::ifstream order(WRENFOLD_CODE_ORDER_FILE);
    ASSERT_TRUE(order) << WRENFOLD_CODE_ORDER_FILE;
    constexpr std::string_view kRestEnd = "# The functions above ran at rest";
    std::unordered_set<std::string> atRest;
    std::string lastAtRest;
    std::size_t names = 0;
    bool restEnded = false;
    for (std::string line; std::getline(order, line);) {
        if (line.starts_with(kRestEnd))
            restEnded = true;
        if (line.empty() || line.front() == '#')
            continue;
        ++names;
        if (!restEnded) {
            atRest.insert(line);
            lastAtRest = line;
        }
    }
    ASSERT_TRUE(restEnded) << "no line closes the functions run at rest; regenerate "
                           << WRENFOLD_CODE_ORDER_FILE << " with bench/code_order.py";
    // The marker the program keeps the code before mapped by, when it gives its own pages back.
    EXPECT_EQ(lastAtRest, "wrenfold_rest_code_end");
    EXPECT_LE(atRest.size() * 5, names) << "the functions run at rest should be a small share of the order";
    for (const char* everyWake : {
             "_ZN8wrenfold10EventReads7requestEiNS_24InventoryReconcileSourceE",
             "_ZN8wrenfold8platform11QtScheduler7Context15runPostedByTurnEv",
             "_ZN8wrenfold29WindowLiftAvoidanceController4scanEv",
             "_ZN8wrenfold8platform15FreePageRelease14checkWhenQuietEv",
             "_ZN8wrenfold8platform16PageReleaseBatch7releaseEv",
             "_ZN8wrenfold8platform11QtScheduler7Context5eventEP6QEvent",
         })
        EXPECT_TRUE(atRest.contains(everyWake)) << everyWake << " is not among the functions run at rest";
}

// The executable's relative relocations are packed (DT_RELR): the loader reads a table of about 1 KB at start
// instead of one of 24 bytes a relocation, about 100 KB that then stay resident. The release build's linker
// must be one that writes them (cmake/WrenfoldCodeLayout.cmake).
TEST(CodeOrder, TheExecutablesRelativeRelocationsArePacked) {
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"),
                  {QStringLiteral("--dynamic"), QStringLiteral(WRENFOLD_EXECUTABLE)});
    ASSERT_TRUE(readelf.waitForFinished(60000) && readelf.exitCode() == 0)
        << "readelf could not read " << WRENFOLD_EXECUTABLE;
    const QByteArray dynamic = readelf.readAllStandardOutput();
    EXPECT_TRUE(dynamic.contains("(RELR)")) << dynamic.toStdString();
}

} // namespace
