#include <Tabulix/SQLite3.h>

#include <gtest/gtest.h>

namespace {

using namespace Tabulix;
using namespace std::string_view_literals;

TEST(Tabulix, AStatementKeepsEveryByteAndSurvivesAFailure)
{
    CSQLite3Conn connection;
    connection.Open(":memory:", true, "");
    connection.Execute("CREATE TABLE t(n INTEGER UNIQUE, s TEXT NOT NULL)");
    CSQLite3Statement insert = connection.Prepare("INSERT INTO t VALUES (?, ?)");
    const auto add = [&](std::int64_t number, std::string_view text) {
        insert.Bind(1, number);
        insert.Bind(2, text);
        insert.Execute();
    };
    add(4294967295, "a\0'\xFF"sv);
    EXPECT_THROW(add(4294967295, "again"), CSQlite3Error);
    add(-1, {});

    CSQLite3Recordset rows;
    connection.Execute("SELECT * FROM t", rows);
    EXPECT_EQ(rows.GetString(rows.IndexOf("s")), "a\0'\xFF"sv);
    EXPECT_EQ(rows.GetInt(rows.IndexOf("n")), 4294967295);
    EXPECT_THROW(rows.IndexOf("missing"), CSQlite3Error);
    rows.Next();
    EXPECT_EQ(rows.GetInt(0), -1);
    rows.Next();
    EXPECT_TRUE(rows.IsEnd());
    EXPECT_THROW(rows.GetInt(0), CSQlite3Error);
}

} // namespace
