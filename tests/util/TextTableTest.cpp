/*
 * Feeds small tables to the parser and checks the resulting map, both for the accepted forms of a
 * line and for the error on a repeated key.
 */
#include "util/TextTable.h"

#include <gtest/gtest.h>

using BaseSystem::ParseTextTable;
using BaseSystem::TextBox;

TEST(TextTable, ParsesKeysTextsQuotesAndLineBreaks) {
    const char* table = "PLAIN,Hello\n"
                        "QUOTED,\"one, two\"\n"
                        "BREAK,first<br>second\n"
                        "just a word\n"
                        "\n"
                        " SPACED ,kept as written\n"
                        "INNER,say \"hi\" now\n"
                        "CR,text\r\n"
                        "EMPTY,\n"
                        "LAST,no final line feed";
    TextBox box;
    ASSERT_FALSE(ParseTextTable(table, box));
    EXPECT_EQ(box.at("PLAIN"), "Hello");
    // Quotes around the whole text are dropped and protect the comma inside; in INNER the quotes
    // are part of the text and stay.
    EXPECT_EQ(box.at("QUOTED"), "one, two");
    EXPECT_EQ(box.at("BREAK"), "first\nsecond");
    EXPECT_EQ(box.at(" SPACED "), "kept as written");
    EXPECT_EQ(box.at("INNER"), "say \"hi\" now");
    EXPECT_EQ(box.at("CR"), "text\r"); // only a line feed ends a line
    EXPECT_EQ(box.at("EMPTY"), "");
    EXPECT_EQ(box.at("LAST"), "no final line feed");
    // Ten lines give eight entries: the one without a comma and the blank one are skipped without
    // an error.
    EXPECT_EQ(box.size(), 8u);
}

TEST(TextTable, ARepeatedKeyStopsAtItsLine) {
    TextBox box;
    const BaseSystem::TextTableError error = ParseTextTable("A,1\nB,2\nA,3\nC,4\n", box);
    // Lines count from 1. Entries read before the error stay in the box, A keeps its first text,
    // and C after the error is not read.
    EXPECT_EQ(error.line, 3);
    EXPECT_EQ(error.key, "A");
    EXPECT_EQ(box.at("A"), "1");
    EXPECT_TRUE(box.contains("B"));
    EXPECT_FALSE(box.contains("C"));
}
