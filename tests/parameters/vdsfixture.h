#pragma once
// Language tables whose cells show their own row numbers: language row N reads "L<N>", text N
// (marker row 2000) reads "L<2000 + N>" and parameter text N reads "P<N>". Rows past the ends
// (langVD 2700, lang 1900) cannot be read.
#include "common/language.h"

#include <QByteArray>
#include <gtest/gtest.h>

struct VdsTexts : ::testing::Test {
    static constexpr int kLangRows = 2700;
    static constexpr int kParamRows = 1900;
    static constexpr int kBase = 2000;

    static QByteArray numberedTable(char tag, int rows)
    {
        QByteArray out;
        for (int r = 1; r <= rows; ++r) {
            const QByteArray cell = tag + QByteArray::number(r);
            out += QByteArray::number(r) + '\t' + cell + '\t' + cell + '\n';
        }
        return out;
    }
    void SetUp() override
    {
        savedIndex_ = LangIndex;
        savedBase_ = LangRowBase;
        TrMdiForm::lngset().LoadTabText(numberedTable('L', kLangRows));
        TrMdiForm::lngPas().LoadTabText(numberedTable('P', kParamRows));
        LangIndex = 1;
        LangRowBase = kBase;
    }
    void TearDown() override
    {
        LangIndex = savedIndex_;
        LangRowBase = savedBase_;
        TrMdiForm::lngset().Reset();
        TrMdiForm::lngPas().Reset();
    }
    static QString P(int n) { return QStringLiteral("P%1").arg(n); }
    static QString L(int n) { return QStringLiteral("L%1").arg(n); }
    static QString T(int n) { return QStringLiteral("L%1").arg(kBase + n); }

private:
    int16_t savedIndex_ = 1;
    int32_t savedBase_ = 0;
};
