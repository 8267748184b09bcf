/*
 * SetUp fills language and locale state that outlives a single test, and TearDown resets the
 * recorder's share of it, so expected texts can be read from the same tables as the decoded ones.
 */
#pragma once
// The program's own language tables and an English locale, handed to the recorder decoders as
// start-up hands them over.
#include "recorder/recorderenv.h"
#include "common/language.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

struct EventFixture : ::testing::Test {
    void SetUp() override
    {
        TrMdiForm::Load(testutil::sourceDir() + QStringLiteral("/lang"), QLocale(QLocale::English, QLocale::UnitedStates));
        LangIndex = 1;
        recorder::setLangIndex(1);
        recorder::setLangCellReader([](int column, int row) { return TrMdiForm::lngset().Text(column, row); });
        recorder::RecorderLocale loc;
        loc.longDateFormat = QStringLiteral("YYYY/MM/DD");
        recorder::setLocale(loc);
    }
    void TearDown() override
    {
        recorder::setLangIndex(1);
        recorder::setLangCellReader({});
        recorder::setLocale({});
    }
    // The language picks the column: LangIndex 1 reads column 3, LangIndex 0 column 2.
    static QString param(int n) { return TrMdiForm::lngPas().Text(LangIndex + 2, n); }
    static QString langRow(int n) { return TrMdiForm::lngset().Text(LangIndex + 2, n); }
};
