/*
 * Checks the headless runner from the outside and its script parser from the inside. Most tests go
 * through runBinary, which starts the real program in a shell and hands back its exit code, output
 * and error text; the Script and GoodScripts tests call parseScript directly. The exit codes are a
 * contract: 2 for a script with a bad line, 1 for a bad option or a file that cannot be used, 0
 * for a finished run. Without --trace the trace comes out on standard output, so an empty output
 * proves that no frame ran.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/runner.h"
#include "tests/temp_dir.h"

namespace fretbloom::host {
namespace {

struct RunResult {
    // Stays -1 when the shell did not exit normally, which no test expects.
    int code = -1;
    std::string out;
    std::string err;
};

// Runs the real binary, as outside checks do.
RunResult runBinary(const std::string& args, const std::string& script = {}) {
    // Numbers the script and error files, so that each call has its own pair, s1.txt with e1.txt,
    // in one directory shared by the whole test process.
    static int n = 0;
    static const fbtest::TempDir scratch("runner");
    const std::filesystem::path& dir = scratch.path();
    const auto scriptPath = dir / ("s" + std::to_string(++n) + ".txt");
    const auto errPath = dir / ("e" + std::to_string(n) + ".txt");
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the program starts.
    std::ofstream(scriptPath) << script;
    std::string cmd = std::string(FB_BINARY) + " " + args;
    // Only the first @SCRIPT is replaced; 7 is its length. Without the mark the script file is
    // written but not used.
    if (cmd.find("@SCRIPT") != std::string::npos)
        cmd.replace(cmd.find("@SCRIPT"), 7, scriptPath.string());
    // The pipe carries standard output alone, so the error text takes a way round through a file.
    cmd += " 2>" + errPath.string();
    RunResult r;
    FILE* p = ::popen(cmd.c_str(), "r");
    // A line longer than 4095 characters arrives in pieces, which the loop joins again.
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), p) != nullptr) r.out += buf.data();
    // Waits for the program to end, so the error file is complete when it is read below.
    const int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream e(errPath);
    std::stringstream ss;
    ss << e.rdbuf();
    r.err = ss.str();
    return r;
}

struct BadScript {
    std::string script;
    std::string error;
};

class BadScripts : public ::testing::TestWithParam<BadScript> {};

TEST_P(BadScripts, StopBeforeAnyFrameWithTheLineAndExitCodeTwo) {
    const RunResult r = runBinary("--headless --script @SCRIPT", GetParam().script);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, GetParam().error + "\n");
    EXPECT_EQ(r.out, "");  // not even the first scene: no frame ran
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadScripts,
    ::testing::Values(BadScript{"wait 1\nfly 3\n", "line 2: unknown command 'fly'"},
                      BadScript{"# note\n\nwait\n", "line 3: bad arguments for 'wait'"},
                      BadScript{"tap 1\n", "line 1: bad arguments for 'tap'"},
                      BadScript{"tap 1 2 3\n", "line 1: bad arguments for 'tap'"},
                      BadScript{"wait -1\n", "line 1: bad arguments for 'wait'"},
                      BadScript{"wait 1x\n", "line 1: bad arguments for 'wait'"},
                      BadScript{"key home\n", "line 1: bad arguments for 'key'"},
                      BadScript{"set viewScale int 1\n", "line 1: bad arguments for 'set'"},
                      BadScript{"shot ../escape\n", "line 1: bad arguments for 'shot'"},
                      BadScript{"drag 1 2 3 4\n", "line 1: bad arguments for 'drag'"},
                      BadScript{"down 1 2 -1\n", "line 1: bad arguments for 'down'"},
                      BadScript{"move 1 2 1.5\n", "line 1: bad arguments for 'move'"},
                      BadScript{"up 1 2 2147483648\n", "line 1: bad arguments for 'up'"},
                      BadScript{"cancel 1 2 3 4\n", "line 1: bad arguments for 'cancel'"},
                      BadScript{"tap 1 2 1\n", "line 1: bad arguments for 'tap'"},
                      // Longer than one day of game time: hours of running, or none at all.
                      BadScript{"wait 86401\n", "line 1: bad arguments for 'wait'"},
                      BadScript{"wait 1e9\n", "line 1: bad arguments for 'wait'"},
                      BadScript{"wait 0\nwait 2e17\n", "line 2: bad arguments for 'wait'"},
                      BadScript{"wait 1e38\n", "line 1: bad arguments for 'wait'"},
                      BadScript{"drag 1 2 3 4 1e38\n", "line 1: bad arguments for 'drag'"},
                      BadScript{"drag 1 2 3 4 86401\n", "line 1: bad arguments for 'drag'"}));

TEST(Script, RandomBytesAreRejectedOrParsedNeverACrash) {
    // A fixed seed gives the same 2000 texts on every run, so a failure can be repeated.
    std::uint64_t state = 88172645463325252ULL;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    // Holds the letters of words such as wait, tap, down and move, so that some texts get past the
    // first character. One character in eight is any byte at all, zero included.
    const std::string alphabet = "waitpdownmvecl kybgrsf0123456789.-#\n\t x";
    for (int i = 0; i < 2000; ++i) {
        std::string text;
        const auto n = next() % 60;
        for (std::uint64_t k = 0; k < n; ++k) {
            text += (next() % 8 == 0) ? static_cast<char>(next() % 256)
                                      : alphabet[next() % alphabet.size()];
        }
        std::vector<ScriptCommand> out;
        std::string error;
        // Either answer will do, but a rejection must name its line; rfind from position 0 matches
        // only at the start.
        if (!parseScript(text, out, error)) {
            EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
        }
    }
}

TEST(Script, CommentsAndBlankLinesAreSkipped) {
    std::vector<ScriptCommand> out;
    std::string error;
    ASSERT_TRUE(parseScript(
        "# header\n  wait 0.5 # half a second\n\ntap 3 4\nset viewScale bool true\n", out, error));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].name, "wait");
    EXPECT_EQ(out[0].line, 2);
    EXPECT_EQ(out[2].args, (std::vector<std::string>{"viewScale", "bool", "true"}));
}

class GoodScripts : public ::testing::TestWithParam<const char*> {};

TEST_P(GoodScripts, AreTaken) {
    std::vector<ScriptCommand> out;
    std::string error;
    EXPECT_TRUE(parseScript(GetParam(), out, error)) << error;
    EXPECT_EQ(out.size(), 1u);
}

// The largest values and the optional last number of the pointer commands: 'down 1 2' and 'down 3
// 4 1' are both whole. Each text is a single command, hence the size of 1 above.
INSTANTIATE_TEST_SUITE_P(Table, GoodScripts,
                         ::testing::Values("down 1 2\n", "down 3 4 1\n", "move 5 6 1\n",
                                           "up 5 6 12\n", "cancel 1 2 2147483647\n", "wait 86400\n",
                                           "drag 1 2 3 4 86400\n"));

struct BadOption {
    std::vector<std::string> argv;
    std::string error;
};

class BadOptions : public ::testing::TestWithParam<BadOption> {};

TEST_P(BadOptions, AreOneClearLine) {
    std::string args;
    // The words reach the shell unquoted, so a case must not hold spaces or characters that the
    // shell treats as special.
    for (const std::string& a : GetParam().argv) args += " " + a;
    const RunResult r = runBinary(args);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "fretbloom: " + GetParam().error + " (fretbloom --help lists the options)\n");
    EXPECT_EQ(r.out, "");
}

TEST(Binary, HelpPrintsTheUsageAndExitsZero) {
    const RunResult r = runBinary("--help");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, usage());
    // The comparison above sets usage() against itself and would pass on an empty text; this one
    // asks for real content.
    EXPECT_NE(r.out.find("--headless --script FILE"), std::string::npos);
    EXPECT_EQ(r.err, "");
}

// In the second case --script really is the last argument, since the shell takes away the
// redirection that runBinary adds.
INSTANTIATE_TEST_SUITE_P(
    Table, BadOptions,
    ::testing::Values(
        BadOption{{"--fly"}, "unknown option '--fly'"},
        BadOption{{"--headless", "--script"}, "option --script needs a value"},
        BadOption{{"--window", "12"}, "bad --window '12': expected WxH, for example 1280x720"},
        BadOption{{"--seed", "-3"}, "bad --seed '-3': expected a whole number"},
        BadOption{{"--banner", "left"}, "bad --banner 'left': expected top or bottom"}));

TEST(Binary, ExitCodesAndMessagesMatchWhatScriptsRelyOn) {
    const RunResult bad = runBinary("--headless --script @SCRIPT", "wait 1\nbogus 2\n");
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.err, "line 2: unknown command 'bogus'\n");
    EXPECT_EQ(bad.out, "");  // checked before the first frame

    // A script that cannot be read gives 1, not the 2 of a script that was read and found wrong.
    const RunResult missing = runBinary("--headless --script /nonexistent/script.txt");
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "fretbloom: cannot read script '/nonexistent/script.txt'\n");

    const RunResult option = runBinary("--headless --bogus");
    EXPECT_EQ(option.code, 1);
    EXPECT_EQ(option.err,
              "fretbloom: unknown option '--bogus' (fretbloom --help lists the options)\n");
}

TEST(Binary, AnEndlessScriptOrAFullTraceIsAnErrorNotASilentSuccess) {
    // /dev/zero never ends, so the reader has to stop at its size limit instead of waiting for the
    // end of the file.
    const RunResult endless = runBinary("--headless --script /dev/zero");
    EXPECT_EQ(endless.code, 1);
    EXPECT_EQ(endless.err, "fretbloom: script '/dev/zero' is larger than 4 MiB\n");
    EXPECT_EQ(endless.out, "");

    // /dev/full can be opened but refuses every write, so the failure shows only once the trace is
    // written.
    const RunResult full = runBinary("--headless --script @SCRIPT --trace /dev/full", "wait 1\n");
    EXPECT_EQ(full.code, 1);
    EXPECT_EQ(full.err, "fretbloom: cannot write trace '/dev/full'\n");
}

TEST(Binary, ADamagedStoreFileIsTracedAndTheGameStartsFromDefaults) {
    static const fbtest::TempDir scratch("runner-store");
    const std::string store = (scratch.path() / "store").string();
    // The file breaks off inside its third line, before a value. The good viewScale line ahead of
    // it does not save the file: the game takes the defaults.
    std::ofstream(store) << "fretbloom-store 1\nb viewScale 1\nb banner_pos";
    const RunResult r = runBinary("--headless --script @SCRIPT --store " + store, "wait 0.1\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    // The note has to be the very first thing in the trace, and the run still counts as a success
    // with nothing on standard error.
    EXPECT_EQ(r.out.rfind("0.000 note store file " + store + " is unreadable; using defaults\n", 0),
              0u)
        << r.out;
}

TEST(Binary, TheTraceClockCountsBackgroundTimeWhileTheGameStandsStill) {
    // Nothing can exist below /dev/null, so no saved settings play a part. The trace clock adds up
    // all three waits, 0.5 + 2 + 4.6 = 7.1 s, while the game sees only 5.1 s of them.
    const RunResult r = runBinary(
        "--headless --script @SCRIPT --store /dev/null/none",
        "wait 0.5\nbackground\nwait 2\nforeground\nset viewScale bool true\nstate\nwait 4.6\n");
    EXPECT_EQ(r.code, 0);
    // The splash leads on after 5.1 s of game time: 0.5 s before the background, 4.6 after.
    EXPECT_NE(r.out.find("7.100 running MainScreen\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("0.500 app background\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2.500 app foreground\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2.500 host set viewScale=true\n"), std::string::npos) << r.out;
    // The space after the 1 keeps a level such as 10 from matching. 'set' and 'state' take no
    // time, so both carry the 2.500 of the return to the foreground.
    EXPECT_NE(r.out.find("2.500 state whichLevel=1 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("7.100 script done\n"), std::string::npos) << r.out;
}

TEST(Binary, TheHostActivityAnswersThroughTheBridgeAndTheBannerWritesTheScalerKeys) {
    const RunResult r =
        runBinary("--headless --script @SCRIPT --banner top --banner-scale 0.8", "wait 0.1\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("0.000 host set viewScale=true\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("0.000 host set banner_pos_top=true\n"), std::string::npos) << r.out;
    // The line break right after 0.8 pins how the number is written: 0.80 or 0.800000012 would
    // fail.
    EXPECT_NE(r.out.find("0.000 host set scaleRate=0.8\n"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace fretbloom::host
