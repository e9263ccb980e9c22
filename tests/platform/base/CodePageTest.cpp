/*
 * Checks how the language is chosen and how text converts between UTF-8 and the game code page.
 * Override and LC_ALL are process-wide, so each test resets what it set.
 */
#include "platform/base/CodePage.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace platform;

TEST(CodePage, LanguageFromEnvironmentAndOverride)
{
    // 0 removes the override, so that LC_ALL decides.
    SetUserDefaultLangId(0);
    setenv("LC_ALL", "zh_TW.UTF-8", 1);
    EXPECT_EQ(UserDefaultLangId(), LangIdChineseTraditional);
    EXPECT_STREQ(GameCodePage(), "CP950");
    setenv("LC_ALL", "en_GB.UTF-8", 1);
    EXPECT_EQ(UserDefaultLangId(), LangIdEnglishUS);
    EXPECT_STREQ(GameCodePage(), "CP949");
    // LC_ALL still says en_GB here, so CP950 shows that the override wins.
    SetUserDefaultLangId(LangIdChineseTraditional);
    EXPECT_STREQ(GameCodePage(), "CP950");
    SetUserDefaultLangId(0);
    unsetenv("LC_ALL");
}

TEST(CodePage, Cp949RoundTripAndDroppedCharacters)
{
    SetUserDefaultLangId(LangIdKorean);
    const std::string hangul = "\xEA\xB0\x80"; // U+AC00 in UTF-8
    EXPECT_EQ(Utf8ToCodePage(hangul), "\xB0\xA1");
    EXPECT_EQ(CodePageToUtf8("\xB0\xA1"), hangul);
    // An emoji has no CP949 form and is dropped; the text around it stays.
    EXPECT_EQ(Utf8ToCodePage("a\xF0\x9F\x98\x80" "b"), "ab");
    EXPECT_EQ(Utf8ToCodePage("plain"), "plain");
    SetUserDefaultLangId(0);
}
