// The demo data folder as start-up meets it: every table loads, and every layout the UIs table names
// is there, so a clean start writes no line about a missing or refused file.
#include "R4Base/tables/GameTables.h"
#include "platform/base/CodePage.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/demo/DemoData.h"
#include "tools/demo/DemoEffects.h"

#include <gtest/gtest.h>

#include <algorithm>

// The folder is written once and its tables are loaded afresh for each language, so both languages
// are held to the same files on disk.
TEST(DemoData, EveryStartUpTableLoadsAndEveryNamedLayoutExists)
{
    TempDir dir(true);
    std::string error;
    ASSERT_TRUE(demo::WriteDemoData(dir.Path(), {}, &error)) << error;
    for (const int langId : {platform::LangIdEnglishUS, platform::LangIdChineseTraditional}) {
        SCOPED_TRACE(langId);
        LogCapture log;
        GameTables tables;
        LoadGameTables(tables, langId);
        // The streamed message is evaluated only when the check fails, so front() is reached only
        // when at least one line was logged.
        EXPECT_EQ(log.Count(), 0u) << log.Lines().front();
        EXPECT_FALSE(tables.Texts.Empty()) << "the empty tables come last and leave the written ones alone";
        EXPECT_FALSE(tables.Effects.Empty()) << "the demo effects are part of every demo folder";
        for (const int fx : {demo::kFxLevelUpNation1, demo::kFxLevelUpNation2, demo::kFxReviveNation1,
                             demo::kFxReviveNation2, demo::kFxClassChange})
            EXPECT_NE(tables.Effects.Find(std::uint32_t(fx)), nullptr) << "play starts effect " << fx;
        // These two stop the test on a missing row, because the loop below dereferences the same
        // rows without looking again.
        ASSERT_NE(tables.UIs.Find(1), nullptr);
        ASSERT_NE(tables.UIs.Find(2), nullptr);
        for (const std::uint32_t nation : {1u, 2u}) {
            for (int column = 1; column <= 144; ++column) {
                std::string file = tables.UIs.Find(nation)->Column(column);
                if (file.empty())
                    continue;
                // The table writes its paths with backslashes. Where that is not a separator,
                // "ui\a.uif" would be one odd file name, so it is turned into "ui/a.uif" before
                // the lookup.
                std::replace(file.begin(), file.end(), '\\', '/');
                EXPECT_TRUE(std::filesystem::exists(dir / file)) << "column " << column << ": " << file;
            }
        }
    }
}
