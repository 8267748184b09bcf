/*
 * Stands in for a trend window while the loader runs. Target() hands the loader the data fields as
 * one bundle, and the overrides turn its calls into counters, flags and list entries that a test
 * reads afterwards. Where the loader needs an answer, it comes from CancelAt, RefuseSetUp or
 * MsgShowValue, which have to be set before the load. A confirmed cancel gives back the hourglass
 * and the control lock by itself, so a loader that released them again would push the counts below
 * zero and fail Balanced().
 */
#pragma once
// A trend window for the ZTF loader's tests: the per-window data the loader writes and a log
// of what the loader asked of the window.
#include "recorder/loaders/ztfloader.h"

#include <QStringList>
#include <functional>

struct FakeZtfWindow : recorder::ZtfLoadHost {
    // Window data.
    double StartTime = -1;
    // ResetTrendWindow() leaves the start time, interval and file name alone, so after a cancel
    // they still show whether the loader had written them.
    int16_t StartMsec = -1;
    int32_t SampleInterval = -1;
    QString WindowFileName = QStringLiteral("old.ztf");
    QString FileMagic;
    recorder::ChannelTable Channels;
    recorder::QnSpanTable Qn;
    std::array<QString, recorder::kChannelSlots + 1> ScaleLow, ScaleHigh;
    std::array<int16_t, recorder::kChannelSlots + 1> Decimals{};
    std::array<int32_t, recorder::kChannelSlots + 1> ValueKind{};
    float MarkHigh = 0, MarkLow = 0;
    platform::RecordStore Grid;
    std::shared_ptr<FilePropertyCollection> FileProperties;
    int16_t ChannelCount = 0, SourceChannelCount = 0, ScrollScale = 0;
    int32_t RecordCount = 0;

    // What happened.
    QString Caption = QStringLiteral("old.ztf");
    int BusyCount = 0; // hourglass nesting
    int LockCount = 0; // controls locked
    bool BusyShown = false, InUpdate = false;
    // Overwritten by each reset, so it holds the count of the last one.
    int RowsAtReset = 0;
    int Resets = 0, EventClears = 0, SetUps = 0, Finishes = 0, Polls = 0;
    QStringList Messages; // "kind:text"
    QList<int32_t> MarkerEntries;
    // Answers.
    std::function<bool(int poll)> CancelAt; // true: the user abandons at this poll
    // Answers both ChartDataSet() and LoadRefused(), so the two agree.
    bool RefuseSetUp = false;
    int32_t MsgShowValue = 0;
    std::vector<std::optional<chart::PreparedSeries>> PreparedSeries;
    std::vector<std::optional<chart::PreparedSeries>> PreparedAtSetUp;
    std::optional<recorder::AlarmStates> PreparedAlarmStates;
    std::optional<recorder::AlarmStates> AlarmStatesAtSetUp;

    recorder::ZtfLoadTarget Target() override
    {
        // Matched by position: the order must follow ZtfLoadTarget, with RecordCount ahead of
        // ScrollScale, unlike the declarations above.
        return {StartTime, StartMsec, SampleInterval, WindowFileName, FileMagic, Channels, Qn,
                {{ScaleLow, ScaleHigh, Decimals}, ValueKind}, MarkHigh, MarkLow, Grid, FileProperties,
                ChannelCount, SourceChannelCount, RecordCount, ScrollScale, PreparedSeries, PreparedAlarmStates};
    }
    void ShowHourGlass() override { ++BusyCount; }
    void ReleaseHourGlass() override { --BusyCount; }
    void ShowBusyWindow(bool show) override { BusyShown = show; }
    void SetProgress(float) override {}
    void EnableLoadControls(bool enable) override { LockCount += enable ? -1 : 1; }
    void SetInUpdate(bool on) override { InUpdate = on; }
    void SetCaption(const QString& c) override { Caption = c; }
    bool PollLoadCancel() override
    {
        // Counted before the question, so the first poll is number 1. A CancelAt that returns poll
        // == 3 lets two polls pass and cancels at the third; an empty one lets the load run on.
        ++Polls;
        if (CancelAt && CancelAt(Polls)) {
            // What the window's poll does when the user confirms.
            BusyShown = false;
            // Takes back exactly one hourglass and one lock. InUpdate is left as it is, so ending
            // the update stays with the loader.
            --BusyCount;
            --LockCount;
            ResetTrendWindow();
            return true;
        }
        return false;
    }
    int ShowMessage(int kind, const QString& text, const QString&) override
    {
        Messages << QStringLiteral("%1:%2").arg(kind).arg(text);
        return 1;
    }
    void ResetTrendWindow() override
    {
        ++Resets;
        // Read before Grid.Reset(), which would lose the number of rows loaded so far.
        RowsAtReset = Grid.MaxRows();
        Grid.Reset();
        RecordCount = ChannelCount = SourceChannelCount = 0;
    }
    void ClearFileEvents() override { ++EventClears; }
    void AddMarkers(const recorder::ztf::ZtfFile&, int32_t entry) override { MarkerEntries << entry; }
    bool ChartDataSet() override
    {
        ++SetUps;
        PreparedAtSetUp = PreparedSeries; // what the chart set-up finds
        AlarmStatesAtSetUp = PreparedAlarmStates;
        return !RefuseSetUp;
    }
    bool LoadRefused() const override { return RefuseSetUp; }
    void FinishLoad(const recorder::ZtfLoadSummary&) override { ++Finishes; }
    int32_t MsgShow() const override { return MsgShowValue; }

    // Every lock and pointer given back once.
    bool Balanced() const { return BusyCount == 0 && LockCount == 0 && !BusyShown && !InUpdate; }
};
