/*
 * Tests the text layer beneath the stores, entirely on in-memory tables with no files.
 * parseSettings turns bytes into ordered name/text pairs plus problem messages, and names match
 * under ASCII case folding alone. wholeNumber decides what counts as a number, which settles
 * duplicate lines and merges. whyNotStorable accepts only pairs that survive a
 * formatSettings-then-parseSettings round trip, and mergeSettings chooses, name by name, whether
 * the file's value or ours survives.
 */
#include "desktop/store/settings_text.h"

#include "store_test_support.h"

#include <gtest/gtest.h>

namespace zelvora::store {
namespace {

using namespace std::string_literals;

struct ParseCase {
    const char* label;
    std::string bytes;
    // Tells parseSettings that the bytes stopped at the size limit: the partial last line is
    // dropped, and the size problem is reported first.
    bool cutShort;
    Settings expected;
    // One fragment per expected problem, in the order they are reported.
    std::vector<std::string> problems;
};

// A name on several lines takes the greatest number when every value is a number, otherwise the
// first line, and keeps its first spelling. Several unreadable lines are reported together with
// the first one's reason. Numbers beyond 32 bits stay plain text.
TEST(SettingsText, ParsesWhatCanBeReadAndDescribesTheRest) {
    // clang-format off
    const ParseCase cases[] = {
        {"clean", "HiScoreA=120\nHiScoreB=-10\n", false, {{"HiScoreA", "120"}, {"HiScoreB", "-10"}}, {}},
        {"no line end after the last line", "HiScoreA=120", false, {{"HiScoreA", "120"}}, {}},
        {"CR LF line ends", "HiScoreA=120\r\nHiScoreB=30\r\n", false, {{"HiScoreA", "120"}, {"HiScoreB", "30"}}, {}},
        {"blank lines, blanks around a name", "\n  HiScoreA\t=120\n \t\n", false, {{"HiScoreA", "120"}}, {}},
        {"value keeps '=' and its blanks", "Note= a=b \n", false, {{"Note", " a=b "}}, {}},
        {"empty text, letters and numbers beyond 32 bits are plain text",
         "HiScoreA=\nHiScoreB=abc\nOther=99999999999\n", false,
         {{"HiScoreA", ""}, {"HiScoreB", "abc"}, {"Other", "99999999999"}}, {}},
        {"empty file", "", false, {}, {}},
        {"a byte-order mark at the start is no part of the first name", "\xEF\xBB\xBFHiScoreA=120\n", false,
         {{"HiScoreA", "120"}}, {}},
        {"a byte-order mark before a later name is no part of it either", "A=1\n\xEF\xBB\xBF" "coreB=abc\n", false,
         {{"A", "1"}, {"coreB", "abc"}}, {}},
        {"a whole number loses the blanks around it", "HiScoreA= 120\t\nNote= a b \n", false,
         {{"HiScoreA", "120"}, {"Note", " a b "}}, {}},
        {"line without '='", "HiScoreA=120\ngarbage\nHiScoreB=5\n", false,
         {{"HiScoreA", "120"}, {"HiScoreB", "5"}}, {"line 2 cannot be read (no '=' sign)"}},
        {"line without a name", "  =5\nHiScoreA=1\n", false, {{"HiScoreA", "1"}},
         {"line 1 cannot be read (no name before '=')"}},
        {"binary garbage around a good line", "\x01\xff\xfe=1\nHiScoreA=120\n\x89PNG\r\n\x1a\n"s, false,
         {{"HiScoreA", "120"}}, {"3 lines cannot be read (the first, line 1: not UTF-8 text)"}},
        {"NUL inside a line", "HiScoreB=4\nHiScoreA=12\0"
                              "0\n"s,
         false, {{"HiScoreB", "4"}}, {"line 2 cannot be read (control characters)"}},
        {"one name in three cases, all numbers: the greatest", "HiscoreA=300\nHiScoreA=500\nhiscorea=400\n", false,
         {{"HiscoreA", "500"}}, {"the name \"HiscoreA\" is on 3 lines (the greatest number is used)"}},
        {"one name twice with a non-number: the first", "HiScoreB=abc\nHISCOREB=900\n", false,
         {{"HiScoreB", "abc"}}, {"the name \"HiScoreB\" is on 2 lines (the first line is used)"}},
        {"letters beyond ASCII are not folded", "\xC3\x89=1\n\xC3\xA9=2\n", false,
         {{"\xC3\x89", "1"}, {"\xC3\xA9", "2"}}, {}},
        {"cut short: the partial last line is dropped", "HiScoreA=120\nHiScoreB=4", true, {{"HiScoreA", "120"}},
         {"larger than 16 MiB"}},
        {"several problems at once", "x\nA=1\na=2\n", true, {{"A", "2"}},
         {"larger than 16 MiB", "line 1 cannot be read", "the name \"A\" is on 2 lines"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ParsedSettings parsed = parseSettings(c.bytes, c.cutShort);
        EXPECT_EQ(parsed.settings, c.expected);
        // Problems are matched by fragment and position, so the order of reporting is part of what
        // is checked.
        ASSERT_EQ(parsed.problems.size(), c.problems.size()) << ::testing::PrintToString(parsed.problems);
        for (std::size_t i = 0; i < c.problems.size(); ++i)
            EXPECT_NE(parsed.problems[i].find(c.problems[i]), std::string::npos) << parsed.problems[i];
    }
}

// A sign and surrounding blanks are accepted, but not inner blanks or two signs, and the value
// must fit int32. -2147483648 is spelled -2147483647 - 1 because the literal 2147483648 does not
// fit int.
TEST(SettingsText, WholeNumbersAreThe32BitDecimalTexts) {
    const struct {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"0", 0},
        {"120", 120},
        {"-10", -10},
        {"0120", 120},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"99999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+5", 5},
        {" 5", 5},
        {"\t-5 ", -5},
        {"5 5", std::nullopt},
        {"+-5", std::nullopt},
        {"12a", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(wholeNumber(c.text), c.value) << '"' << c.text << '"';
}

// [ and { differ only in the bit that separates ASCII cases, as @ and ` do, so folding must be
// limited to letters. Bytes beyond ASCII are compared as they are.
TEST(SettingsText, NamesMatchUnderAsciiCaseFoldingOnly) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"HiscoreA", "HiScoreA", true},
        {"HISCOREB", "hiscoreb", true},
        {"HiscoreA", "HiscoreB", false},
        {"HiscoreA", "HiscoreA2", false},
        {"[", "{", false},  // differ only in the bit that folds letters
        {"@", "`", false},
        {"\xC3\x89", "\xC3\xA9", false},
    };
    for (const auto& c : cases) EXPECT_EQ(sameName(c.a, c.b), c.same) << c.a << " / " << c.b;

