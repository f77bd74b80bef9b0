/*
 * Covers number parsing, spline interpolation, text helpers, calendar lengths and searches through
 * the object tree. The parsing, text and calendar tests run tables of inputs against pure
 * functions and need no engine. The tree tests use the engine fixture because they build game
 * objects, whose parent links and creation order decide the expected result.
 */
#include "util/Utils.h"

#include "engine/core/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>

using Brimwick::Utils;

TEST(UtilsParse, IntegersAcceptSpacesAndOneSignOnly) {
    const struct {
        const char* word;
        int expected;
    } cases[] = {
        {"42", 42},
        {" 42 ", 42},
        {"\t-7\n", -7},
        {"+7", 7},
        {"-2147483648", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"2147483648", -1},
        {"4.2", -1},
        {"", -1},
        {"   ", -1},
        {"1,000", -1},
        {"0x10", -1},
        {"- 5", -1},
        {"+-5", -1},
        {"5a", -1},
    };
    // The second argument is the fallback returned for text that isn't entirely a number. No valid
    // case expects -1, so a fallback can't pass for a parsed value. 2147483648 is one past the int
    // range and falls back instead of wrapping or clamping.
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::ParseInt(c.word, -1), c.expected) << '"' << c.word << '"';
    }
}

TEST(UtilsParse, FloatsAcceptDecimalsExponentsAndGroupSeparators) {
    const struct {
        const char* word;
        float expected;
    } cases[] = {
        {"1.5", 1.5f}, {" -2.5e3 ", -2500.0f}, {"+.25", 0.25f}, {"1,234.5", 1234.5f},
        {"7", 7.0f},   {"abc", -1.0f},         {"", -1.0f},     {"1.5x", -1.0f},
        {",5", -1.0f}, {"1.2,5", -1.0f},       {"-", -1.0f},
    };
    // Commas are accepted only between digits ahead of the decimal point: "1,234.5" is 1234.5,
    // while ",5" and "1.2,5" fall back. ParseInt accepts no commas at all. The expected values are
    // exact in binary, so plain equality works.
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::ParseFloat(c.word, -1.0f), c.expected) << '"' << c.word << '"';
    }
}

TEST(UtilsSpline, CatmullRomPassesThroughItsInnerPoints) {
    const engine::Vector3 p0(0, 0, 0), p1(1, 2, 0), p2(3, 1, 1), p3(5, 5, 5);
    // The curve runs from p1 at 0 to p2 at 1; p0 and p3 only shape it.
    EXPECT_EQ(Utils::CatmullRom(0.0f, p0, p1, p2, p3), p1);
    EXPECT_EQ(Utils::CatmullRom(1.0f, p0, p1, p2, p3), p2);
    // Evenly spaced points on a line: the spline is that line, travelled at constant speed.
    const engine::Vector3 mid = Utils::CatmullRom(0.5f, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0});
    EXPECT_FLOAT_EQ(mid.x, 1.5f);
}

TEST(UtilsText, HanToZenNumWidensOnlyDigits) {
    // A digit d becomes the full-width character U+FF10 + d. Letters, spaces and characters that
    // are already multi-byte pass through unchanged.
    EXPECT_EQ(Utils::HanToZenNum("ab10"), "ab\uFF11\uFF10");
    EXPECT_EQ(Utils::HanToZenNum("9 x 0"), "\uFF19 x \uFF10");
    EXPECT_EQ(Utils::HanToZenNum("スコア"), "スコア");
}

TEST(UtilsText, LevenshteinDistanceCountsCharacters) {
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"flaw", "lawn", 2},       {"", "abc", 3},           {"abc", "", 3},
        {"same", "same", 0},       {"kitten", "sitting", 3}, {"Case", "case", 1},
        {"スコア", "スコープ", 2},
    };
    // Distances count whole characters, not UTF-8 bytes: スコア to スコープ is one replacement and one
    // insertion, although each of these characters takes three bytes. Case matters, so "Case" and
    // "case" differ by 1.
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::LevenshteinDistance(c.a, c.b), c.expected) << c.a << " / " << c.b;
    }
}

TEST(UtilsCalendar, DaysInMonthFollowTheGregorianLeapRules) {
    const struct {
        int year, month, expected;
    } cases[] = {
        {2020, 2, 29}, {2100, 2, 28},  {2000, 2, 29}, {2019, 12, 31}, {2019, 4, 30},
        {1, 1, 31},    {9999, 12, 31}, {2019, 13, 0}, {2019, 0, 0},   {0, 5, 0},
    };
    // Century years are leap years only when divisible by 400: 2000 has 29 days in February, 2100
    // has 28. A month outside 1..12 or the year 0 gives 0 instead of an error.
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::GetDaysInMonth(c.year, c.month), c.expected) << c.year << "-" << c.month;
    }
}

class UtilsTreeTest : public EngineTest {};

TEST_F(UtilsTreeTest, SearchPrefersDirectChildrenThenEarlierBranches) {
    using engine::GameObject;
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", &root->GetTransform());
    GameObject* deepUnderA = GameObject::Create("target", &a->GetTransform());
    GameObject* b = GameObject::Create("b", &root->GetTransform());
    GameObject::Create("target", &b->GetTransform());
    GameObject* x = GameObject::Create("x", &a->GetTransform());

    // Both branches hold a "target" at the same depth; the one under a wins because a is the
    // earlier child.
    EXPECT_EQ(Utils::SearchNodeByName(root->GetTransform(), "target"), &deepUnderA->GetTransform());
    // A name with slashes is followed as a path from the start node.
    EXPECT_EQ(Utils::SearchNodeByName(root->GetTransform(), "a/x"), &x->GetTransform());
    // The start node itself is never a match.
    EXPECT_EQ(Utils::SearchNodeByName(root->GetTransform(), "root"), nullptr);
    EXPECT_EQ(Utils::SearchNodeByName(root->GetTransform(), "missing"), nullptr);

    // Although created last, a direct child beats the deeper matches found before.
    GameObject* direct = GameObject::Create("target", &root->GetTransform());
    EXPECT_EQ(Utils::SearchNodeByName(root->GetTransform(), "target"), &direct->GetTransform());
}

TEST_F(UtilsTreeTest, SetLayerChildrenReachesTheWholeSubtree) {
    using engine::GameObject;
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->GetTransform());
    GameObject* grandchild = GameObject::Create("grandchild", &child->GetTransform());
    GameObject* outside = GameObject::Create("outside");

    Utils::SetLayerChildren(root->GetTransform(), 9);
    EXPECT_EQ(root->Layer(), 9);
    EXPECT_EQ(child->Layer(), 9);
    EXPECT_EQ(grandchild->Layer(), 9);
    // An object without a parent link to the root keeps its default layer.
    EXPECT_EQ(outside->Layer(), 0);
}