    const Settings held{{"HiScoreA", "120"}, {"HiScoreB", "30"}};
    // findSetting returns a pointer to the stored pair, or nullptr when no name matches.
    ASSERT_NE(findSetting(held, "hiscoreb"), nullptr);
    EXPECT_EQ(findSetting(held, "hiscoreb")->text, "30");
    EXPECT_EQ(findSetting(held, "HiScoreC"), nullptr);
}

// Storable means that formatting then parsing gives back exactly the same pair with no problem,
// and each unstorable pair must come with a reason containing the expected fragment.
TEST(SettingsText, OnlyPairsThatReadBackAsThemselvesAreStorable) {
    const struct {
        const char* label;
        std::string name;
        std::string text;
        const char* reason;  // nullptr: storable
    } cases[] = {
        {"score", "HiScoreA", "120", nullptr},
        {"empty text", "HiScoreA", "", nullptr},
        {"text with blanks, '=' and UTF-8", "Note", " a=b \xC3\xA9\t", nullptr},
        {"empty name", "", "1", "the name is empty"},
        {"'=' in the name", "a=b", "1", "the name holds '='"},
        {"line break in the text", "HiScoreA", "1\n2", "line break"},
        {"CR at the end of the text", "HiScoreA", "12\r", "line break"},
        {"NUL in the name", "Hi\0A"s, "1", "control character"},
        {"blank before the name", " HiScoreA", "1", "begins or ends with a blank"},
        {"invalid UTF-8", "HiScoreA", "\xff", "not UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto why = whyNotStorable(c.name, c.text);
        if (c.reason == nullptr) {
            EXPECT_EQ(why, std::nullopt);
            const Settings one{{c.name, c.text}};
            const ParsedSettings back = parseSettings(formatSettings(one), false);
            EXPECT_EQ(back.settings, one);
            EXPECT_TRUE(back.problems.empty());
        } else {
            ASSERT_TRUE(why.has_value());
            EXPECT_NE(why->find(c.reason), std::string::npos) << *why;
        }
    }
}

TEST(SettingsText, FormatsOneLinePerValueInOrder) {
    // Each pair becomes "name=text\n" in order, an empty text included; no pairs give empty text.
    EXPECT_EQ(formatSettings({{"HiScoreA", "120"}, {"HiscoreB", ""}}), "HiScoreA=120\nHiscoreB=\n");
    EXPECT_EQ(formatSettings({}), "");
}

// For the written name, our spelling is used and the greater number wins; if either value is not a
// number, ours wins. For other names, the file's spelling stays with the greater number, and the
// file's text stays if either is not a number. Names only we hold are appended. Example: file
// HiscoreA=500, ours HiScoreA=120 gives HiScoreA=500.
TEST(SettingsText, MergeKeepsEveryRecord) {
    // clang-format off
    const struct {
        const char* label;
        Settings inFile;
        Settings ours;
        const char* written;
        Settings expected;
    } cases[] = {
        {"our greater number wins", {{"HiScoreA", "100"}}, {{"HiScoreA", "120"}}, "HiScoreA", {{"HiScoreA", "120"}}},
        {"the file's greater number stays, spelled as the writer spells it",
         {{"HiscoreA", "500"}}, {{"HiScoreA", "120"}}, "HiScoreA", {{"HiScoreA", "500"}}},
        {"another name takes the greater number and keeps the file's spelling",
         {{"HiscoreA", "100"}, {"hiscoreb", "70"}}, {{"HiScoreA", "120"}, {"HiScoreB", "90"}}, "HiScoreA",
         {{"HiScoreA", "120"}, {"hiscoreb", "90"}}},
        {"another name keeps the file's greater number",
         {{"hiscoreb", "70"}}, {{"HiScoreA", "120"}, {"HiScoreB", "50"}}, "HiScoreA",
         {{"hiscoreb", "70"}, {"HiScoreA", "120"}}},
        {"our text wins for the written name when the file's is no number",
         {{"HiScoreA", "abc"}}, {{"HiScoreA", "120"}}, "HiScoreA", {{"HiScoreA", "120"}}},
        {"our text wins for the written name when it is no number",
         {{"HiScoreA", "500"}}, {{"HiScoreA", "99999999999"}}, "HiScoreA", {{"HiScoreA", "99999999999"}}},
        {"the file's text stays for another name when either is no number",
         {{"HiScoreB", "abc"}, {"HiScoreC", "10"}}, {{"HiScoreA", "10"}, {"HiScoreB", "70"}, {"HiScoreC", "x"}},
         "HiScoreA", {{"HiScoreB", "abc"}, {"HiScoreC", "10"}, {"HiScoreA", "10"}}},
        {"names only we hold are added after the file's",
         {{"Other", "x"}, {"HiScoreB", "5"}}, {{"HiScoreA", "10"}}, "HiScoreA",
         {{"Other", "x"}, {"HiScoreB", "5"}, {"HiScoreA", "10"}}},
        {"an empty file takes ours", {}, {{"HiScoreA", "10"}, {"HiScoreB", "0"}}, "HiScoreB",
         {{"HiScoreA", "10"}, {"HiScoreB", "0"}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The third argument names the record just written, which decides whose spelling and
        // non-number text win.
        EXPECT_EQ(mergeSettings(c.inFile, c.ours, c.written), c.expected);
    }
}

}  // namespace
}  // namespace zelvora::store

namespace zelvora::store {
namespace {

// Enough names that the table of names grows many times over; every name
// comes back once, in file order, with its greatest number.
TEST(SettingsText, ManyNamesAndRepeatsKeepTheirOrderAndGreatestNumbers) {
    // Name0 to Name49999 carry their own index. Each even i then repeats as NAMEi with i+1, so
    // even names end at i+1 and odd names keep i.
    constexpr int kNames = 50000;
    std::string text;
    for (int i = 0; i < kNames; ++i) text += "Name" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    for (int i = 0; i < kNames; i += 2) text += "NAME" + std::to_string(i) + "=" + std::to_string(i + 1) + "\n";
    // Adds one unreadable line, reported as its own problem.
    text += "nonsense\n";
    const ParsedSettings parsed = parseSettings(text, false);
    ASSERT_EQ(parsed.settings.size(), static_cast<std::size_t>(kNames));
    for (int i = 0; i < kNames; ++i) {
        ASSERT_EQ(parsed.settings[i].name, "Name" + std::to_string(i));
        ASSERT_EQ(parsed.settings[i].text, std::to_string(i % 2 == 0 ? i + 1 : i));
    }
    // One line for the unreadable line, three names shown, the rest counted.
    ASSERT_EQ(parsed.problems.size(), 5u) << ::testing::PrintToString(parsed.problems);
    // 50000 / 2 = 25000 repeated names, minus the 3 shown, leaves 24997 counted.
    EXPECT_EQ(parsed.problems.back(), std::to_string(kNames / 2 - 3) + " more names are on several lines each");

    // name7 is the written name: the file's 7 beats our 3 but takes our spelling. NAME9 is not
    // written, so the greater 90 keeps the file's spelling Name9, and Other, held only by us, is
    // appended as the 50001st.
    const Settings merged = mergeSettings(parsed.settings, {{"name7", "3"}, {"NAME9", "90"}, {"Other", "1"}},
                                          std::vector<std::string>{"name7"});
    ASSERT_EQ(merged.size(), static_cast<std::size_t>(kNames + 1));
    EXPECT_EQ(merged[7], (Setting{"name7", "7"})) << "the greater number stays, spelled as written";
    EXPECT_EQ(merged[9], (Setting{"Name9", "90"}));
    EXPECT_EQ(merged.back(), (Setting{"Other", "1"}));
}

}  // namespace
}  // namespace zelvora::store
